#include "manual_pdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QAbstractTextDocumentLayout>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <vector>

namespace halvex {
namespace {

// The text block of an A4 page with 18 mm margins, in the document's
// units (1/96 inch); the page is drawn scaled to the writer's resolution.
// The document is laid out on pages of exactly this size, so a figure at
// the text width is the text's width on paper. The last lines of the
// block carry the page number.
constexpr double kUnitsPerMm = 96.0 / 25.4;
constexpr double kTextWidth = kManualTextWidthMm * kUnitsPerMm;
constexpr double kFooterHeight = kManualFooterMm * kUnitsPerMm;
constexpr double kPageHeight = kManualTextHeightMm * kUnitsPerMm;
// Below a code sample, as much room as below a paragraph of the text.
constexpr double kGapAfterCode = 12.0;

// Every run of text names its typeface: the Markdown reader gives code the
// machine's fixed font and the rest the default one, which differ from
// machine to machine, and with them the pages.
void NameTypefaces(QTextDocument& document) {
  struct Run {
    int start, end;
    bool code;
  };
  std::vector<Run> runs;  // gathered first: a changed format may merge fragments
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const bool codeBlock = block.blockFormat().hasProperty(QTextFormat::BlockCodeFence);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      runs.push_back({fragment.position(), fragment.position() + fragment.length(),
                      codeBlock || fragment.charFormat().fontFixedPitch()});
    }
  }
  for (const Run& run : runs) {
    QTextCharFormat format;
    format.setFontFamilies(QStringList{QString::fromLatin1(run.code ? kManualCodeFamily : kManualTextFamily)});
    format.setFontStyleHint(run.code ? QFont::Monospace : QFont::SansSerif);
    QTextCursor cursor(&document);
    cursor.setPosition(run.start);
    cursor.setPosition(run.end, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(format);
  }
}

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
    // Every figure takes the whole text width: a window picture smaller
    // than that would print with small letters, one larger is scaled down.
    const double width = kTextWidth;
    format.setWidth(width);
    format.setHeight(width * image.height() / image.width());
    QTextCursor cursor(&document);
    cursor.setPosition(fragment.position());
    cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
    cursor.setCharFormat(format);
  }
}

bool IsCode(const QTextBlock& block) {
  return block.isValid() && block.blockFormat().hasProperty(QTextFormat::BlockCodeFence);
}

// The last block of the code sample that starts at First: every line of a
// sample is a block of its own.
QTextBlock LastOfSample(QTextBlock first) {
  while (IsCode(first.next())) first = first.next();
  return first;
}

// Code blocks hold the file examples, whose rows of four 23-character
// numbers must stay on one line: each sample is printed at the largest
// size up to the body text's at which its longest line fits the text
// width, so the short samples read as well as the text and the wide ones
// shrink only as far as they must, all of a sample's lines alike.
double CodeSize(const QTextBlock& first, const QTextBlock& last) {
  constexpr double kLargest = 9.5;
  constexpr double kSmallest = 6.0;
  QFont font = first.charFormat().font();
  const double room = kTextWidth - first.blockFormat().leftMargin() - first.blockFormat().rightMargin();
  for (double size = kLargest; size > kSmallest; size -= 0.5) {
    font.setPointSizeF(size);
    const QFontMetricsF metrics(font);
    bool fits = true;
    for (QTextBlock block = first; fits; block = block.next()) {
      fits = metrics.horizontalAdvance(block.text()) <= room;
      if (block == last) break;
    }
    if (fits) return size;
  }
  return kSmallest;
}

void SizeCodeSamples(QTextDocument& document) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (!IsCode(block)) continue;
    const QTextBlock last = LastOfSample(block);
    QTextCursor cursor(block);
    cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontPointSize(CodeSize(block, last));
    cursor.mergeCharFormat(format);
    block = last;
  }
}

// An inline code span is a command or a name the reader types as it
// stands: wrapped inside, it breaks after an option's hyphens ("--" at a
// line's end) where nothing shows that the line goes on. A span that fits
// a line starts a new line instead of breaking.
void KeepInlineCodeWhole(QTextDocument& document) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (IsCode(block)) continue;
    for (bool moved = true; moved;) {
      moved = false;
      document.pageCount();  // lays the document out
      const QTextLayout* layout = block.layout();
      if (layout == nullptr || layout->lineCount() < 2) break;
      for (auto it = block.begin(); !it.atEnd() && !moved; ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid() || !fragment.charFormat().fontFixedPitch()) continue;
        const int start = fragment.position() - block.position();
        const QTextLine first = layout->lineForTextPosition(start);
        const QTextLine last = layout->lineForTextPosition(start + fragment.length() - 1);
        if (!first.isValid() || !last.isValid() || first.lineNumber() == last.lineNumber()) continue;
        // The new line starts with the word the span belongs to ("(" before it).
        const QString text = block.text();
        int wordStart = start;
        while (wordStart > 0 && !text.at(wordStart - 1).isSpace()) --wordStart;
        if (first.textStart() >= wordStart) continue;  // longer than a line: it must break
        QTextCursor cursor(&document);
        cursor.setPosition(block.position() + wordStart);
        cursor.insertText(QString(QChar::LineSeparator));
        moved = true;
      }
    }
  }
}

