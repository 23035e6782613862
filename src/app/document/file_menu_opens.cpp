#include "app/document/file_menu_opens.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace halvex {

namespace {

const QString& Section() {
  static const QString section = QStringLiteral("FileOpen");
  return section;
}

QString ItemName(int slot) { return QStringLiteral("FileOpen%1").arg(slot); }

// A file name may hold "&", which a menu would take for a mnemonic.
QString MenuCaption(const QString& fileName) {
  QString caption = fileName;
  return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

TFileMenuOpens::TFileMenuOpens(const QString& iniPath, QObject* owner)
    : QObject(owner), ini_(iniPath) {}

TFileMenuOpens::~TFileMenuOpens() { RemoveItems(); }

void TFileMenuOpens::RemoveItems() {
  for (const QPointer<QAction>& old : std::as_const(items_)) delete old.data();
  items_.clear();
}

void TFileMenuOpens::CreateMissingKeys(int from, int to) {
  IniFile::KeyValues missing;
  for (int k = from; k <= to; ++k) {
    if (!ini_.KeyExists(Section(), Key(k))) missing.emplace_back(Key(k), QString());
  }
  if (missing.empty()) return;
  // A list that cannot be written stays as it was.
  try {
    ini_.WriteStrings(Section(), missing);
  } catch (const IniWriteError&) {
  }
}

void TFileMenuOpens::SetRegPath(const QString& value) {
  if (value == regPath_) return;
  regPath_ = value;
  CreateMissingKeys(1, numbers_);
  RebuildMenu();
}

void TFileMenuOpens::SetNumbers(int value) {
  if (value == numbers_ || value < 0) return;
  if (value > numbers_) {
    CreateMissingKeys(numbers_ + 1, value);
  } else {
    try {
      for (int k = value + 1; k <= numbers_; ++k) ini_.DeleteKey(Section(), Key(k));
    } catch (const IniWriteError&) {
    }
  }
  numbers_ = value;
  RebuildMenu();
}

void TFileMenuOpens::SetMenus(QMenu* menu) {
  menus_ = menu;
  RebuildMenu();
}

void TFileMenuOpens::SetMenuIndex(int value) {
  menuIndex_ = value;
  RebuildMenu();
}

QStringList TFileMenuOpens::Slots() const {
  QStringList entries;
  for (int k = 1; k <= numbers_; ++k) entries << ini_.ReadString(Section(), Key(k));
  return entries;
}

void TFileMenuOpens::AddFile(const QString& fileName) {
  const QStringList current = Slots();
  if (current.contains(fileName)) return;
  IniFile::KeyValues shifted;
  for (int k = numbers_; k >= 2; --k) shifted.emplace_back(Key(k), current[k - 2]);
  if (numbers_ >= 1) shifted.emplace_back(Key(1), fileName);
  try {
    ini_.WriteStrings(Section(), shifted);
  } catch (const IniWriteError&) {
  }
  RebuildMenu();
}

void TFileMenuOpens::RebuildMenu() {
  if (menus_ == nullptr) return;
  // The items of the last rebuild are held, not looked up by slot number:
  // with a free slot between entries the names and the count disagree.
  RemoveItems();
  const QStringList entries = Slots();
  for (int i = 1; i <= numbers_; ++i) {
    const QString& file = entries[i - 1];
    if (file.isEmpty()) continue;
    const QList<QAction*> present = menus_->actions();
    // Counted in items shown, so a free slot leaves no gap that would push
    // the later entries past the end of the menu.
    const int position = menuIndex_ + static_cast<int>(items_.size());
    if (position > present.size()) continue;
    auto* item = new QAction(MenuCaption(file), menus_);
    item->setObjectName(ItemName(i));
    connect(item, &QAction::triggered, this, [this, file] {
      if (OnAction) OnAction(file);
    });
    menus_->insertAction(position < present.size() ? present[position] : nullptr, item);
    items_.push_back(item);
  }
}

QString CanonicalFileName(const QString& fileName) {
  const QFileInfo file(fileName);
  const QString canonical = file.canonicalFilePath();
  return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}

}  // namespace halvex
