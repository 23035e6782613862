#pragma once
// A read-only preview of an imported model: a stay-on-top window with its
// own model section in preview mode, captioned with the file's name. The
// window deletes itself when closed; it is not tied to the project.

#include <QWidget>

#include <functional>

namespace halvex {

class TTModelSection2d;
struct ImportedModel;

class TImpform : public QWidget {
  Q_OBJECT

 public:
  // StatusText(panel, text): where the section's cursor texts go.
  TImpform(const QString& caption, std::function<void(int, const QString&)> statusText,
           QWidget* parent = nullptr);

  // Shows Part of Model with its scale and caption; Smooth as in the
  // main view. The first part also carries the fixed cells.
  void ShowPart(const ImportedModel& model, int part, bool smooth);

  TTModelSection2d* TModelSection2d1 = nullptr;

 private:
  void TModelSection2d1MouseMove();

  std::function<void(int, const QString&)> statusText_;
};

}  // namespace halvex
