// The initialisation file: exact line layout, values kept as written,
// case-insensitive names, other content left alone, atomic writes that
// report failure, and where the file lives.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "chartext/qstring_printer.h"
#include "chartext/ini_file.h"

namespace halvex {
namespace {

// A missing or unreadable file reads as empty text.
QString Contents(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

void SetContents(const QString& path, const QString& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text.toUtf8());
}

class IniFileTest : public ::testing::Test {
 protected:
  QTemporaryDir dir_;
  // Declared after dir_ because members are built in declaration order, so the folder exists
  // before the path and the file object are made.
  QString path_ = dir_.filePath(QStringLiteral("halvex2d.in"));
  IniFile ini_{path_};
};

TEST_F(IniFileTest, WritesPlainSectionAndKeyLinesWithValuesVerbatim) {
  // Settings texts use characters that other formats quote or escape.
  const QString axis = QStringLiteral("1~0&0&0&1&0&4&1~0,01~Depth*(m)~");
  const QString series = QStringLiteral("255~1#0~a=b;c \"q\" %20");
  // An empty value still gets its "key=" line.
  ini_.WriteStrings(QStringLiteral("grchart_axes"), {{QStringLiteral("left"), axis}, {QStringLiteral("right"), QString()}});
  ini_.WriteString(QStringLiteral("grchart_serie"), QStringLiteral("ser_Fast Line"), series);
  // Lines end in a bare LF and values are neither quoted nor escaped, so "=", ";", quotes and
  // "%20" come back unchanged.
  EXPECT_EQ(Contents(path_), QStringLiteral("[grchart_axes]\nleft=") + axis +
                                 QStringLiteral("\nright=\n[grchart_serie]\nser_Fast Line=") + series +
                                 QStringLiteral("\n"));
  EXPECT_EQ(ini_.ReadString(QStringLiteral("grchart_axes"), QStringLiteral("left")), axis);
  EXPECT_EQ(ini_.ReadString(QStringLiteral("grchart_serie"), QStringLiteral("ser_Fast Line")), series);
}

TEST_F(IniFileTest, MissingFileSectionOrKeyGivesTheFallback) {
  EXPECT_EQ(ini_.ReadString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("none")), QStringLiteral("none"));
  EXPECT_FALSE(ini_.KeyExists(QStringLiteral("s"), QStringLiteral("k")));
  // A key with an empty value exists, unlike a missing one.
  ini_.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral(""));
  EXPECT_TRUE(ini_.KeyExists(QStringLiteral("s"), QStringLiteral("k")));
  // A missing key with no fallback reads as an empty string.
  EXPECT_EQ(ini_.ReadString(QStringLiteral("s"), QStringLiteral("other")), QString());
  EXPECT_EQ(ini_.ReadString(QStringLiteral("t"), QStringLiteral("k"), QStringLiteral("x")), QStringLiteral("x"));
}

TEST_F(IniFileTest, UpdatesInPlaceAndKeepsEverythingElse) {
  // CR LF line ends, mixed-case names and a comment line.
  SetContents(path_, QStringLiteral("; kept comment\r\n[FileOpen]\r\n1=/data/a.igm\r\n2=\r\n\r\n"
                                    "[Modsect_Axes]\r\nLEFT=old\r\n"));
  // Names match without regard to case: "modsect_axes" and "left" update "[Modsect_Axes]" and
  // "LEFT=", keeping the file's own spelling.
  ini_.WriteString(QStringLiteral("modsect_axes"), QStringLiteral("left"), QStringLiteral("new"));
  ini_.WriteString(QStringLiteral("FileOpen"), QStringLiteral("3"), QStringLiteral("/data/c.igm"));
  ini_.WriteString(QStringLiteral("grchart_axes"), QStringLiteral("top"), QStringLiteral("t"));
  // The file is rewritten with LF endings; key 3 goes after the last key of its section, before
  // the blank line, and the new section is appended at the end.
  EXPECT_EQ(Contents(path_), QStringLiteral("; kept comment\n[FileOpen]\n1=/data/a.igm\n2=\n3=/data/c.igm\n\n"
                                            "[Modsect_Axes]\nLEFT=new\n[grchart_axes]\ntop=t\n"));
  EXPECT_EQ(ini_.ReadString(QStringLiteral("fileopen"), QStringLiteral("1")), QStringLiteral("/data/a.igm"));

  // Deleting one key leaves its neighbours.
  ini_.DeleteKey(QStringLiteral("FileOpen"), QStringLiteral("2"));
  EXPECT_FALSE(ini_.KeyExists(QStringLiteral("FileOpen"), QStringLiteral("2")));
  EXPECT_TRUE(ini_.KeyExists(QStringLiteral("FileOpen"), QStringLiteral("3")));
}

