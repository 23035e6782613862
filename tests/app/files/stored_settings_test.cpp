/*
 * Checks reading and writing of stored settings against an INI file in a temporary folder. It
 * covers which keys are read and when, how values of the wrong type are handled, that every field
 * comes back exactly after a write, how Booleans are kept, and that the section parameter line
 * round-trips. Each test writes through one QSettings and reads through a fresh one from Store(),
 * so what is checked is what reached the file.
 */
#include "app/files/stored_settings.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

namespace halvex {
namespace {

// Gives every test its own empty folder, so no settings carry over from one test to the next.
class StoredSettingsTest : public ::testing::Test {
 protected:
  // Each call opens a new QSettings on the same file. The scoped blocks in the tests end their
  // writer before reading, since a QSettings writes its changes out when it is destroyed.
  QSettings Store() const { return QSettings(dir_.filePath(QStringLiteral("s.ini")), QSettings::IniFormat); }

 private:
  QTemporaryDir dir_;
};

TEST_F(StoredSettingsTest, GroupIsReadOnlyWithMinRmsAndMissingValuesKeepTheirDefaults) {
  {
    QSettings store = Store();
    store.setValue(QStringLiteral("IterNumb"), 25);
    store.setValue(QStringLiteral("ex1"), 0.3);
    store.setValue(QStringLiteral("LastPath"), QStringLiteral("/data/p1.igm"));
  }
  // Without the "minRMS" key the group's stored values are skipped, so IterNumb and Ex[1] keep
  // their defaults of 10 and 0.1 although 25 and 0.3 are in the file.
  StoredSettings withoutMinRms;
  ReadStoredSettings(Store(), withoutMinRms);
  EXPECT_EQ(withoutMinRms.IterNumb, 10);
  EXPECT_EQ(withoutMinRms.Ex[1], 0.1);
  EXPECT_EQ(withoutMinRms.LastPath, QStringLiteral("/data/p1.igm"));  // read always

  // The temporary QSettings is destroyed at the end of this statement, which writes the key out
  // before the next read.
  Store().setValue(QStringLiteral("minRMS"), 0.5);
  StoredSettings withMinRms;
  ReadStoredSettings(Store(), withMinRms);
  EXPECT_EQ(withMinRms.MinRMS, 0.5);
  EXPECT_EQ(withMinRms.IterNumb, 25);
  EXPECT_EQ(withMinRms.Ex[1], 0.3);
  EXPECT_EQ(withMinRms.Ex[0], 0.1);  // "ex0" missing
  // Keys never written keep the struct's defaults, here 90 and true.
  EXPECT_EQ(withMinRms.Inclination, 90);
  EXPECT_TRUE(withMinRms.UseRMS);
}

TEST_F(StoredSettingsTest, ValueOfTheWrongTypeKeepsTheDefault) {
  {
    QSettings store = Store();
    store.setValue(QStringLiteral("minRMS"), 0.2);
    store.setValue(QStringLiteral("IterNumb"), QStringLiteral("twelve"));
    store.setValue(QStringLiteral("incl"), 4294967296.0);  // outside 32 bits
    store.setValue(QStringLiteral("decl"), 2.5);           // not an integer
    store.setValue(QStringLiteral("alfa"), QStringLiteral("0,3"));
    store.setValue(QStringLiteral("azim"), -45);
    store.setValue(QStringLiteral("inversionstyle"), 6);  // names no style
  }
  StoredSettings s;
  // Preset to a non-default style, so the check shows that the reader leaves the field untouched
  // for the number 6 instead of resetting it.
  s.InversionStyle = TInversionStyle::Occam;
  ReadStoredSettings(Store(), s);
  EXPECT_EQ(s.InversionStyle, TInversionStyle::Occam);
  // A text, a number beyond 32 bits, a fraction and a comma-decimal text all fail to convert, so
  // these fields stay at 10, 90, 0 and 0.1, while the plain integer -45 is taken.
  EXPECT_EQ(s.IterNumb, 10);
  EXPECT_EQ(s.Inclination, 90);
  EXPECT_EQ(s.Declination, 0);
  EXPECT_EQ(s.Alfa, 0.1);
  EXPECT_EQ(s.Azimuth, -45);
}

TEST_F(StoredSettingsTest, EveryValueSurvivesAWriteAndARead) {
  StoredSettings written;
  // A comma, spaces and a non-ASCII letter in the path must come through the INI format unsplit
  // and unchanged.
  written.LastPath = QStringLiteral("/home/ann/Profil, Süd/p 1.igm");
  // Looks hold the separators of the settings texts and, with a comma
  // decimal separator, commas.
  written.ObsLook = {"1&0&255#3$0^Arial^8@0~", "@Variant(x) ; a=b, 1,5"};
  written.CalcLook = {"", "#"};
  written.SectionLook = {"0,1 0,2 3", "[section] \\n"};
  // 0.1 + 0.2 is not exactly 0.3 and the read is compared with EXPECT_EQ, so doubles must be
  // written at full precision. Values such as 1e-300 and the lowest int do the same for range.
  written.MinRMS = 0.1 + 0.2;
  written.UseRMS = false;
  written.Ex = {1e-300, -7.25};
  written.IterNumb = -2147483647 - 1;
  written.UseIterNumb = false;
  written.MinRes = -20000;
  written.MaxRes = 1.0 / 3.0;
  written.EMinRes = -0.0;
  written.EMaxRes = 99.999999999999;
  written.RobustWeights = false;
  written.DampingFac = 5e-4;
  written.Alfa = 2.0;
  written.InversionStyle = TInversionStyle::Objects;
  written.ExtEdge = true;
  written.FlatnessRatio = 10.0;
  written.NormalField = 48123.456;
  written.Inclination = -63;
  written.Declination = 12;
  written.Azimuth = 359;
  {
    QSettings store = Store();
    WriteStoredSettings(store, written);
  }
  StoredSettings read;
  ReadStoredSettings(Store(), read);
  EXPECT_EQ(read.LastPath, written.LastPath);
  EXPECT_EQ(read.ObsLook, written.ObsLook);
  EXPECT_EQ(read.CalcLook, written.CalcLook);
  EXPECT_EQ(read.SectionLook, written.SectionLook);
  EXPECT_EQ(read.MinRMS, written.MinRMS);
  EXPECT_EQ(read.UseRMS, written.UseRMS);
  EXPECT_EQ(read.Ex, written.Ex);
  EXPECT_EQ(read.IterNumb, written.IterNumb);
  EXPECT_EQ(read.UseIterNumb, written.UseIterNumb);
  EXPECT_EQ(read.MinRes, written.MinRes);
  EXPECT_EQ(read.MaxRes, written.MaxRes);
  EXPECT_EQ(read.EMinRes, written.EMinRes);
  EXPECT_EQ(read.EMaxRes, written.EMaxRes);
  EXPECT_EQ(read.RobustWeights, written.RobustWeights);
  EXPECT_EQ(read.DampingFac, written.DampingFac);
  EXPECT_EQ(read.Alfa, written.Alfa);
  EXPECT_EQ(read.InversionStyle, written.InversionStyle);
  EXPECT_EQ(read.ExtEdge, written.ExtEdge);
  EXPECT_EQ(read.FlatnessRatio, written.FlatnessRatio);
  EXPECT_EQ(read.NormalField, written.NormalField);
  EXPECT_EQ(read.Inclination, written.Inclination);
  EXPECT_EQ(read.Declination, written.Declination);
  EXPECT_EQ(read.Azimuth, written.Azimuth);
}

TEST_F(StoredSettingsTest, BooleansAreStoredAsIntegersAndAnyNonZeroIntegerReadsTrue) {
  StoredSettings s;
  s.UseRMS = true;
  s.ExtEdge = false;
  {
    QSettings store = Store();
    WriteStoredSettings(store, s);
    // Booleans reach the file as the integers 1 and 0, here read back as text.
    EXPECT_EQ(store.value(QStringLiteral("useRms")).toString(), QStringLiteral("1"));
    EXPECT_EQ(store.value(QStringLiteral("extedge")).toString(), QStringLiteral("0"));
    // Values the writer never produces: a 2 must read as true, while the word "true" is refused,
    // so UseRMS keeps the false it is preset to below.
    store.setValue(QStringLiteral("extedge"), 2);
    store.setValue(QStringLiteral("useRms"), QStringLiteral("true"));
  }
  StoredSettings read;
  read.UseRMS = false;
  ReadStoredSettings(Store(), read);
  EXPECT_TRUE(read.ExtEdge);
  EXPECT_FALSE(read.UseRMS);  // a text is not a Boolean of the store
}

TEST_F(StoredSettingsTest, SectionParamsLineRoundTrips) {
  // An empty store yields no line at all, not an empty one.
  EXPECT_FALSE(ReadSectionParams(Store()).has_value());
  const QString line = QStringLiteral("1 0 -100 100 0,5 1e-3");
  {
    QSettings store = Store();
    WriteSectionParams(store, line);
  }
  // The line comes back character for character, comma decimal included.
  EXPECT_EQ(ReadSectionParams(Store()), line);
}

}  // namespace
}  // namespace halvex
