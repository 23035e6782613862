#pragma once
// Whole-file reading and writing of the program's 8-bit text files, through
// QFile so that file names may hold any Unicode character.

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/arrays.h"
#include "engine/text/line_parsers.h"

namespace halvex {

// The lines of a text without their line ends (CR LF, LF or CR), kept as
// the text itself and an index of where its non-empty lines start, so that
// a file of millions of short or empty lines takes little more memory than
// the file (about three times its size at most).
class TextLines {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;
    const_iterator() = default;
    const_iterator(const TextLines* lines, std::size_t index) : lines_(lines), index_(index) {}
    std::string_view operator*() const { return (*lines_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++index_;
      return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.index_ == b.index_; }

   private:
    const TextLines* lines_ = nullptr;
    std::size_t index_ = 0;
  };

  TextLines() = default;
  // The lines of Text, which the object keeps.
  explicit TextLines(std::string text);
  TextLines(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) push_back(line);
  }

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Line I without its line end; valid while the object lives unchanged.
  std::string_view operator[](std::size_t i) const;
  std::string_view at(std::size_t i) const;
  std::string_view back() const { return (*this)[count_ - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, count_}; }
  // The whole text, line ends included.
  std::string_view text() const { return text_; }

  void push_back(std::string_view line);
  void pop_back();

 private:
  void AddLine(std::size_t start, std::size_t end);

  std::string text_;
  std::size_t count_ = 0;
  std::vector<std::uint64_t> filled_;      // one bit per line: it holds characters
  std::vector<std::uint32_t> filledBefore_;  // filled lines before each word of Filled
  std::vector<std::uint32_t> starts_;      // start of each filled line in Text
};

// The lines of a file. A file that cannot be opened reads as no lines.
TextLines ReadTextLines(const QString& fileName);
// The same; when the file cannot be read, or is empty, Reason says why in
// words for the user (a sentence that follows the file's name).
TextLines ReadTextLines(const QString& fileName, QString& reason);

// Bytes split into lines without their line ends (CR LF, LF or CR).
TextLines SplitTextLines(const QByteArray& bytes);
TextLines SplitTextLines(std::string_view bytes);

// The text is not text: it holds a zero byte near its start.
bool LooksBinary(const TextLines& lines);

// Writes Content to FileName through a temporary file that replaces the
// old one only when everything was written, so a failed save leaves the
// previous file intact. Returns an empty text on success, else the reason.
QString WriteTextFile(const QString& fileName, const std::string& content);
// The same, with a failure said as "Cannot write FileName" and the reason
// on the next line, as the picture and section-file saves report it.
QString WriteFileOrReason(const QString& fileName, const std::string& content);

// Why FileName cannot be saved when the file or its folder is read-only,
// and what the user can do instead; empty when neither is.
QString ReadOnlyRefusal(const QString& fileName);

// FileName with its extension (the part from the last point of the file
// name) replaced by Extension, or Extension appended when there is none.
QString ChangeFileExt(const QString& fileName, const QString& extension);

// The first Count numbers of Line, read as ParseFloatLine reads them; the
// rest of the line is not looked at, so a line of millions of numbers costs
// no more than the numbers asked for.
arofdoubleM LeadingNumbers(std::string_view line, std::size_t count);

// Line as a message quotes it: without its line end and the blanks before
// it, and cut after 60 characters ("...").
std::string LineAsQuoted(std::string_view line);

// ASCII lower case; other bytes of 8-bit text stay as they are.
std::string LowerAscii(std::string text);
// Whether Text holds LowerTag (in lower case) in any ASCII case.
bool ContainsNoCase(std::string_view text, std::string_view lowerTag);

// Every text line the program writes ends so.
inline constexpr const char* kLineEnd = "\r\n";

}  // namespace halvex