TEST_F(IniFileTest, AFileInAnEightBitCodePageKeepsItsLettersWhenAKeyIsWritten) {
  {
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes above 127 are not valid UTF-8; they are read as the single-byte letters in folder.
    file.write("[FileOpen]\r\n1=C:\\J\xfcrgen\\Profil \xe9t\xe9.igm\r\n");
  }
  const QString folder = QStringLiteral("C:\\J\u00fcrgen\\Profil \u00e9t\u00e9.igm");
  EXPECT_EQ(ini_.ReadString(QStringLiteral("FileOpen"), QStringLiteral("1")), folder);
  ini_.WriteString(QStringLiteral("grchart_axes"), QStringLiteral("left"), QStringLiteral("1~0"));
  // Rewriting the file for another key keeps those letters intact.
  EXPECT_EQ(ini_.ReadString(QStringLiteral("FileOpen"), QStringLiteral("1")), folder);
}

TEST_F(IniFileTest, ALineBreakInAValueCannotSplitTheFile) {
  ini_.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("a\nb=c\r\n[x]"));
  // Each CR and each LF becomes a space, so the value stays on one line: CR LF turns into two
  // spaces and "b=c" cannot become a key.
  EXPECT_EQ(ini_.ReadString(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("a b=c  [x]"));
  EXPECT_FALSE(ini_.KeyExists(QStringLiteral("s"), QStringLiteral("b")));
}

TEST_F(IniFileTest, AFailedWriteNamesTheFileAndLeavesNothingHalfWritten) {
  // A plain file where the folder should be: no user can write below it.
  SetContents(dir_.filePath(QStringLiteral("blocker")), QStringLiteral("x"));
  // The path runs through a plain file, so its folder cannot be made and the write must fail.
  IniFile blocked(dir_.filePath(QStringLiteral("blocker/halvex2d.in")));
  try {
    blocked.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"));
    FAIL() << "the write did not fail";
  } catch (const IniWriteError& error) {
    // The error text names the file the write was for.
    EXPECT_NE(std::string(error.what()).find("halvex2d.in"), std::string::npos) << error.what();
  }
  // The failed write leaves the file in the way unchanged.
  EXPECT_EQ(Contents(dir_.filePath(QStringLiteral("blocker"))), QStringLiteral("x"));
}

TEST(IniPathFor, TheUsersConfigurationFolderWhateverTheProgramFolder) {
  QTemporaryDir dir;
  const QString config = dir.filePath(QStringLiteral("config"));
  // A writable program folder no longer holds it.
  EXPECT_EQ(IniPathFor(dir.filePath(QStringLiteral("halvex2d")), config),
            QDir(config).filePath(QStringLiteral("halvex2d.in")));
  EXPECT_EQ(IniPathFor(dir.filePath(QStringLiteral("halvex2d.1.exe")), config),
            QDir(config).filePath(QStringLiteral("halvex2d.1.in")));
  EXPECT_EQ(IniPathFor(QStringLiteral("/nonexistent/bin/halvex2d"), config),
            QDir(config).filePath(QStringLiteral("halvex2d.in")));
  // Working out the path creates nothing when there is no file beside the program.
  EXPECT_FALSE(QFileInfo::exists(config)) << "nothing to carry over, nothing written";
}

TEST(IniPathFor, AFileBesideTheProgramIsCarriedOverOnceAndThenLeftAlone) {
  QTemporaryDir dir;
  const QString config = dir.filePath(QStringLiteral("config"));
  const QString beside = dir.filePath(QStringLiteral("halvex2d.in"));
  // A file beside the program, written before the configuration folder exists.
  IniFile(beside).WriteString(QStringLiteral("FileOpen"), QStringLiteral("1"), QStringLiteral("/data/a.igm"));
  // Shared and read-only, as in an installed program's folder.
  QFile::setPermissions(beside, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

  // The first lookup copies the file beside the program into the configuration folder and returns
  // the copy's path.
  const QString own = IniPathFor(dir.filePath(QStringLiteral("halvex2d")), config);
  ASSERT_EQ(own, QDir(config).filePath(QStringLiteral("halvex2d.in")));
  IniFile ini(own);
  EXPECT_EQ(ini.ReadString(QStringLiteral("FileOpen"), QStringLiteral("1")), QStringLiteral("/data/a.igm"));
  ini.WriteString(QStringLiteral("FileOpen"), QStringLiteral("1"), QStringLiteral("/data/b.igm"));

  // The user's own file wins from then on; the shared one is untouched.
  EXPECT_EQ(IniFile(IniPathFor(dir.filePath(QStringLiteral("halvex2d")), config))
                .ReadString(QStringLiteral("FileOpen"), QStringLiteral("1")),
            QStringLiteral("/data/b.igm"));
  EXPECT_EQ(IniFile(beside).ReadString(QStringLiteral("FileOpen"), QStringLiteral("1")),
            QStringLiteral("/data/a.igm"));
}

TEST(IniPathFor, AWriteCreatesTheConfigurationFolder) {
  QTemporaryDir dir;
  // Neither folder exists yet; the first write creates both.
  IniFile ini(dir.filePath(QStringLiteral("new/folder/halvex2d.in")));
  ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("v"));
}

}  // namespace
}  // namespace halvex
