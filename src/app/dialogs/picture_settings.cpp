/*
 * Checks, saves and prints the model picture at a chosen scale. Tprntset holds the three numbers
 * and the font step; Scales reads them, and Refusals and CheckPictureScales test them. SavePicture
 * either renders the view at its shown size ("Automatic") or enlarges the fonts, derives a pixel
 * size from the scales, resizes the view for one render and puts everything back.
 * SetBitmapResolution then writes the dots per inch into the saved file. PictureSettings keeps one
 * dialog per window by finding it by object name.
 */
#include "app/dialogs/picture_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QStringList>
#include <QtEndian>

#include <cmath>
#include <limits>
#include <vector>

#include "app/files/bitmap_file.h"
#include "app/files/text_file.h"
#include "chart/chart.h"
#include "chart/chart_axis.h"
#include "chart/series/chart_series.h"
#include "chart/editors/limit_held_spin_box.h"
#include "engine/base/no_value.h"
#include "engine/text/number_text.h"
#include "views/controls/typed_number.h"

namespace halvex {
namespace {

// NoValue is how Scales marks a text that is no number, so it must fail here even where it would
// compare above 0.
bool IsPositiveNumber(double value) {
  return std::isfinite(value) && !IsNoValue(value) && value > 0.0;
}

// Every font the picture enlarges, with its size before.
class FontEnlargement {
 public:
  // Every font is stepped by Points and never goes below 1: an 8-point font with -10 becomes 1 and
  // is put back to 8 later.
  FontEnlargement(TChart& chart, TChartFont* colorBarFont, int points) {
    for (TChartAxis* axis : {&chart.LeftAxis(), &chart.TopAxis(), &chart.BottomAxis(), &chart.RightAxis()}) {
      fonts_.push_back(&axis->LabelsFont);
      fonts_.push_back(&axis->Title.Font);
    }
    fonts_.push_back(&chart.Title.Font);
    fonts_.push_back(&chart.Legend.Font);
    for (int k = 0; k < chart.SeriesCount(); ++k) fonts_.push_back(&chart.Series(k)->Marks.Font);
    // ColorBarFont may be null, and then only the chart's own fonts change.
    if (colorBarFont) fonts_.push_back(colorBarFont);
    for (TChartFont* font : fonts_) {
      sizes_.push_back(font->Size());
      font->SetSize(std::max(1, font->Size() + points));
    }
  }
  // The sizes come back when this object leaves scope, so the caller's fonts are restored on every
  // path out of SavePicture's block, failed checks included.
  ~FontEnlargement() {
    for (std::size_t k = 0; k < fonts_.size(); ++k) fonts_[k]->SetSize(sizes_[k]);
  }
  FontEnlargement(const FontEnlargement&) = delete;
  FontEnlargement& operator=(const FontEnlargement&) = delete;

