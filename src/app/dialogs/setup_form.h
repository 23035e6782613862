#pragma once
// "Program setup": the inversion settings of the project (method, focusing,
// stop criteria, topo coefficient, row groups of the inversion mesh, value
// bounds and smoothness ratio). One dialog lives for the whole run; the
// window fills it with LoadFromMain before each showing. Apply writes the
// controls back, or refuses, naming each box whose typed text is not a
// number in its range, and stays open. The method, the topo coefficient
// and the row groups take effect at once, so the section shows them while
// the dialog is open; Cancel (or the close box, or Escape) puts them back
// as they were when the dialog was filled.

#include <QDialog>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "app/project/project.h"
#include "views/controls/input_query.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace halvex {

class TTModelSection2d;

// What the dialog needs of the window around it.
struct SetupFormHost {
  // Draws the inversion blocks of the current row groups on the section.
  std::function<void()> ShowInversionBlocks;
  std::function<void()> RefreshModelView;
  // The section's mouse follows the inversion method.
  std::function<void()> SetSectionMouseHandlers;
  // The window's input box as it stands when a box is asked.
  std::function<InputQuery()> InputBox;
  // Tells the user why an entry was not taken.
  std::function<void(const QString&)> Message;
};

// The misfit targets "RMS error" takes. The misfit is the mean of the
// squared weighted residuals, so the noise of a gravity survey (0.005 ..
// 0.03 mGal) needs targets of 2.5e-5 .. 1e-3 mGal squared.
inline constexpr double kMinRmsTarget = 1e-8;
inline constexpr double kMaxRmsTarget = 10.0;

// The small ellipse beside "Smoothness ratio": as wide as it is long for a
// ratio of 1, flatter for larger ratios.
class RatioEllipse : public QWidget {
 public:
  explicit RatioEllipse(QWidget* parent = nullptr);
  void SetEllipseSize(QSize size);
  QSize EllipseSize() const { return size_; }
  QSize sizeHint() const override { return {24, 24}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSize size_{20, 20};
};

class TSetupForm : public QDialog {
  Q_OBJECT

 public:
  TSetupForm(Project& project, TTModelSection2d& view, SetupFormHost host,
             QWidget* parent = nullptr);

  void LoadFromMain();
  // Takes every number box whose text is a number in its range (or still
  // shows what the project holds); the others leave their fields as they are.
  void ApplyToMain();
  void done(int result) override;
  // Shows the dialog through Runner (modal), with the section prepared for
  // the block preview before and restored after.
  void ShowModal(const std::function<void(QDialog&)>& runner);
  void FormShow();
  void FormClose();

  void InitInversionMesh();
  void FillMeshGrid();

  // Handlers, public so a test can act as the user.
  void abcPicBtn1Click();   // "Apply"
  void abcPicBtn2Click();   // "Cancel"
  void CheckBox1Click();
  void CheckBox2Click();
  void CheckBox3Click();
  void CheckBox15Click();
  void ComboBox4Change();
  void ComboBox10Change();
  void Edit6Change();
  // A value typed into a grid cell (Row and Column of the grid), taken when
  // the cell's editor commits; the grid is refilled.
  void AdvStringGrid1CellValidate(int row, int column, int value);
  // A click on the arrows of a cell's spin editor: taken at once, the grid
  // texts follow in place and the editor stays open; returns the value the
  // cell holds now, which the editor shows.
  int AdvStringGrid1SpinClick(int row, int column, int value);
  // The right button on a grid cell: the "Set widths" or "Set heights" box.
  void AdvStringGrid1MouseDown(int row, int column);

  // Page "Inversion"
  QComboBox* ComboBox1 = nullptr;    // smoothing factor
  QComboBox* ComboBox10 = nullptr;   // inversion method
  QCheckBox* CheckBox4 = nullptr;    // use reference model
  QCheckBox* CheckBox3 = nullptr;    // extended model edges
  // Page "Focusing parameters"
  QGroupBox* GroupBox1 = nullptr;
  QLineEdit* Edit1 = nullptr;        // threshold
  QLineEdit* Edit2 = nullptr;        // sharpness
  QComboBox* ComboBox9 = nullptr;    // filter
  // Page "Stop criteria"
  QCheckBox* CheckBox1 = nullptr;    // iterations
  QSpinBox* SpinEdit1 = nullptr;
  QCheckBox* CheckBox2 = nullptr;    // RMS error
  QComboBox* ComboBox2 = nullptr;
  QLabel* RmsUnitLabel = nullptr;    // the square of the field's unit
  // Page "Options"
  QLineEdit* Edit6 = nullptr;        // topo coefficient
  QCheckBox* CheckBox15 = nullptr;   // cell summarization
  QTableWidget* AdvStringGrid1 = nullptr;
  // Page "Model"
  QComboBox* ComboBox5 = nullptr;    // min susceptibility
  QComboBox* ComboBox6 = nullptr;    // max susceptibility
  QComboBox* ComboBox4 = nullptr;    // smoothness ratio
  RatioEllipse* Shape1 = nullptr;
  QComboBox* ComboBox7 = nullptr;    // min density
  QComboBox* ComboBox8 = nullptr;    // max density

  QPushButton* abcPicBtn1 = nullptr;
  QPushButton* abcPicBtn2 = nullptr;

 private:
  QWidget* BuildInversionPage();
  QWidget* BuildFocusingPage();
  QWidget* BuildStopPage();
  QWidget* BuildOptionsPage();
  QWidget* BuildModelPage();
  void ConnectHandlers();
  void SwitchSectionLinesOff();
  void RestoreSectionLines();
  // Asks Caption with Default until the text is an integer in Min .. Max;
  // nothing on Cancel.
  std::optional<int> AskInteger(const QString& caption, const QString& fallback, int min, int max);
  // The width or id rule of a grid cell; false for a column of neither.
  bool ApplyGroupCell(int row, int column, int value);
  void ShowGroupTexts();
  // A number box, the field it edits and the numbers it takes.
  struct NumberBox {
    QWidget* box;
    QString name;
    double min;
    double max;
    QString range;
    // Said after the range in a refusal: the unit and what it means.
    QString more;
    double* field;
  };
  std::vector<NumberBox> NumberBoxes();
  // The number Box takes: its field's own value while the box still shows
  // it, else the typed number in range; none for any other text.
  std::optional<double> TypedNumber(const NumberBox& box) const;
  // False, with every refused box named and the first one focused, when a
  // box holds a text that is not a number in its range.
  bool TypedNumbersTaken();
  // The settings the dialog changes while open, as they were when it was
  // filled, and putting them back.
  struct LiveSettings {
    TInversionStyle InversionStyle{};
    double ReliefStretch = 1.0;
    Points RowGroups;
    bool GeometryChanged = false;
  };
  void RestoreLiveSettings();

  Project& project_;
  TTModelSection2d& view_;
  SetupFormHost host_;
  // The section's mesh lines and object borders as they were when the
  // dialog opened; the block preview draws without them.
  bool savedShowMesh_ = true;
  bool savedShowObjectBorders_ = true;
  LiveSettings opened_;
};

}  // namespace halvex
