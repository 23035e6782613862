// Text files: the lines of a file with every kind of line end, empty lines
// kept in place, lines added and taken off at the end; and writing when the
// system refuses the bytes: the reason it gives reaches the message, and
// the old file stays as it was.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "app/files/text_file.h"
#include "engine/base/errors.h"

namespace halvex {
namespace {

// A file size limit makes every write past it fail as a full disk does
// (a short write, then an error), without a disk to fill. The limit and
// the signal it raises are restored when the guard goes.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

QByteArray Content(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(WriteTextFileTest, ARefusedWriteNamesTheSystemsReasonAndKeepsTheOldFile) {
  // Larger than the limit by far (refused at the first write) and larger
  // by a little (refused only at the end, where a buffered write once
  // reported success with a cut file).
  for (const std::size_t size : {std::size_t{200000}, std::size_t{6000}}) {
    SCOPED_TRACE(size);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("survey.igm"));
    ASSERT_TRUE(WriteTextFile(path, "the previous project\r\n").isEmpty());
    QString failure;
    {
      const FileSizeLimit limit(4096);
      failure = WriteTextFile(path, std::string(size, 'x'));
    }
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Cannot write ") + path + QStringLiteral(": ")))
        << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("too large"), Qt::CaseInsensitive)) << failure.toStdString();
    EXPECT_FALSE(failure.contains(QStringLiteral("Unknown error")));
    EXPECT_EQ(Content(path), QByteArray("the previous project\r\n"));
  }
}

// The system's administrator writes anywhere: the refusal is seen by an
// ordinary user only.
TEST(WriteTextFileTest, AReadOnlyFileOrFolderIsNamedAsSuchWithAWayOut) {
  if (geteuid() == 0) GTEST_SKIP() << "run as an ordinary user";
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("survey.igm"));
  ASSERT_TRUE(WriteTextFile(file, "kept\r\n").isEmpty());
  QFile::setPermissions(file, QFile::ReadOwner);
  QString failure = WriteTextFile(file, "new\r\n");
  EXPECT_EQ(failure, QStringLiteral("Cannot save %1: the file is read-only. Save it under another name or "
                                    "in another folder (File > Save file).").arg(file));
  EXPECT_EQ(Content(file), QByteArray("kept\r\n"));

  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
  failure = WriteTextFile(dir.filePath(QStringLiteral("other.igm")), "new\r\n");
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_TRUE(failure.contains(QStringLiteral("the folder ") + dir.path() + QStringLiteral(" is read-only")))
      << failure.toStdString();
}

std::vector<std::string> Strings(const TextLines& lines) {
  std::vector<std::string> out;
  for (std::string_view line : lines) out.emplace_back(line);
  return out;
}

TEST(TextLines, LinesOfEveryLineEnd) {
  using Lines = std::vector<std::string>;
  const struct {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\r\n", {"a"}},
      {"\n\n\n", {"", "", ""}},
      {"\r\r\n\n", {"", "", ""}},
      {"x\n\ny\n", {"x", "", "y"}},
      {"\n\r\nlast", {"", "", "last"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Strings(SplitTextLines(std::string_view(c.text))), c.lines) << c.text;
}

TEST(TextLines, ManyLinesFindTheirTextAcrossTheIndexWords) {
  // Filled and empty lines mixed over several 64-line words.
  std::string text;
  std::vector<std::string> expected;
  for (int i = 0; i < 1000; ++i) {
    const std::string line = i % 3 == 0 ? std::string() : std::to_string(i);
    text += line + (i % 2 == 0 ? "\r\n" : "\n");
    expected.push_back(line);
  }
  const TextLines lines = SplitTextLines(std::string_view(text));
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
  EXPECT_THROW(lines.at(expected.size()), IndexError);
}

TEST(TextLines, LinesAddedAndTakenOffAtTheEnd) {
  TextLines lines;
  for (int i = 0; i < 130; ++i) lines.push_back(i % 2 == 0 ? std::string() : std::to_string(i));
  lines.push_back("two\nlines");  // a line end ends the line
  ASSERT_EQ(lines.size(), 131u);
  EXPECT_EQ(lines.back(), "two");
  EXPECT_EQ(lines[129], "129");
  while (lines.size() > 64) lines.pop_back();
  EXPECT_EQ(lines.back(), "63");
  lines.push_back("next");
  EXPECT_EQ(lines[64], "next");
  EXPECT_EQ(lines[63], "63");
  EXPECT_EQ(lines[62], "");
}

TEST(TextLines, TagsAreFoundInAnyCase) {
  EXPECT_TRUE(ContainsNoCase("  MoDeL  ", "model"));
  EXPECT_TRUE(ContainsNoCase("start_D_Mag", "start_d"));
  EXPECT_FALSE(ContainsNoCase("mode", "model"));
  EXPECT_TRUE(ContainsNoCase("any", ""));
}

}  // namespace
}  // namespace halvex