 private:
  std::vector<TChartFont*> fonts_;
  std::vector<int> sizes_;
};

// The axis length in pixels between its inner minimum and maximum; subtracting it from the widget
// size leaves the margins, titles and labels.
double AxisPixelLength(const TChartAxis& axis) {
  return std::abs(axis.CalcPosValueF(axis.IMaximum) - axis.CalcPosValueF(axis.IMinimum));
}

}  // namespace

Tprntset& PictureSettings(QWidget& form) {
  // The constructor names every dialog "prntset", so later calls find the first one instead of
  // making another.
  if (auto* dialog = form.findChild<Tprntset*>(QStringLiteral("prntset"), Qt::FindDirectChildrenOnly)) {
    return *dialog;
  }
  // Owned by Form through the Qt parent, so it lives as long as the window.
  return *new Tprntset(&form);
}

QString CheckPictureScales(const PictureScales& scales) {
  // These are the scale checks SavePicture repeats, because it may run without the dialog's OK
  // having checked anything.
  if (!IsPositiveNumber(scales.vertical) || !IsPositiveNumber(scales.horizontal)) {
    return QStringLiteral("The scales must be numbers greater than 0.");
  }
  if (!IsPositiveNumber(scales.resolution) || scales.resolution > Tprntset::kMaxResolution) {
    return QStringLiteral("The print resolution must be a number from above 0 to %1.")
        .arg(Tprntset::kMaxResolution);
  }
  return {};
}

QString CheckPictureSize(double width, double height) {
  // Rounded first, as SavePicture sizes the view. A NaN fails every comparison and so is refused
  // by the negated test. Example: 20000 x 6000 is 120e6 pixels, above kMaxPicturePixels, and is
  // refused.
  const double w = std::nearbyint(width), h = std::nearbyint(height);
  if (!(w >= 1.0 && h >= 1.0 && w <= Tprntset::kMaxPictureSide && h <= Tprntset::kMaxPictureSide &&
        w * h <= Tprntset::kMaxPicturePixels)) {
    return QStringLiteral("A picture of %1 x %2 pixels cannot be made: choose larger scales or a "
                          "smaller resolution.")
        .arg(w, 0, 'f', 0)
        .arg(h, 0, 'f', 0);
  }
  return {};
}

Tprntset::Tprntset(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("prntset"));
  setWindowTitle(QStringLiteral("Picture settings"));
  auto* grid = new QGridLayout(this);
  auto addEdit = [&](int row, const QString& caption, const QString& value) {
    grid->addWidget(new QLabel(caption, this), row, 0);
    auto* edit = new QLineEdit(value, this);
    grid->addWidget(edit, row, 1);
    return edit;
  };
  Edit1 = addEdit(0, QStringLiteral("Vertical scale           1:"), QStringLiteral("20"));
  Edit2 = addEdit(1, QStringLiteral("Horizontal scale       1:"), QStringLiteral("50"));
  Edit3 = addEdit(2, QStringLiteral("Print resolution"), QStringLiteral("100"));
  grid->addWidget(new QLabel(QStringLiteral("Font size                  +"), this), 3, 0);
  SpinEdit1 = new BoundedSpinBox(this);
  // Wide enough to be no limit in practice; a font never shrinks below 1.
  SpinEdit1->setRange(-1000, 1000);
  grid->addWidget(SpinEdit1, 3, 1);
  CheckBox1 = new QCheckBox(QStringLiteral("Automatic"), this);
  CheckBox1->setChecked(true);
  grid->addWidget(CheckBox1, 4, 0, 1, 2);
  BitBtn1 = new QPushButton(QStringLiteral("Ok"), this);
  BitBtn1->setDefault(true);
  grid->addWidget(BitBtn1, 5, 1, Qt::AlignRight);
  connect(BitBtn1, &QPushButton::clicked, this, &Tprntset::BitBtn1Click);
  ShowMessage = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
}

PictureScales Tprntset::Scales() const {
  // A text that is no number becomes NoValue, which IsPositiveNumber then refuses.
  auto read = [](const QLineEdit* edit) { return TypedNumber(edit->text()).value_or(NoValue); };
  return {read(Edit1), read(Edit2), read(Edit3)};
}

QString Tprntset::Refusals() const {
  const PictureScales scales = Scales();
  const QString aboveZero = QStringLiteral("a number greater than 0");
  QStringList refusals;
  if (!IsPositiveNumber(scales.vertical)) {
    refusals << NotTaken(QStringLiteral("Vertical scale"), Edit1->text(), aboveZero);
  }
  if (!IsPositiveNumber(scales.horizontal)) {
    refusals << NotTaken(QStringLiteral("Horizontal scale"), Edit2->text(), aboveZero);
  }
  // The resolution also has an upper bound, kMaxResolution, named in its sentence.
  if (!IsPositiveNumber(scales.resolution) || scales.resolution > kMaxResolution) {
    refusals << NotTaken(QStringLiteral("Print resolution"), Edit3->text(),
                         aboveZero + QStringLiteral(", up to ") + QString::number(kMaxResolution));
  }
  return refusals.join(QLatin1Char('\n'));
}

