#pragma once
// "Save selection", "Load selection", "Extract 1d log" and "Load 1d log":
// cell values of the active field mode moved between the model and text
// files.

#include <QString>
#include <QStringList>

namespace halvex {

class TMainForm;

void Saveselection1Click(TMainForm& form);
void Loadselection1Click(TMainForm& form);
void Extract1dlog1Click(TMainForm& form);
void Load1dlog1Click(TMainForm& form);

// Asks for the position of the column and writes its log to FileName;
// false (and a message) when no column lies there or the file could not
// be written.
bool Write1DLog(TMainForm& form, const QString& FileName);
// Loads the logs of Files into a range of columns, asking in one dialog
// how the limits are set, where the range starts and ends and whether the
// logs replace the cells; Cancel loads nothing. One undo step.
void Load1DLogs(TMainForm& form, const QStringList& Files);

}  // namespace halvex
