// Printable time cards: one A4 page per card and month, drawn from the card grid's texts so
// that the paper always agrees with the card window. The pages are gathered and laid out
// first (every page carries "n / N"; notes too long for one page continue on another) and
// then drawn on a PDF writer or a printer by the same code. The PDF is made in memory and the
// file written whole, so a failed write leaves any earlier file as it was.
#pragma once

#include "base/FileIO.h"
#include "cards/CardGrid.h"
#include "cards/CardSeams.h"
#include "print/CardPrinter.h"
#include "cards/CardWork.h"
#include "print/PdfUnicode.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPdfWriter;


// The paper of the card PDF: A4 portrait, no margins of the writer's own (the page keeps
// its own), at the resolution the page is drawn in.
void SetUpCardPdfWriter(QPdfWriter& writer);

// The grid rows (first, last) of a month of the card.
std::pair<int, int> CardPdfRows(const RecorderState& s, CardPdfMonth month);

// The mark of a grid cell (column, row), when the page should show a window's pending
// corrections in their colours; none: every cell as stored.
using CardMarkOf = std::function<CardMark(int column, int row)>;

struct CardSheetLayout; // where everything of a sheet goes (CardPdf.cpp)
class CardTextShaper;   // the texts shaped once for layout and drawing (CardPdf.cpp)

// What one card's month shows, taken from the state when it is added.
struct CardSheet {
    QString displayName, legalName, memo;
    QString monthText;
    QString holidayChar;
    CardGrid grid;           // what the page shows
    int first = 1, last = 0; // the grid rows of the month
    MonthWork work;          // the figures of the card as stored
    CardMarkOf markOf;
    // The stored text of every cell (column, row) with a pending correction: the page
    // prints it struck through beside the correction.
    QHash<std::pair<int, int>, QString> pending;
    std::shared_ptr<const CardSheetLayout> layout;
    int pageCount = 1; // the card's page, and a page for each part of notes that did not fit
};

class CardPages : public PrintPages {
  public:
    // printedAt: the moment of printing: the date in the footer (印刷日), and the moment a
    // clock-in with nothing after it is still open at (for 24 hours: not yet 打刻漏れ).
    // basis: the rules and earlier months the figures are computed with.
    explicit CardPages(QDateTime printedAt, WorkBasis basis = {});
    ~CardPages();
    CardPages(CardPages&&) noexcept;
    CardPages& operator=(CardPages&&) noexcept;

    // One page for the card in the buffer: its names and memo from the card's header, the
    // rows of the month from grid (built and filled for that card), the figures from the
    // card as stored.
    void Add(const RecorderState& s, const CardGrid& grid, CardPdfMonth month,
             const CardMarkOf& markOf = {});
    // Every page: a card's page and its pages of notes, if any.
    int PageCount() const override;
    const QList<CardSheet>& Sheets() const { return sheets_; }
    const QDateTime& PrintedAt() const { return printedAt_; }

    // As PrintPages::Paint.
    bool Paint(QPagedPaintDevice& device, int from = 1, int to = 0,
               PdfGlyphText* glyphText = nullptr) const override;
    // The pages as a PDF document, A4 portrait, every drawn character in its text; without
    // pages, one blank page.
    QByteArray Pdf() const;

  private:
    QDateTime printedAt_;
    WorkBasis basis_;
    QList<CardSheet> sheets_;
    std::unique_ptr<CardTextShaper> shaper_;
};

// The cards of the employees listed, in that order, each loaded into the buffer in turn; one
// page each. A card that cannot be read is left out and its number added to *unreadable.
// printedAt, basis: as for CardPages.
CardPages CollectCardPages(RecorderState& s, CardPdfMonth month, const QList<int>& employees,
                           const QDateTime& printedAt, const WorkBasis& basis = {},
                           QList<int>* unreadable = nullptr);
QByteArray CardsPdf(RecorderState& s, CardPdfMonth month, const QList<int>& employees,
                    const QDateTime& printedAt, const WorkBasis& basis = {},
                    QList<int>* unreadable = nullptr);
// CardsPdf written to path.
SaveResult SaveCardsPdf(const QString& path, RecorderState& s, CardPdfMonth month,
                        const QList<int>& employees, const QDateTime& printedAt,
                        const WorkBasis& basis = {}, QList<int>* unreadable = nullptr);

// "2012年3月分" for the month of a card.
QString CardPdfMonthText(const RecorderState& s, CardPdfMonth month);
