// A table on paper: A4 landscape, a title and lines of heading above it, a row per record, the
// day of printing and "n / N" at the foot of every page, notes under the last row. Rows marked
// red print red. A text too long for its column wraps onto more lines of the same type, so
// nothing is cut and nothing is set small. Every character drawn is in the PDF's text, 𠮷
// too. The month's summary and the leave ledger's list print through it.
#pragma once

#include "print/CardPrinter.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>

class PdfGlyphNotes;
class QPainter;

struct PrintTable {
    QString documentTitle; // the PDF's title
    QString title;         // the first line, in large type
    QStringList headingLines; // under the title, in small type, wrapped to the page
    QStringList columns;
    // Each column's width but the last, in tenths of a millimetre; the last takes the rest of
    // the page's width.
    QList<qreal> widths;
    QList<bool> numeric; // per column: its texts are numbers, set from the right
    struct Row {
        QStringList cells;
        bool red = false;
    };
    QList<Row> rows;
    QStringList notes; // under the table, after its last row
};

class TablePages : public PrintPages {
  public:
    TablePages(PrintTable table, QDateTime printedAt);

    int PageCount() const override { return int(pages_.size()); }
    QPageLayout::Orientation Orientation() const override { return QPageLayout::Landscape; }
    bool Paint(QPagedPaintDevice& device, int from = 1, int to = 0,
               PdfGlyphText* glyphText = nullptr) const override;
    // The pages as a PDF document, A4 landscape.
    QByteArray Pdf() const;

    // What the pages show: the title and the heading's lines.
    const QStringList& HeadingLines() const { return heading_; }

  private:
    struct Row {
        QList<QStringList> cells; // per column, its lines
        bool flagged = false;
        qreal height = 0;
    };
    void PaintPage(QPainter& p, int page, PdfGlyphNotes& text) const;
    QList<qreal> Widths() const;
    bool Numeric(int column) const;

    QString documentTitle_;
    QStringList heading_;
    QList<qreal> widths_;
    QList<bool> numeric_;
    QDateTime printedAt_;
    QList<Row> rows_;
    QStringList notes_;
    QList<std::pair<qsizetype, qsizetype>> pages_; // rows [first, last) of each page
};
