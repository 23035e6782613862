#pragma once
// The "Mesh constructor" dialog: builds the node lists of a new model mesh
// from a first layer thickness that grows by a constant factor, and columns
// either evenly spaced or following the observation stations. The owner
// sets the fields, calls LoadControls, shows the dialog modally and reads
// FXNodes, FZNodes and FApplied afterwards.

#include <QDialog>

#include <cstdint>
#include <functional>

#include "engine/base/arrays.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace halvex {

class TModConstr : public QDialog {
  Q_OBJECT

 public:
  explicit TModConstr(QWidget* parent = nullptr);

  // Fills the controls from the fields.
  void LoadControls();
  // Recomputes the total depth, its colour and the node count shown.
  void UpdateDerived();
  // Enables the controls of the uniform or of the station mode.
  void CheckBox1Click();
  // Builds FXNodes and FZNodes; runs whenever the dialog closes.
  void FormClose();
  // Empty when "Apply" can build the mesh the boxes show, else one sentence
  // per box it cannot take: a start height or factor outside its range, a
  // uniform minimum or maximum that is no number or not below the other.
  // A text left as LoadControls put it is never refused.
  QString Refusals() const;

  // Ratio of a layer's thickness to that of the layer above it.
  double FFactor = 1.1;
  double FFirstThickness = 10.0;
  // Total depth beyond which the depth shown turns red.
  double FMaxDepth = 1000.0;
  std::int32_t FLayerCount = 16;
  // Layer count above which it is shown red.
  std::int32_t FMaxLayers = 32;
  std::int32_t FIntermediate = 0;
  // Number of x nodes in the uniform mode.
  std::int32_t FNodeCount = 100;
  // Station positions, ascending; first and last are the uniform mode's ends.
  arofdoubleM FStations;
  arofdoubleM FXNodes;
  arofdoubleM FZNodes;
  // Set by "Apply"; the owner clears it before showing the dialog.
  bool FApplied = false;
  // The owner's current station list, which the station mode shows and
  // builds on (taken again when the dialog closes); without it, or when it
  // is empty, FStations is used as it stands.
  std::function<arofdoubleM()> StationSource;
  // Where a refusal of "Apply" is said; by default a message box.
  std::function<void(const QString&)> ShowMessage;

  QLineEdit* Edit3 = nullptr;    // start height
  QLineEdit* Edit4 = nullptr;    // maximal depth, display only
  QSpinBox* SpinEdit3 = nullptr; // layers number
  QLineEdit* Edit5 = nullptr;    // incremental factor
  QLineEdit* Edit6 = nullptr;    // horizontal minimum
  QLineEdit* Edit9 = nullptr;    // horizontal maximum
  QSpinBox* SpinEdit5 = nullptr; // nodes number (uniform mode)
  QCheckBox* CheckBox1 = nullptr;  // uniform mode
  QSpinBox* SpinEdit6 = nullptr; // intermediate nodes (station mode)
  QPushButton* abcPicBtn3 = nullptr;  // "Apply"

 public slots:
  void done(int result) override;

 private:
  void BuildControls();
  void ConnectHandlers();
  bool UniformMode() const;
  arofdoubleM StationModeStations() const;
  int ShownNodeCount() const;
  void ShowLayerColor();
  void ShowTotalDepth();
  void Edit3Change();
  void Edit5Change();
  void Edit5Finished();
  void RangeEditChange(QLineEdit* edit);
  void abcPicBtn3Click();

  // LoadControls sets edits whose handlers may call it again.
  bool loading_ = false;
};

// Gives Dialog the presets of a mesh over Stations (depth, layers, first
// thickness, factor) and NodeCount horizontal nodes.
void SetMeshPresets(TModConstr& Dialog, const arofdoubleM& Stations, int NodeCount);

}  // namespace halvex
