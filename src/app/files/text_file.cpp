#include "app/files/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>

#include "engine/base/errors.h"
#include "engine/text/number_text.h"

namespace halvex {

namespace {

constexpr std::size_t kBitsPerWord = 64;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The index keeps 32-bit positions.
constexpr qint64 kLargestText = std::numeric_limits<std::uint32_t>::max();

void CheckIndexable(std::size_t size) {
  if (size > static_cast<std::size_t>(kLargestText)) {
    throw OverflowError("a text of " + std::to_string(size) + " bytes is beyond the line index");
  }
}

// Calls Take(start, end) for every line of Text, its line end left out.
template <class Take>
void ForEachLine(const std::string& text, Take take) {
  const std::size_t size = text.size();
  std::size_t start = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = text[i];
    if (!IsLineEnd(c)) continue;
    take(start, i);
    if (c == '\r' && i + 1 < size && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < size) take(start, size);
}

// Opens File; false, with the reason in words for the user, when it is no
// readable file.
bool OpenForReading(QFile& file, QString& reason) {
  const QFileInfo info(file.fileName());
  if (!info.exists()) {
    reason = QStringLiteral("the file does not exist.");
    return false;
  }
  if (info.isDir()) {
    reason = QStringLiteral("this is a folder, not a file.");
    return false;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    reason = QStringLiteral("the file cannot be read (%1).").arg(file.errorString());
    return false;
  }
  return true;
}

}  // namespace

TextLines::TextLines(std::string text) : text_(std::move(text)) {
  CheckIndexable(text_.size());
  // Counted first, so the index is allocated once at its size: a growing
  // index would for a moment be held three times over.
  std::size_t lines = 0;
  std::size_t filled = 0;
  ForEachLine(text_, [&](std::size_t start, std::size_t end) {
    ++lines;
    if (end > start) ++filled;
  });
  const std::size_t words = (lines + kBitsPerWord - 1) / kBitsPerWord;
  filled_.reserve(words);
  filledBefore_.reserve(words);
  starts_.reserve(filled);
  ForEachLine(text_, [this](std::size_t start, std::size_t end) { AddLine(start, end); });
}

void TextLines::AddLine(std::size_t start, std::size_t end) {
  const std::size_t word = count_ / kBitsPerWord;
  if (word == filled_.size()) {
    filledBefore_.push_back(static_cast<std::uint32_t>(starts_.size()));
    filled_.push_back(0);
  }
  if (end > start) {
    filled_[word] |= std::uint64_t{1} << (count_ % kBitsPerWord);
    starts_.push_back(static_cast<std::uint32_t>(start));
  }
  ++count_;
}

std::string_view TextLines::operator[](std::size_t i) const {
  const std::size_t word = i / kBitsPerWord;
  const std::uint64_t below = (std::uint64_t{1} << (i % kBitsPerWord)) - 1;
  if ((filled_[word] >> (i % kBitsPerWord) & 1) == 0) return {};
  const std::size_t start =
      starts_[filledBefore_[word] + static_cast<std::size_t>(std::popcount(filled_[word] & below))];
  std::size_t end = start;
  while (end < text_.size() && !IsLineEnd(text_[end])) ++end;
  return std::string_view(text_).substr(start, end - start);
}

std::string_view TextLines::at(std::size_t i) const {
  if (i >= count_) throw IndexError(static_cast<long long>(i), static_cast<long long>(count_));
  return (*this)[i];
}

void TextLines::push_back(std::string_view line) {
  // A line that holds a line end would become two.
  std::string_view kept = line.substr(0, std::min(line.find('\r'), line.find('\n')));
  const std::size_t start = text_.size();
  text_.append(kept);
  text_.push_back('\n');
  CheckIndexable(text_.size());
  AddLine(start, start + kept.size());
}

void TextLines::pop_back() {
  if (count_ == 0) return;
  --count_;
  const std::size_t word = count_ / kBitsPerWord;
  const std::uint64_t bit = std::uint64_t{1} << (count_ % kBitsPerWord);
  if ((filled_[word] & bit) != 0) {
    filled_[word] &= ~bit;
    starts_.pop_back();
  }
  if (count_ % kBitsPerWord == 0) {
    filled_.pop_back();
    filledBefore_.pop_back();
  }
}

TextLines ReadTextLines(const QString& fileName) {
  QString reason;
  return ReadTextLines(fileName, reason);
}

TextLines ReadTextLines(const QString& fileName, QString& reason) {
  QFile file(fileName);
  if (!OpenForReading(file, reason)) return {};
  const qint64 size = file.size();
  if (size > kLargestText) {
    reason = QStringLiteral("the file is too large (%1 bytes).").arg(size);
    return {};
  }
  // Read straight into the text the lines keep: the file is in memory once.
  std::string text(static_cast<std::size_t>(size), '\0');
  const qint64 read = size > 0 ? file.read(text.data(), size) : 0;
  if (read < 0) {
    reason = QStringLiteral("the file cannot be read (%1).").arg(file.errorString());
    return {};
  }
  text.resize(static_cast<std::size_t>(read));
  if (text.empty()) reason = QStringLiteral("the file is empty.");
  return TextLines(std::move(text));
}

// Text files of the program never hold a zero byte; almost every other
// kind of file does within its first few kilobytes.
bool LooksBinary(const TextLines& lines) { return lines.text().substr(0, 4096).find('\0') != std::string_view::npos; }

TextLines SplitTextLines(const QByteArray& bytes) {
  return TextLines(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

TextLines SplitTextLines(std::string_view bytes) { return TextLines(std::string(bytes)); }

QString ReadOnlyRefusal(const QString& fileName) {
  const QFileInfo file(fileName);
  const QString elsewhere =
      QStringLiteral("Save it under another name or in another folder (File > Save file).");
  if (file.exists() && !file.isWritable()) {
    return QStringLiteral("Cannot save %1: the file is read-only. %2").arg(fileName, elsewhere);
  }
  // The new file is written beside the old one and then takes its place,
  // so the folder must be writable too.
  const QFileInfo folder(file.absolutePath());
  if (folder.isDir() && !folder.isWritable()) {
    return QStringLiteral("Cannot save %1: the folder %2 is read-only. %3")
        .arg(fileName, folder.filePath(), elsewhere);
  }
  return {};
}

QString WriteTextFile(const QString& fileName, const std::string& content) {
  QSaveFile file(fileName);
  // Unbuffered, every write reaches the system at once and its failure
  // (a full disk) is seen with the system's own reason. Buffered, a
  // failure seen only when the buffer was flushed at the commit let the
  // commit replace the old file with a cut one.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    const QString readOnly = ReadOnlyRefusal(fileName);
    if (!readOnly.isEmpty()) return readOnly;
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

QString WriteFileOrReason(const QString& fileName, const std::string& content) {
  const QString failure = WriteTextFile(fileName, content);
  return failure.isEmpty() ? failure : QStringLiteral("Cannot write %1\n%2").arg(fileName, failure);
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

arofdoubleM LeadingNumbers(std::string_view line, std::size_t count) {
  arofdoubleM numbers;
  if (count == 0) return numbers;
  ForEachToken(line, [&](std::string_view token) {
    if (const std::optional<double> value = ReadNumberText(token)) numbers.push_back(*value);
    return numbers.size() < count;
  });
  return numbers;
}

std::string LineAsQuoted(std::string_view line) {
  constexpr std::size_t kShown = 60;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
  std::string shown(line.substr(0, std::min(line.size(), kShown)));
  if (shown.size() < line.size()) shown += "...";
  return shown;
}

bool ContainsNoCase(std::string_view text, std::string_view lowerTag) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::search(text.begin(), text.end(), lowerTag.begin(), lowerTag.end(),
                     [&](char a, char b) { return lower(a) == b; }) != text.end();
}

}  // namespace halvex
