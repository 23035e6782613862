#include "manual_pdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace halvex {
namespace {

// The width of the text on an A4 page with 18 mm margins, in the
// document's units (1/96 inch), which QTextDocument::print scales to the
// writer's resolution.
constexpr double kTextWidth = (210.0 - 2 * 18.0) / 25.4 * 96.0;

// Images keep their aspect and fit the text width. They are named by
// their files in Folder: printing lays out a copy of the document, which
// takes no resources along but loads files.
void FitImages(QTextDocument& document, const QMap<QString, QImage>& figures, const QDir& folder) {
  std::vector<std::pair<QTextFragment, QTextImageFormat>> images;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.isValid() && fragment.charFormat().isImageFormat()) {
        images.emplace_back(fragment, fragment.charFormat().toImageFormat());
      }
    }
  }
  for (auto& [fragment, format] : images) {
    const QString name = QFileInfo(format.name()).completeBaseName();
    const QImage image = figures.value(name);
    if (image.isNull()) continue;
    format.setName(QUrl::fromLocalFile(folder.filePath(name + QStringLiteral(".png"))).toString());
    const double width = std::min<double>(image.width(), kTextWidth);
    format.setWidth(width);
    format.setHeight(width * image.height() / image.width());
    QTextCursor cursor(&document);
    cursor.setPosition(fragment.position());
    cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
    cursor.setCharFormat(format);
  }
}

// Code blocks hold the file examples, whose rows of four 23-character
// numbers must fit the text width on one line.
void ShrinkCodeBlocks(QTextDocument& document) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (!block.blockFormat().hasProperty(QTextFormat::BlockCodeFence)) continue;
    QTextCursor cursor(block);
    cursor.select(QTextCursor::BlockUnderCursor);
    QTextCharFormat small;
    small.setFontPointSize(7.0);
    cursor.mergeCharFormat(small);
  }
}

}  // namespace

QStringList FigureReferences(const QString& markdown) {
  static const QRegularExpression reference(QStringLiteral(R"(!\[[^\]]*\]\(figures/([a-z_]+)\.png\))"));
  QStringList names;
  for (auto it = reference.globalMatch(markdown); it.hasNext();) names << it.next().captured(1);
  return names;
}

QString WriteManualPdf(const QString& markdown, const QMap<QString, QImage>& figures,
                       const QString& pdfPath) {
  for (const QString& name : FigureReferences(markdown)) {
    if (!figures.contains(name)) return QStringLiteral("the manual names a figure that is not drawn: ") + name;
  }
  QTemporaryDir folder;
  for (auto it = figures.begin(); it != figures.end(); ++it) {
    if (!it.value().save(QDir(folder.path()).filePath(it.key() + QStringLiteral(".png")))) {
      return QStringLiteral("cannot write the figure ") + it.key();
    }
  }
  QTextDocument document;
  QFont font = document.defaultFont();
  font.setPointSizeF(10.0);
  document.setDefaultFont(font);
  document.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
  FitImages(document, figures, QDir(folder.path()));
  ShrinkCodeBlocks(document);

  QPdfWriter writer(pdfPath);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
  writer.setResolution(300);
  writer.setTitle(QStringLiteral("Halvex2D manual"));
  writer.setCreator(QStringLiteral("Halvex2D"));
  document.print(&writer);
  QFile written(pdfPath);
  if (!written.open(QIODevice::ReadOnly) || !written.read(5).startsWith("%PDF-")) {
    return QStringLiteral("no PDF was written to ") + pdfPath;
  }
  return {};
}

}  // namespace halvex