// A heading right after a code sample would sit on its last line: the
// sample keeps a gap below it, as a paragraph does.
void SpaceAfterCodeSamples(QTextDocument& document) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (!IsCode(block) || IsCode(block.next())) continue;
    QTextCursor cursor(block);
    QTextBlockFormat format = block.blockFormat();
    format.setBottomMargin(std::max(format.bottomMargin(), kGapAfterCode));
    cursor.setBlockFormat(format);
  }
}

// Tables: the header row repeats on every page the table continues on,
// and the columns take the width their words need (Qt's variable
// lengths), so a column of names is no wider than its longest name.
void ShapeTables(QTextDocument& document) {
  QList<QTextTable*> tables;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QTextTable* table = QTextCursor(block).currentTable();
    if (table != nullptr && !tables.contains(table)) tables << table;
  }
  for (QTextTable* table : std::as_const(tables)) {
    QTextTableFormat format = table->format();
    format.setHeaderRowCount(1);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setColumnWidthConstraints(
        QList<QTextLength>(table->columns(), QTextLength(QTextLength::VariableLength, 0)));
    table->setFormat(format);
  }
}

// Qt draws a paragraph whole wherever any of its lines meet the page, and
// one line past each edge of the page: the painter's clip hides those lines
// on paper, but a PDF keeps them in its text, where a reader or a search
// then finds them twice. So a paragraph that would run over a page's end
// starts on the next page instead, and the layout is asked only for lines
// that start on the page. A heading goes along with the block after it and
// a code sample stays whole; a paragraph longer than a page is split into
// two at the page's end, so that no paragraph has lines on two pages.
double LineTop(const QTextBlock& block, int line) {
  return block.layout()->position().y() + block.layout()->lineAt(line).y();
}

// The last block that must share a page with First.
QTextBlock LastOfPart(const QTextBlock& first) {
  if (IsCode(first)) return LastOfSample(first);
  if (first.blockFormat().headingLevel() > 0 && first.next().isValid()) {
    return first.next().blockFormat().headingLevel() > 0 ? LastOfPart(first.next()) : first.next();
  }
  return first;
}

// The page a line starting at Top lies on. Qt places lines in steps of a
// 64th of a unit, so a line at the top of a page may start a little
// before the page's exact top.
double PageOf(double top) { return std::floor((top + 0.5) / kPageHeight); }

bool RunsOverAPageEnd(double top, double bottom) {
  return bottom - top < kPageHeight && PageOf(top) != std::floor((bottom - 0.5) / kPageHeight);
}

bool RunsOverAPageEnd(const QTextBlock& first, const QTextBlock& last) {
  if (first.layout()->lineCount() == 0 || last.layout()->lineCount() == 0) return false;
  const int lastLine = last.layout()->lineCount() - 1;
  return RunsOverAPageEnd(LineTop(first, 0), LineTop(last, lastLine) + last.layout()->lineAt(lastLine).height());
}

// Splits a block whose lines lie on two pages before its first line on the
// later page and returns the second part (invalid when the block lies on
// one page). No gap comes between the parts, so the second starts where
// that line stood, at the top of the page; it goes on as the first would
// have: no indent of a first line, no second bullet of a list.
QTextBlock SplitAtPageEnd(QTextDocument& document, const QTextBlock& block) {
  const QTextLayout* layout = block.layout();
  if (layout == nullptr || layout->lineCount() < 2) return {};
  const double firstPage = PageOf(LineTop(block, 0));
  int line = 1;
  while (line < layout->lineCount() && PageOf(LineTop(block, line)) == firstPage) ++line;
  if (line == layout->lineCount()) return {};
  const int at = block.position() + layout->lineAt(line).textStart();
  QTextBlockFormat ending = block.blockFormat();
  ending.setBottomMargin(0);
  QTextCursor(block).setBlockFormat(ending);
  QTextCursor cursor(&document);
  cursor.setPosition(at);
  cursor.insertBlock();
  QTextBlock rest = cursor.block();
  QTextBlockFormat format = rest.blockFormat();
  if (QTextList* list = rest.textList()) {
    list->remove(rest);
    format.setIndent(format.indent() + list->format().indent());
  }
  format.setTopMargin(0);
  format.setTextIndent(0);
  cursor.setBlockFormat(format);
  return rest;
}

