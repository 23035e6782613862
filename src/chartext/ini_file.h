#pragma once
// The program's initialisation file: "[section]" lines, each followed by
// "key=value" lines. Section and key names match without regard to case,
// as initialisation files always have; values are kept exactly as written
// (no quoting or escaping), so the looks stored in it stay readable by eye
// and by older versions. Every call opens the file, does its work and
// releases it; a write replaces the whole file at once, so an interrupted
// write never leaves half a file. Lines this class does not understand are
// kept as they are.

#include <QString>

#include <stdexcept>
#include <utility>
#include <vector>

namespace halvex {

// A value could not be written; the message names the file.
class IniWriteError : public std::runtime_error {
 public:
  explicit IniWriteError(const std::string& what) : std::runtime_error(what) {}
};

class IniFile {
 public:
  using KeyValues = std::vector<std::pair<QString, QString>>;

  explicit IniFile(QString path) : path_(std::move(path)) {}

  const QString& Path() const { return path_; }

  // The value of Key in Section; Fallback when the file, the section or
  // the key is missing.
  QString ReadString(const QString& section, const QString& key, const QString& fallback = {}) const;
  bool KeyExists(const QString& section, const QString& key) const;

  // Sets the keys in Section (created when missing), in one write of the
  // file. Line breaks inside a value become blanks: a value is one line.
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteStrings(const QString& section, const KeyValues& values);
  void DeleteKey(const QString& section, const QString& key);

 private:
  QString path_;
};

// Where the initialisation file of the executable ExePath lives: in
// ConfigFolder, the user's own configuration folder, named as the program
// with the extension ".in". Each user keeps a list of recent files of his
// own, and an installed program never writes into its own folder. A file
// beside the executable, where earlier versions kept it, is copied there
// once, when the user has none yet; when that copy cannot be made, the file
// beside the executable is read as before.
QString IniPathFor(const QString& exePath, const QString& configFolder);

// IniPathFor of the running executable and the user's configuration folder.
QString DefaultIniPath();

}  // namespace halvex
