// Replays every input kept under tests/fuzz/corpus/<target>/ through the
// entry point of that fuzz target: inputs that once made a reader fail stay
// mended, also where no fuzzer is built.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <string>

#include "fuzz_targets.h"

namespace halvex::fuzz {
namespace {

class CorpusReplay : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(CorpusReplay, EveryKeptInputPasses) {
  const FuzzTarget& target = GetParam();
  const QDir folder(QStringLiteral(HALVEX_FUZZ_CORPUS "/") + QLatin1String(target.name));
  const QStringList names = folder.entryList(QDir::Files, QDir::Name);
  ASSERT_FALSE(names.isEmpty()) << "no corpus for " << target.name;
  for (const QString& name : names) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QByteArray bytes = file.readAll();
    try {
      target.run(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const std::exception& e) {
      ADD_FAILURE() << target.name << "/" << name.toStdString() << ": " << e.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, ::testing::ValuesIn(FuzzTargets()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace halvex::fuzz
