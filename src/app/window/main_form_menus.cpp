// The main menu: File, Options and Help.
#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "app/window/main_form.h"

namespace halvex {
namespace {

// A menu item whose command is not part of this window yet: shown, so the
// menus keep their final shape, but it cannot be chosen.
QAction* AddLaterItem(QMenu* menu, const QString& caption, const QString& name) {
  // The item keeps its caption and object name but starts disabled, so it shows greyed out and any
  // shortcut later set on it does not fire.
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  action->setEnabled(false);
  return action;
}

// Built on AddLaterItem, so a toggle also starts disabled: the check mark shows its initial state,
// and a caller that wants it usable must enable it afterwards, as the Advanced menu does for one
// item.
QAction* AddToggle(QMenu* menu, const QString& caption, const QString& name, bool checked) {
  QAction* action = AddLaterItem(menu, caption, name);
  action->setCheckable(true);
  action->setChecked(checked);
  return action;
}

}  // namespace

// The order of these calls is the order of the menus on the bar. The File and Options menus copy
// icons from the tool bar's actions, so setupToolBar has to run first. RouteKeysAfterMenus hooks
// only the menus the bar holds when it is called, so it has to run after this.
void TMainForm::setupMenus() {
  setupFileMenu(menuBar()->addMenu(QStringLiteral("&File")));
  setupOptionsMenu(menuBar()->addMenu(QStringLiteral("&Options")));
  setupHelpMenu(menuBar()->addMenu(QStringLiteral("&Help")));
}

void TMainForm::setupFileMenu(QMenu* menu) {
  // One of the few enabled items, besides Exit and the modeling-mode toggle. It shares the Open
  // data button's icon and takes the platform's standard open key.
  QAction* open = menu->addAction(SpeedButton2->icon(), QStringLiteral("Open file"));
  open->setObjectName(QStringLiteral("Openfile1"));
  open->setShortcut(QKeySequence::Open);
  Openfile1 = open;
  // Save keeps the standard save key even while disabled, so the key is already shown beside the
  // caption.
  QAction* save = AddLaterItem(menu, QStringLiteral("Save file"), QStringLiteral("Savefile1"));
  save->setIcon(SpeedButton3->icon());
  save->setShortcut(QKeySequence::Save);
  // The Recent submenu is added empty and disabled, so it cannot be opened.
  Recent1 = menu->addMenu(QStringLiteral("Recent"));
  Recent1->setObjectName(QStringLiteral("Recent1"));
  Recent1->setEnabled(false);
  menu->addSeparator();

  // The submenu itself stays enabled and can be opened, though every item in it is disabled.
  QMenu* transfer = menu->addMenu(QStringLiteral("Import/Export"));
  transfer->setObjectName(QStringLiteral("ImportExport1"));
  AddLaterItem(transfer, QStringLiteral("Import model/data"), QStringLiteral("Importdata1"));
  AddLaterItem(transfer, QStringLiteral("Remove import"), QStringLiteral("Removeimport1"));
  transfer->addSeparator();
  AddLaterItem(transfer, QStringLiteral("Save selection"), QStringLiteral("Saveselection1"));
  AddLaterItem(transfer, QStringLiteral("Load selection"), QStringLiteral("Loadselection1"));
  AddLaterItem(transfer, QStringLiteral("Extract 1d log"), QStringLiteral("Extract1dlog1"));
  AddLaterItem(transfer, QStringLiteral("Load 1d log"), QStringLiteral("Load1dlog1"));
  transfer->addSeparator();
  AddLaterItem(transfer, QStringLiteral("Section file"), QStringLiteral("Sectionfile1"));
  AddLaterItem(transfer, QStringLiteral("Carotage data"), QStringLiteral("Carotagedata1"));
  menu->addSeparator();

  AddLaterItem(menu, QStringLiteral("Edit file"), QStringLiteral("Editfile1"));
  AddLaterItem(menu, QStringLiteral("Print preview"), QStringLiteral("Printpreview1"))
      ->setShortcut(QKeySequence::Print);
  AddLaterItem(menu, QStringLiteral("Output settings"), QStringLiteral("Outputsettings1"));
  menu->addSeparator();
  // With QuitRole, Qt may move Exit to the platform's application menu, as on macOS, so it need
  // not appear in File there.
  QAction* exit = menu->addAction(QStringLiteral("Exit"));
  exit->setObjectName(QStringLiteral("Exit1"));
  exit->setShortcut(QKeySequence::Quit);
  exit->setMenuRole(QAction::QuitRole);
  // A close during a run waits for its end by itself (closeEvent).
  ConnectCommand(exit, DuringRun::GoesOn, [this] { close(); });
}

void TMainForm::setupOptionsMenu(QMenu* menu) {
  AddLaterItem(menu, QStringLiteral("Program setup"), QStringLiteral("Programsetup1"))
      ->setIcon(SpeedButton4->icon());
  AddLaterItem(menu, QStringLiteral("Observation setup"), QStringLiteral("Observationsetup1"));
  menu->addSeparator();
  AddLaterItem(menu, QStringLiteral("Create survey"), QStringLiteral("Userdata1"))
      ->setIcon(SpeedButton1->icon());
  AddLaterItem(menu, QStringLiteral("Mesh constructor"), QStringLiteral("Newmodel2"));
  menu->addSeparator();

  QMenu* model = menu->addMenu(QStringLiteral("Model"));
  model->setObjectName(QStringLiteral("Model1"));
  // An action group is exclusive by default, so checking one presentation unchecks the others. All
  // three start unchecked.
  auto* presentation = new QActionGroup(model);
  for (const auto& [caption, name] :
       {std::pair{QStringLiteral("Block-section"), QStringLiteral("Block1")},
        std::pair{QStringLiteral("Smooth-section"), QStringLiteral("Smoothsection1")},
        std::pair{QStringLiteral("Contour-section"), QStringLiteral("Contoursection1")}}) {
    presentation->addAction(AddToggle(model, caption, name, false));
  }
  model->addSeparator();
  AddLaterItem(model, QStringLiteral("Cutting angle"), QStringLiteral("Cuttingangle1"));
  AddLaterItem(model, QStringLiteral("Cells summarization"), QStringLiteral("Cellssummarization1"));

  QMenu* advanced = menu->addMenu(QStringLiteral("Advanced"));
  advanced->setObjectName(QStringLiteral("Advanced1"));
  Displayboth1 = AddToggle(advanced, QStringLiteral("Display both"), QStringLiteral("Displayboth1"), false);
  // Extend bottom is the only Advanced toggle that starts checked.
  Extendbottom1 = AddToggle(advanced, QStringLiteral("Extend bottom"), QStringLiteral("Extendbottom1"), true);
  Realtopocoordinates1 = AddToggle(advanced, QStringLiteral("Real topo coordinates"),
                                   QStringLiteral("Realtopocoordinates1"), false);
  // Read by the next project load; toggling it needs nothing else.
  Openinmodelingmode1 = AddToggle(advanced, QStringLiteral("Open in modeling mode"),
                                  QStringLiteral("Openinmodelingmode1"), false);
  // This undoes the disabling done in AddToggle, leaving this toggle the only usable item in
  // Advanced.
  Openinmodelingmode1->setEnabled(true);
  advanced->addSeparator();
  AddLaterItem(advanced, QStringLiteral("Isoline setup"), QStringLiteral("Isolinesetup1"));
}

void TMainForm::setupHelpMenu(QMenu* menu) {
  // The shortcut is the platform's standard help key, shown beside the caption while the item
  // stays disabled.
  AddLaterItem(menu, QStringLiteral("Context"), QStringLiteral("Context1"))
      ->setShortcut(QKeySequence::HelpContents);
  AddLaterItem(menu, QStringLiteral("Check for updates"), QStringLiteral("Checkforupdates1"));
  menu->addSeparator();
  AddLaterItem(menu, QStringLiteral("About"), QStringLiteral("About1"));
}

}  // namespace halvex
