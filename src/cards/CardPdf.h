// Printable time cards: one A4 page per card and month, drawn from the card grid's texts so
// that the paper always agrees with the card window. The pages are gathered first (every page
// carries "n / N") and then drawn on a PDF writer or a printer by the same code. The PDF is
// made in memory and the file written whole, so a failed write leaves any earlier file as it
// was.
#pragma once

#include "base/FileIO.h"
#include "cards/CardGrid.h"
#include "cards/CardWork.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPdfWriter;

enum class CardPdfMonth { Previous, Current };

// The paper of the card PDF: A4 portrait, no margins of the writer's own (the page keeps
// its own), at the resolution the page is drawn in.
void SetUpCardPdfWriter(QPdfWriter& writer);

// The grid rows (first, last) of a month of the card.
std::pair<int, int> CardPdfRows(const RecorderState& s, CardPdfMonth month);

// The mark of a grid cell (column, row), when the page should show a window's pending
// corrections in their colours; none: every cell as stored.
using CardMarkOf = std::function<CardMark(int column, int row)>;

// What one page shows, taken from the state when the page is added.
struct CardSheet {
    QString displayName, legalName, memo;
    QString monthText;
    QString holidayChar;
    CardGrid grid;
    int first = 1, last = 0; // the grid rows of the month
    MonthWork work;
    CardMarkOf markOf;
};

class CardPages {
public:
    // printed: the date in the footer (印刷日).
    explicit CardPages(QDate printed) : printed_(printed) {}

    // One page for the card in the buffer: its names and memo from the card's header, the
    // rows of the month from grid (built and filled for that card).
    void Add(const RecorderState& s, const CardGrid& grid, CardPdfMonth month,
             const CardMarkOf& markOf = {});
    int PageCount() const { return int(sheets_.size()); }
    const QList<CardSheet>& Sheets() const { return sheets_; }

    // Draws the pages from..to (counted from 1; to 0: to the end) on device, which is set up
    // for its paper already: the A4 page scaled to fit the paper. False when the device
    // cannot be painted on.
    bool Paint(QPagedPaintDevice& device, int from = 1, int to = 0) const;
    // The pages as a PDF document, A4 portrait; without pages, one blank page.
    QByteArray Pdf() const;

private:
    QDate printed_;
    QList<CardSheet> sheets_;
};

// The cards of the employees listed, in that order, each loaded into the buffer in turn; one
// page each. A card that cannot be read is left out and its number added to *unreadable.
CardPages CollectCardPages(RecorderState& s, CardPdfMonth month, const QList<int>& employees,
                           QList<int>* unreadable = nullptr);
QByteArray CardsPdf(RecorderState& s, CardPdfMonth month, const QList<int>& employees,
                    QList<int>* unreadable = nullptr);
// CardsPdf written to path.
SaveResult SaveCardsPdf(const QString& path, RecorderState& s, CardPdfMonth month,
                        const QList<int>& employees, QList<int>* unreadable = nullptr);

// "2012年3月分" for the month of a card.
QString CardPdfMonthText(const RecorderState& s, CardPdfMonth month);
