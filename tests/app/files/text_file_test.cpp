// Writing text files when the system refuses the bytes: the reason it
// gives reaches the message, and the old file stays as it was.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <string>

#include <sys/resource.h>

#include "app/files/text_file.h"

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

}  // namespace
}  // namespace halvex
