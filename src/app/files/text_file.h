#pragma once
// Whole-file reading and writing of the program's 8-bit text files, through
// QFile so that file names may hold any Unicode character.

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace halvex {

using TextLines = std::vector<std::string>;

// The lines of a file without their line ends (CR LF, LF or CR). A file
// that cannot be opened reads as no lines.
TextLines ReadTextLines(const QString& fileName);

// The whole content of FileName. When it cannot be read, or is empty,
// Reason says why in words for the user (a sentence that follows the
// file's name) and the result is empty.
QByteArray ReadFileBytes(const QString& fileName, QString& reason);

// Bytes split into lines without their line ends (CR LF, LF or CR).
TextLines SplitTextLines(const QByteArray& bytes);

// The bytes are not text: they hold a zero byte near their start.
bool LooksBinary(const QByteArray& bytes);

// Writes Content to FileName through a temporary file that replaces the
// old one only when everything was written, so a failed save leaves the
// previous file intact. Returns an empty text on success, else the reason.
QString WriteTextFile(const QString& fileName, const std::string& content);

// FileName with its extension (the part from the last point of the file
// name) replaced by Extension, or Extension appended when there is none.
QString ChangeFileExt(const QString& fileName, const QString& extension);

// ASCII lower case; other bytes of 8-bit text stay as they are.
std::string LowerAscii(std::string text);

// Every text line the program writes ends so.
inline constexpr const char* kLineEnd = "\r\n";

}  // namespace halvex
