#include "app/files/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace halvex {

TextLines ReadTextLines(const QString& fileName) {
  QString reason;
  return SplitTextLines(ReadFileBytes(fileName, reason));
}

QByteArray ReadFileBytes(const QString& fileName, QString& reason) {
  const QFileInfo info(fileName);
  if (!info.exists()) {
    reason = QStringLiteral("the file does not exist.");
    return {};
  }
  if (info.isDir()) {
    reason = QStringLiteral("this is a folder, not a file.");
    return {};
  }
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    reason = QStringLiteral("the file cannot be read (%1).").arg(file.errorString());
    return {};
  }
  QByteArray bytes = file.readAll();
  if (bytes.isEmpty()) reason = QStringLiteral("the file is empty.");
  return bytes;
}

bool LooksBinary(const QByteArray& bytes) {
  // Text files of the program never hold a zero byte; almost every other
  // kind of file does within its first few kilobytes.
  return bytes.left(4096).contains('\0');
}

TextLines SplitTextLines(const QByteArray& bytes) {
  TextLines lines;
  std::string line;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

QString WriteTextFile(const QString& fileName, const std::string& content) {
  QSaveFile file(fileName);
  // Unbuffered, every write reaches the system at once and its failure
  // (a full disk) is seen with the system's own reason. Buffered, a
  // failure seen only when the buffer was flushed at the commit let the
  // commit replace the old file with a cut one.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    return QStringLiteral("Cannot create %1: %2").arg(fileName, file.errorString());
  }
  // A write that fills the disk comes back short without a reason; the
  // next one then fails with it.
  const auto size = static_cast<qint64>(content.size());
  qint64 written = 0;
  while (written < size) {
    const qint64 count = file.write(content.data() + written, size - written);
    if (count <= 0) break;
    written += count;
  }
  if (written != size) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return QStringLiteral("Cannot write %1: %2").arg(fileName, reason);
  }
  if (!file.commit() || file.error() != QFileDevice::NoError) {
    return QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString());
  }
  return {};
}

QString ChangeFileExt(const QString& fileName, const QString& extension) {
  const qsizetype nameStart =
      std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\'))) + 1;
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  if (dot < nameStart) return fileName + extension;
  return fileName.left(dot) + extension;
}

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace halvex
