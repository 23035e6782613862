#pragma once
// The manual's Markdown laid out on A4 pages and written as a PDF with
// Qt's own document and PDF classes.

#include <QDir>
#include <QImage>
#include <QMap>
#include <QPaintDevice>
#include <QString>

#include <functional>

namespace halvex {

// An A4 page with 18 mm margins: the text block, and below it the strip
// that holds the page number.
inline constexpr double kManualMarginMm = 18.0;
inline constexpr double kManualFooterMm = 8.0;
inline constexpr double kManualTextWidthMm = 210.0 - 2 * kManualMarginMm;
inline constexpr double kManualTextHeightMm = 297.0 - 2 * kManualMarginMm - kManualFooterMm;

// The typefaces of the manual, named so that its pages are the same on
// every machine: they come with fonts-dejavu-core, which the build
// installs. The text is set in the first, code and commands in the second.
inline constexpr const char* kManualTextFamily = "DejaVu Sans";
inline constexpr const char* kManualCodeFamily = "DejaVu Sans Mono";

// Markdown holds image references "figures/NAME.png"; Figures gives the
// picture of each NAME. A picture wider than the text is scaled down to
// its width. Returns an empty text on success, else the reason.
QString WriteManualPdf(const QString& markdown, const QMap<QString, QImage>& figures,
                       const QString& pdfPath);

// Lays Markdown out on pages of the text block's shape and draws them one
// after the other on Device, whose width is the text block's (NewPage
// between two pages), each page's number in the strip below its text.
// Figures are read from FigureFolder, as NAME.png.
void DrawManualPages(const QString& markdown, const QMap<QString, QImage>& figures, const QDir& figureFolder,
                     QPaintDevice& device, const std::function<void()>& newPage);

// The figure names that Markdown refers to.
QStringList FigureReferences(const QString& markdown);

}  // namespace halvex