void Tprntset::BitBtn1Click() {
  // With "Automatic" on the picture takes the view's shown size, so the scale boxes are not read
  // and are not checked.
  if (!CheckBox1->isChecked()) {
    const QString refused = Refusals();
    if (!refused.isEmpty()) {
      ShowMessage(refused);
      return;
    }
  }
  accept();
}

QString Tprntset::SavePicture(const QString& FileName, TChart& Section, TChartFont* ColorBarFont) {
  const QString fileName = ChangeFileExt(FileName, QStringLiteral(".bmp"));
  const QSize shown = Section.size();
  // Automatic: the view as it is shown, without scales or font changes.
  if (CheckBox1->isChecked()) return SaveBitmapFile(Section.RenderImage(shown), fileName);

  const PictureScales scales = Scales();
  if (QString refused = CheckPictureScales(scales); !refused.isEmpty()) return refused;
  QString result;
  {
    // The fonts stay enlarged only inside this block; the layout below is measured with them.
    FontEnlargement fonts(Section, ColorBarFont, SpinEdit1->value());
    // Lays the axes out with the new fonts at the size shown.
    Section.RenderImage(shown);
    const double pixelsPerCm = scales.resolution / 2.54;
    const TChartAxis& bottom = Section.BottomAxis();
    const TChartAxis& left = Section.LeftAxis();
    // Width is the bottom axis span divided by metres per centimetre, times pixels per centimetre,
    // plus the margins. Example: a 500 m span at 1:50 gives 10 cm; at 100 dpi (39.37 px/cm) that
    // is 393.7 px; with an 800-px view and a 700-px axis it adds 100, giving 494 after rounding.
    const double width = (bottom.IMaximum - bottom.IMinimum) / scales.horizontal * pixelsPerCm +
                         (shown.width() - AxisPixelLength(bottom));
    const double height = (left.IMaximum - left.IMinimum) / scales.vertical * pixelsPerCm +
                          (shown.height() - AxisPixelLength(left));
    result = CheckPictureSize(width, height);
    if (result.isEmpty()) {
      QApplication::processEvents();
      const QSize size(static_cast<int>(std::nearbyint(width)), static_cast<int>(std::nearbyint(height)));
      // The view lays itself out at the picture's size, so its model
      // bitmap and colour bar follow, then draws the picture.
      Section.resize(size);
      QResizeEvent resized(size, shown);
      QCoreApplication::sendEvent(&Section, &resized);
      // As in the layout step above, the first render at the new size lays the axes out and the
      // second is the image saved.
      Section.RenderImage(size);
      result = SaveBitmapFile(Section.RenderImage(size), fileName);
      // The view goes back to its shown size whatever the save returned.
      Section.resize(shown);
      QResizeEvent back(shown, size);
      QCoreApplication::sendEvent(&Section, &back);
      // The resolution is written only into a file that was saved.
      if (result.isEmpty() && !SetBitmapResolution(fileName, scales.resolution)) {
        result = QStringLiteral("Cannot write the resolution into %1").arg(fileName);
      }
    }
  }
  // Lays the view out again with its own fonts.
  Section.RenderImage(shown);
  Section.update();
  return result;
}

bool Tprntset::SetBitmapResolution(const QString& FileName, double Resolution) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadWrite)) return false;
  const QByteArray head = file.read(18);
  if (head.size() < 18) return false;
  // Other information header versions keep their fields.
  if (qFromLittleEndian<quint32>(head.constData() + 14) != 40) return true;
  // Dots per inch times 39.37007874 inches per metre: 100 dpi gives 3937.
  const double perMetre = std::nearbyint(Resolution * 39.37007874);
  if (!(perMetre >= 0.0 && perMetre <= std::numeric_limits<qint32>::max())) return false;
  char fields[8];
  qToLittleEndian<qint32>(static_cast<qint32>(perMetre), fields);
  qToLittleEndian<qint32>(static_cast<qint32>(perMetre), fields + 4);
  // Both the horizontal and the vertical field get the same value, eight bytes from offset 38.
  return file.seek(38) && file.write(fields, 8) == 8 && file.flush();
}

}  // namespace halvex
