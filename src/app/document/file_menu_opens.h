#pragma once
// The recent project files of the File menu: kept in the section
// "FileOpen" of the initialisation file (keys "1" .. Numbers, "1" the most
// recent, an empty value a free slot) and shown as items of a submenu,
// rebuilt after every change. Choosing an item runs OnAction with its file.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

#include "chartext/ini_file.h"

class QAction;
class QMenu;

namespace halvex {

class TFileMenuOpens : public QObject {
  Q_OBJECT

 public:
  // IniPath: the initialisation file that holds the list.
  explicit TFileMenuOpens(const QString& iniPath, QObject* owner = nullptr);
  // The items go with the component that made them.
  ~TFileMenuOpens() override;

  std::function<void(const QString& fileName)> OnAction;

  // Stored with the component only; the list does not depend on it.
  const QString& RegPath() const { return regPath_; }
  void SetRegPath(const QString& value);
  // The number of slots; a change creates or deletes keys to match.
  int Numbers() const { return numbers_; }
  void SetNumbers(int value);
  void SetMenus(QMenu* menu);
  void SetMenuIndex(int value);

  // Puts FileName at the top; a name already listed (exact text) changes
  // nothing. The last entry falls off a full list.
  void AddFile(const QString& fileName);
  void RebuildMenu();

  // The value of every slot in order, free slots as empty texts.
  QStringList Slots() const;

 private:
  static QString Key(int slot) { return QString::number(slot); }
  void RemoveItems();
  // Creates the missing keys up to Numbers with empty values.
  void CreateMissingKeys(int from, int to);

  IniFile ini_;
  QString regPath_;
  int numbers_ = 4;
  QMenu* menus_ = nullptr;
  int menuIndex_ = 0;
  QList<QPointer<QAction>> items_;
};

// The name under which an opened file is listed: absolute and canonical
// (links and "." / ".." resolved), so that it opens from any working folder;
// the absolute name when the file cannot be found.
QString CanonicalFileName(const QString& fileName);

}  // namespace halvex
