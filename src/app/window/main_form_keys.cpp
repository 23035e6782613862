// The window's keys after a menu: the model view's keys (F fixes a cell, S
// selects, arrows move the cursor) reach the view again once a menu of the
// menu bar has closed, whatever way it closed.
//
// A menu closed with Escape leaves the menu bar with the keyboard focus; the
// menu bar keeps it after its own navigation ends, and reads every letter
// typed from then on as the mnemonic of a menu (F opening "File") for as
// long as the program runs. The window therefore takes the focus back when
// the last menu has closed, and while the menu bar merely holds the focus,
// not navigating, its letters without Alt go to the view as any other key
// of the window does.

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "app/window/main_form.h"

namespace halvex {

void TMainForm::RouteKeysAfterMenus() {
  QMenuBar* bar = menuBar();
  bar->installEventFilter(this);
  for (QAction* action : bar->actions()) {
    QMenu* menu = action->menu();
    if (menu == nullptr) continue;
    connect(menu, &QMenu::aboutToShow, this, [this, bar] {
      QWidget* focus = QApplication::focusWidget();
      if (focus != bar && focus != nullptr && focus->window() == this) focusBeforeMenu_ = focus;
    });
    // Moving from one menu to the next closes one and opens the other: the
    // focus comes back only once no menu is open.
    connect(menu, &QMenu::aboutToHide, this, [this] {
      QTimer::singleShot(0, this, [this] { TakeFocusFromIdleMenuBar(); });
    });
  }
}

void TMainForm::TakeFocusFromIdleMenuBar() {
  if (QApplication::activePopupWidget() != nullptr) return;
  QMenuBar* bar = menuBar();
  if (QApplication::focusWidget() != bar && QApplication::focusWidget() != nullptr) return;
  // The menu bar leaves its keyboard navigation as it loses the focus.
  bar->setActiveAction(nullptr);
  QWidget* back = focusBeforeMenu_ != nullptr ? focusBeforeMenu_.data() : this;
  back->setFocus(Qt::PopupFocusReason);
  focusBeforeMenu_ = nullptr;
}

bool TMainForm::MenuBarKeyForView(QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  QMenuBar* bar = menuBar();
  // Navigating the menus (after Alt, or with a menu open) the keys are the
  // menu bar's own; Alt with a letter opens a menu as ever.
  if (bar->activeAction() != nullptr || QApplication::activePopupWidget() != nullptr) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) return false;
  keyPressEvent(key);
  return key->isAccepted();
}

}  // namespace halvex
