#include "manual_figures.h"

#include <QApplication>
#include <QAction>
#include <QDialog>
#include <QFont>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>
#include <vector>

#include "manual_pdf.h"

#include "app/dialogs/scripted_dialogs.h"
#include "app/files/settings_location.h"
#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"
#include "views/model_section/model_section_2d.h"
#include "views/contour_section/pseudo_section_2d.h"

namespace halvex {
namespace {

constexpr QSize kWindowSize(1200, 820);

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The window as a first-time user sees it: its own defaults, settings in a
// folder of their own (the user's are neither read nor changed), every
// question answered so that nothing waits for a person; whatever a box
// would say is kept as a problem.
std::unique_ptr<TMainForm> MakeWindow(const QString& settingsFolder, QStringList& problems,
                                      ScriptedDialogs*& answers) {
  TMainForm::Environment environment;
  environment.settings = SettingsLocation::InFolder(settingsFolder);
  environment.registerFileType = false;
  auto window = CreateMainForm(std::move(environment));
  auto scripted = std::make_unique<ScriptedDialogs>(window->setDialogs(nullptr));
  scripted->errors = [&problems](const QString& text) { problems << text; };
  scripted->messages = [&problems](const QString& text) { problems << text; };
  // The mesh constructor offers the default mesh: taken as offered.
  scripted->modal = [](QDialog& dialog) { dialog.done(QDialog::Accepted); };
  // The example's configuration file is taken, as a user would.
  scripted->confirmation = [](QWidget*, const QString&) { return true; };
  answers = scripted.get();
  window->setDialogs(std::move(scripted));
  return window;
}

void Require(const QStringList& problems, const char* step) {
  if (!problems.isEmpty()) {
    throw std::runtime_error(std::string(step) + ": " + problems.join(QLatin1Char('\n')).toStdString());
  }
}

QImage Grab(QWidget& widget) { return widget.grab().toImage(); }

// The figures stand in the manual's text, so they are drawn in its
// typeface, not in whatever sans-serif the machine prefers: the window's
// own texts take the application's font, and the charts' fonts, named
// after the platform's families that a Debian machine lacks, are found as
// the manual's typeface before the machine's stand-in for them. Both are
// as they were afterwards.
class ManualTypeface {
 public:
  ManualTypeface() : applicationFont_(QApplication::font()) {
    QFont font = applicationFont_;
    font.setFamilies({QString::fromLatin1(kManualTextFamily)});
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
    for (const QString& family : kChartFamilies) {
      substitutes_.push_back(QFont::substitutes(family));
      QFont::removeSubstitutions(family);
      QFont::insertSubstitution(family, QString::fromLatin1(kManualTextFamily));
    }
  }
  ~ManualTypeface() {
    for (std::size_t i = 0; i < kChartFamilies.size(); ++i) {
      QFont::removeSubstitutions(kChartFamilies[i]);
      QFont::insertSubstitutions(kChartFamilies[i], substitutes_[i]);
    }
    QApplication::setFont(applicationFont_);
  }
  ManualTypeface(const ManualTypeface&) = delete;
  ManualTypeface& operator=(const ManualTypeface&) = delete;

 private:
  // The families the charts' looks and their text tags name.
  inline static const std::vector<QString> kChartFamilies{QStringLiteral("Arial")};
  QFont applicationFont_;
  std::vector<QStringList> substitutes_;
};

}  // namespace

QMap<QString, QImage> RenderManualFigures(const QString& projectFile) {
  const ManualTypeface typeface;
  QTemporaryDir settings;
  QStringList problems;
  ScriptedDialogs* answers = nullptr;
  std::unique_ptr<TMainForm> window = MakeWindow(settings.path(), problems, answers);
  window->resize(kWindowSize);
  window->show();
  window->LoadProject(projectFile);
  Require(problems, "opening the example project");
  window->abcToolbarButton1->trigger();
  Settle();
  Require(problems, "the inversion of the example project");

  // The colour scale spans the fitted values, as "Automatic" in the
  // section's menu sets it.
  window->TModelSection2d1->AutomaticScale();
  QMap<QString, QImage> figures;
  window->Block1Click();
  Settle();
  figures[QStringLiteral("main_window")] = Grab(*window);
  figures[QStringLiteral("block_section")] = Grab(*window->TModelSection2d1);
  window->Smoothsection1Click();
  Settle();
  figures[QStringLiteral("smooth_section")] = Grab(*window->TModelSection2d1);
  window->Contoursection1Click();
  Settle();
  figures[QStringLiteral("contour_section")] = Grab(*window->PseudoSection2d1);
  window->Block1Click();
  Settle();

  // The set-up dialog is drawn while it is open, then closed unchanged.
  answers->modal = [&figures](QDialog& dialog) {
    dialog.show();
    Settle();
    figures[QStringLiteral("program_setup")] = Grab(dialog);
    dialog.done(QDialog::Rejected);
  };
  window->SpeedButton4->trigger();
  Require(problems, "the program set-up dialog");
  if (!figures.contains(QStringLiteral("program_setup"))) throw std::runtime_error("the set-up dialog did not open");
  return figures;
}

}  // namespace halvex
