#pragma once
// The manual's Markdown laid out on A4 pages and written as a PDF with
// Qt's own document and PDF classes.

#include <QImage>
#include <QMap>
#include <QString>

namespace halvex {

// Markdown holds image references "figures/NAME.png"; Figures gives the
// picture of each NAME. A picture wider than the text is scaled down to
// its width. Returns an empty text on success, else the reason.
QString WriteManualPdf(const QString& markdown, const QMap<QString, QImage>& figures,
                       const QString& pdfPath);

// The figure names that Markdown refers to.
QStringList FigureReferences(const QString& markdown);

}  // namespace halvex