// A table that runs over a page's end may split a row, whose cells Qt then
// draws on both pages: one shorter than a page starts on the next page.
bool BreakBeforeTable(QTextDocument& document, QTextTable& table) {
  const QRectF frame = document.documentLayout()->frameBoundingRect(&table);
  if (!RunsOverAPageEnd(frame.top(), frame.bottom())) return false;
  QTextTableFormat format = table.format();
  format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  table.setFormat(format);
  return true;
}

// Breaks the page before the first part, from Start on, that runs over a
// page's end, and returns the block after that part (invalid when none
// does). The document is laid out anew after every break, so each is found
// where the breaks before it put the text.
QTextBlock BreakBeforeNextPart(QTextDocument& document, QTextBlock start) {
  document.documentLayout()->documentSize();
  for (QTextBlock block = start; block.isValid(); block = block.next()) {
    if (QTextTable* table = QTextCursor(block).currentTable()) {
      const QTextBlock last = table->lastCursorPosition().block();
      if (BreakBeforeTable(document, *table)) return last.next();
      block = last;
      continue;
    }
    const QTextBlock last = LastOfPart(block);
    if (RunsOverAPageEnd(block, last)) {
      QTextBlockFormat format;
      format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      QTextCursor(block).mergeBlockFormat(format);
      return block.next();
    }
    if (IsCode(block)) {
      block = last;  // one block a line: none of them crosses a page end
      continue;
    }
    if (const QTextBlock rest = SplitAtPageEnd(document, block); rest.isValid()) return rest;
  }
  return {};
}

void KeepPartsOnOnePage(QTextDocument& document) {
  for (QTextBlock next = BreakBeforeNextPart(document, document.begin()); next.isValid();
       next = BreakBeforeNextPart(document, next)) {
  }
}

// The laid-out pages, one after the other, each scaled from the
// document's units to the writer's page and numbered at its foot.
void PrintPages(QTextDocument& document, QPaintDevice& device, const std::function<void()>& newPage) {
  QPainter painter(&device);
  const double scale = device.width() / kTextWidth;
  const int pages = document.pageCount();
  QFont footer = document.defaultFont();
  for (int page = 0; page < pages; ++page) {
    if (page > 0) newPage();
    painter.save();
    painter.scale(scale, scale);
    const QRectF clip(0, page * kPageHeight, kTextWidth, kPageHeight);
    painter.translate(0, -clip.top());
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    // A line that starts on the next page's first row is not this page's.
    context.clip = clip.adjusted(0, 0, 0, -0.5);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
    // In the writer's own units, where a point size means points.
    painter.setFont(footer);
    painter.drawText(QRectF(0, kPageHeight * scale, device.width(), kFooterHeight * scale),
                     Qt::AlignRight | Qt::AlignBottom, QString::number(page + 1));
  }
}

}  // namespace

QStringList FigureReferences(const QString& markdown) {
  static const QRegularExpression reference(QStringLiteral(R"(!\[[^\]]*\]\(figures/([a-z_]+)\.png\))"));
  QStringList names;
  for (auto it = reference.globalMatch(markdown); it.hasNext();) names << it.next().captured(1);
  return names;
}

void DrawManualPages(const QString& markdown, const QMap<QString, QImage>& figures, const QDir& figureFolder,
                     QPaintDevice& device, const std::function<void()>& newPage) {
  QTextDocument document;
  QFont font(QString::fromLatin1(kManualTextFamily));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(10.0);
  document.setDefaultFont(font);
  document.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
  NameTypefaces(document);
  // The page's margins are the device's; the text starts at their edge.
  document.setDocumentMargin(0);
  document.setPageSize(QSizeF(kTextWidth, kPageHeight));
  FitImages(document, figures, figureFolder);
  SizeCodeSamples(document);
  SpaceAfterCodeSamples(document);
  ShapeTables(document);
  KeepInlineCodeWhole(document);
  KeepPartsOnOnePage(document);
  PrintPages(document, device, newPage);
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
  QPdfWriter writer(pdfPath);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(kManualMarginMm, kManualMarginMm, kManualMarginMm, kManualMarginMm),
                        QPageLayout::Millimeter);
  writer.setResolution(300);
  writer.setTitle(QStringLiteral("Halvex2D manual"));
  writer.setCreator(QStringLiteral("Halvex2D"));
  DrawManualPages(markdown, figures, QDir(folder.path()), writer, [&writer] { writer.newPage(); });
  QFile written(pdfPath);
  if (!written.open(QIODevice::ReadOnly) || !written.read(5).startsWith("%PDF-")) {
    return QStringLiteral("no PDF was written to ") + pdfPath;
  }
  return {};
}

}  // namespace halvex
