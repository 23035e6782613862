#include "chartext/ini_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringList>

#include <optional>

namespace halvex {

namespace {

// Files of older versions were written in the desktop's 8-bit code page,
// not UTF-8: such a file is read byte for byte, so that rewriting one key
// keeps every other line (recent files with accented folder names, say)
// instead of turning its letters into replacement characters.
QString DecodeText(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8(bytes);
  return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

QStringList ReadLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QString text = DecodeText(file.readAll());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = text.split(u'\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

void WriteLines(const QString& path, const QStringList& lines) {
  const auto fail = [&path](const QString& why) {
    throw IniWriteError(("Cannot write " + QDir::toNativeSeparators(path) + ": " + why).toStdString());
  };
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) fail(QStringLiteral("no such folder"));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) fail(file.errorString());
  QString text;
  for (const QString& line : lines) text += line + u'\n';
  file.write(text.toUtf8());
  if (!file.commit()) fail(file.errorString());
}

// The name of a "[name]" line, or nothing for other lines.
std::optional<QString> SectionName(const QString& line) {
  const QString trimmed = line.trimmed();
  if (trimmed.size() < 2 || !trimmed.startsWith(u'[') || !trimmed.endsWith(u']')) return std::nullopt;
  return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Whether the line is "key=..." for Key.
bool IsKeyLine(const QString& line, const QString& key) {
  const int equals = line.indexOf(u'=');
  return equals >= 0 && SameName(line.left(equals).trimmed(), key);
}

// The lines of one section: from its header to the next header.
struct SectionSpan {
  int header = -1;  // -1: the section is missing
  int end = 0;      // one past its last line
};

SectionSpan FindSection(const QStringList& lines, const QString& section) {
  SectionSpan span;
  for (int i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(lines[i]);
    if (!name) continue;
    if (span.header >= 0) return {span.header, i};
    if (SameName(*name, section)) span.header = i;
  }
  span.end = static_cast<int>(lines.size());
  return span;
}

int FindKey(const QStringList& lines, const SectionSpan& span, const QString& key) {
  if (span.header < 0) return -1;
  for (int i = span.header + 1; i < span.end; ++i) {
    if (IsKeyLine(lines[i], key)) return i;
  }
  return -1;
}

QString OneLine(QString value) {
  value.replace(u'\r', u' ');
  value.replace(u'\n', u' ');
  return value;
}

void SetKey(QStringList& lines, const QString& section, const QString& key, const QString& value) {
  SectionSpan span = FindSection(lines, section);
  if (span.header < 0) {
    lines << u'[' + section + u']';
    span = {static_cast<int>(lines.size()) - 1, static_cast<int>(lines.size())};
  }
  const int at = FindKey(lines, span, key);
  if (at >= 0) {
    // The key keeps the spelling it already has in the file.
    lines[at] = lines[at].left(lines[at].indexOf(u'=') + 1) + OneLine(value);
    return;
  }
  const QString line = key + u'=' + OneLine(value);
  // After the section's last key, before any blank lines that close it.
  int insert = span.end;
  while (insert > span.header + 1 && lines[insert - 1].trimmed().isEmpty()) --insert;
  lines.insert(insert, line);
}

}  // namespace

QString IniFile::ReadString(const QString& section, const QString& key, const QString& fallback) const {
  const QStringList lines = ReadLines(path_);
  const int at = FindKey(lines, FindSection(lines, section), key);
  if (at < 0) return fallback;
  const QString& line = lines[at];
  return line.mid(line.indexOf(u'=') + 1).trimmed();
}

bool IniFile::KeyExists(const QString& section, const QString& key) const {
  const QStringList lines = ReadLines(path_);
  return FindKey(lines, FindSection(lines, section), key) >= 0;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  WriteStrings(section, {{key, value}});
}

void IniFile::WriteStrings(const QString& section, const KeyValues& values) {
  QStringList lines = ReadLines(path_);
  for (const auto& [key, value] : values) SetKey(lines, section, key, value);
  WriteLines(path_, lines);
}

void IniFile::DeleteKey(const QString& section, const QString& key) {
  QStringList lines = ReadLines(path_);
  const int at = FindKey(lines, FindSection(lines, section), key);
  if (at < 0) return;
  lines.removeAt(at);
  WriteLines(path_, lines);
}

QString IniPathFor(const QString& exePath, const QString& configFolder) {
  const QFileInfo exe(exePath);
  const QString fileName = exe.completeBaseName() + QStringLiteral(".in");
  const QString own = QDir(configFolder).filePath(fileName);
  if (QFileInfo::exists(own)) return own;
  const QString beside = exe.absolutePath() + u'/' + fileName;
  if (!QFileInfo::exists(beside)) return own;
  if (!QDir().mkpath(configFolder) || !QFile::copy(beside, own)) return beside;
  // The copy is the user's to change, whatever the shared file allowed.
  QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  return own;
}

QString DefaultIniPath() {
  return IniPathFor(QCoreApplication::applicationFilePath(),
                    QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

}  // namespace halvex
