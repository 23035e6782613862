#pragma once
// "Picture settings": the scale, resolution and font options of the model
// picture. One dialog lives for the whole run; its values are read when a
// picture is made and are not kept between runs.

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace halvex {

class TChart;
class TChartFont;

// The numbers of the dialog as read at the moment a picture is made.
struct PictureScales {
  double vertical = 20.0;    // metres of depth per centimetre of picture
  double horizontal = 50.0;  // metres of distance per centimetre
  double resolution = 100.0; // dots per inch
};

// Why these scales give no sensible picture, empty when they are sound.
QString CheckPictureScales(const PictureScales& scales);
// Why a picture of Width x Height pixels is refused, empty when it is not.
QString CheckPictureSize(double width, double height);

class Tprntset : public QDialog {
  Q_OBJECT

 public:
  // The largest resolution and picture side accepted: beyond them the
  // bitmap would not fit in memory or its fields would overflow.
  static constexpr double kMaxResolution = 10000.0;
  static constexpr double kMaxPictureSide = 20000.0;
  static constexpr double kMaxPicturePixels = 100.0e6;

  explicit Tprntset(QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;  // vertical scale
  QLineEdit* Edit2 = nullptr;  // horizontal scale
  QLineEdit* Edit3 = nullptr;  // print resolution
  QSpinBox* SpinEdit1 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  // Where a refused value is explained; by default a message box.
  std::function<void(const QString& text)> ShowMessage;

  // The three numbers as typed, blanks around them not counted; NoValue for
  // a text that is no number.
  PictureScales Scales() const;
  // Empty when the three boxes hold numbers a picture can be made with,
  // else one sentence per box that does not, naming it and its range.
  QString Refusals() const;
  // Closes the dialog unless "Automatic" is off and the values are refused.
  void BitBtn1Click();

  // The model picture of Section, with ColorBarFont (may be null) enlarged
  // with the other fonts, saved as FileName's ".bmp". Empty on success,
  // else the reason; every font keeps its size.
  QString SavePicture(const QString& FileName, TChart& Section, TChartFont* ColorBarFont);
  // Writes Resolution (dots per inch) into the pixels-per-metre fields of a
  // bitmap file with a 40-byte information header; other files stay as
  // they are. False when the file could not be read or written.
  static bool SetBitmapResolution(const QString& FileName, double Resolution);
};

// The window's one dialog, made on first use as a child of Form.
Tprntset& PictureSettings(QWidget& form);

}  // namespace halvex
