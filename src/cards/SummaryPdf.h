// The month's summary on paper: one table on A4 landscape, a row per employee in board order,
// the month and the rules it was counted by above it, the day of printing and "n / N" at the
// foot of every page. Rows with a flag of the 36 agreement, or figures computed without all
// they need, print red. Every character drawn is in the PDF's text, 𠮷 too. A text too long for its
// column wraps onto more lines of the same type, so nothing is cut and nothing is set small.
#pragma once

#include "cards/CardPrinter.h"
#include "cards/MonthSummary.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>

class PdfGlyphNotes;
class QPainter;

class SummaryPages : public PrintPages {
  public:
    SummaryPages(const MonthSummary& summary, const WorkRules& rules, QDateTime printedAt);

    int PageCount() const override { return int(pages_.size()); }
    QPageLayout::Orientation Orientation() const override { return QPageLayout::Landscape; }
    bool Paint(QPagedPaintDevice& device, int from = 1, int to = 0,
               PdfGlyphText* glyphText = nullptr) const override;
    // The pages as a PDF document, A4 landscape.
    QByteArray Pdf() const;

    // What the pages show: the heading's lines, and each row's cells as wrapped lines.
    const QStringList& HeadingLines() const { return heading_; }

  private:
    struct Row {
        QList<QStringList> cells; // per column, its lines
        bool flagged = false;
        qreal height = 0;
    };
    void PaintPage(QPainter& p, int page, PdfGlyphNotes& text) const;

    QStringList heading_;
    QDateTime printedAt_;
    QList<Row> rows_;
    QStringList notes_;
    QList<std::pair<qsizetype, qsizetype>> pages_; // rows [first, last) of each page
};
