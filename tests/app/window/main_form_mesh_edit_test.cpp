/*
 * Checks that each mesh edit of the section is seen by the next forward run. For every edit, one
 * window is meshed, filled, run, edited and run again; a second window is then built straight from
 * the edited nodes and cell values and run once. The computed values at the nine stations of both
 * windows must agree within a relative tolerance, and no error may be reported.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"
#include "views/model_section/model_section_2d.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

// A forward run after a mesh edit on the section gives the anomaly of the
// edited mesh, the same as a window whose section was built with that mesh
// from the start.
class MainFormMeshEditTest : public ::testing::Test {
 protected:
  std::unique_ptr<TMainForm> NewWindow() {
    TMainForm::Environment environment;
    environment.settings = SettingsLocation::InFolder(dir_.path());
    environment.registerFileType = false;
    auto window = CreateMainForm(environment);
    Answers(*window).errors = [this](const QString& text) { errors += text; };
    window->project.HasObserved = true;
    tdata stations;
    // Nine stations at 25, 75, up to 425, each 50 apart.
    for (int i = 0; i < 9; ++i) stations.push_back(tstation{25.0 + 50.0 * i, 1, 0, 0, 0, 1});
    window->project.MagData = stations;
    return window;
  }

  static arofdoubleM Calculated(const TMainForm& window) {
    arofdoubleM values;
    for (const tstation& s : window.project.MagData) values.push_back(s.Calculated);
    return values;
  }

  QTemporaryDir dir_;
  QString errors;
};

TEST_F(MainFormMeshEditTest, ForwardRunAfterAMeshEditUsesTheEditedMesh) {
  struct Case {
    const char* name;
    std::function<void(TTModelSection2d&)> edit;
  };
  const Case cases[] = {
      {"insert column", [](TTModelSection2d& s) { s.InsertXNode(true, 150); }},
      {"remove column", [](TTModelSection2d& s) { s.RemoveXNode(2, true); }},
      {"insert row", [](TTModelSection2d& s) { s.InsertZNode(true, 30); }},
      {"drag line", [](TTModelSection2d& s) { s.MoveXNode(1, 130); }},
      {"thin mesh", [](TTModelSection2d& s) { s.ThinX(); }},
  };
  for (const Case& c : cases) {
    errors.clear();
    // A new window per case, so no edit can affect the next case.
    auto edited = NewWindow();
    TTModelSection2d& section = *edited->TModelSection2d1;
    section.InitModel(arofdoubleM{0, 100, 200, 300, 400}, arofdoubleM{0, 50, 100}, 0.001,
                      arofcomplexM{});
    for (int i = 0; i < 4; ++i) {
      // Each cell of the four-by-two grid gets its own value, such as 0.01 * (1 + 1 + 3) = 0.05
      // for i = 1 and j = 1, so an edit that mixes up cells changes the result.
      for (int j = 0; j < 2; ++j) section.FLayers[0][i][j] = 0.01 * (1 + i + 3 * j);
    }
    // A first run before the edit, so the second run follows a project that was already computed.
    edited->SpeedButton6->trigger();
    c.edit(section);
    edited->SpeedButton6->trigger();
    ASSERT_TRUE(errors.isEmpty()) << c.name << ": " << errors.toStdString();

    auto fresh = NewWindow();
    TTModelSection2d& built = *fresh->TModelSection2d1;
    // The fresh window takes the edited nodes and first-layer values directly, with no edit in
    // between.
    built.InitModel(section.FXNodes, section.FZNodes, 0.001, arofcomplexM{});
    built.FLayers[0] = section.FLayers[0];
    fresh->SpeedButton6->trigger();

    const arofdoubleM expected = Calculated(*fresh);
    const arofdoubleM got = Calculated(*edited);
    ASSERT_EQ(got.size(), expected.size());
    for (int i = 0; i < got.Length(); ++i) {
      // The tolerance grows with the value: for an expected 100 the allowed gap is 1e-9 * 101.
      EXPECT_NEAR(got[i], expected[i], 1e-9 * (1 + std::abs(expected[i]))) << c.name << " station " << i;
    }
  }
}

}  // namespace
}  // namespace halvex
