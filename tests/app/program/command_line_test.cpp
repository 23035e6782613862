/*
 * Checks which arguments name a project to open: only a path ending in .igm in any letter case,
 * with pieces of a split path joined again by single spaces. Anything else gives no file.
 */
#include "app/program/command_line.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

TEST(ProjectFileFromArguments, OnlyAProjectNameIsOpenedAndSplitNamesAreRejoined) {
  struct Case {
    QStringList arguments;
    QString file;
  };
  const Case cases[] = {
      {{}, {}},
      {{QStringLiteral("/data/line1.igm")}, QStringLiteral("/data/line1.igm")},
      {{QStringLiteral("/data/LINE1.IGM")}, QStringLiteral("/data/LINE1.IGM")},
      {{QStringLiteral("/data/My"), QStringLiteral("Line"), QStringLiteral("1.igm")},
       QStringLiteral("/data/My Line 1.igm")},
      {{QStringLiteral("/data/line1.dat")}, {}},
      {{QStringLiteral("/data/line1.igm.bak")}, {}},
      {{QStringLiteral("/data/igm")}, {}},
      {{QStringLiteral("")}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProjectFileFromArguments(c.arguments), c.file) << c.arguments.join(QLatin1Char('|')).toStdString();
  }
}

}  // namespace
}  // namespace halvex
