// Printable time cards: one A4 page per card and month, drawn from the card grid's texts so
// that the paper always agrees with the card window. The pages are made in memory and the
// file is written whole, so a failed write leaves any earlier file as it was.
#pragma once

#include "base/FileIO.h"
#include "cards/CardGrid.h"

#include <QByteArray>
#include <QColor>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QBuffer;
class QFont;
class QPainter;
class QPdfWriter;

enum class CardPdfMonth { Previous, Current };

// The grid rows (first, last) of a month of the card.
std::pair<int, int> CardPdfRows(const RecorderState& s, CardPdfMonth month);

class CardPdf {
public:
    CardPdf();
    ~CardPdf();
    CardPdf(const CardPdf&) = delete;
    CardPdf& operator=(const CardPdf&) = delete;

    // The mark of a grid cell (column, row), when the page should show a window's pending
    // corrections in their colours; none: every cell as stored.
    using MarkOf = std::function<CardMark(int column, int row)>;

    // One page for the card in the buffer: its names and memo from the card's header, the
    // rows of the month from grid (built and filled for that card).
    void AddPage(const RecorderState& s, const CardGrid& grid, CardPdfMonth month,
                 const MarkOf& markOf = {});
    int PageCount() const { return pages_; }
    // Ends the document and hands its bytes over; the object is spent afterwards.
    QByteArray Finish();

private:
    // Text shaped once and drawn as glyphs from then on: a hundred cards repeat the same
    // dates, times and words, and shaping is most of what drawing text costs.
    struct Shaped {
        QList<QGlyphRun> runs;
        qreal width = 0;
        qreal ascent = 0;
    };
    const Shaped& Shape(const QString& text, const QFont& font);
    // The quick way for text the card font has every glyph of; no runs: it has not.
    Shaped ShapeInCardFont(const QString& text, const QFont& font);
    // Queues text with its baseline's left end at (x, baseline), in colour.
    void DrawText(qreal x, qreal baseline, const QString& text, const QFont& font,
                  const QColor& color);
    qreal TextWidth(const QString& text, const QFont& font) { return Shape(text, font).width; }
    // Draws the queued text. The glyphs of one font and colour go out as one run: every run
    // costs the page a text object and a colour change, and a page has a thousand glyphs.
    void FlushText();

    struct Batch {
        QColor color;
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    QList<Batch> batches_;
    qsizetype lastBatch_ = 0;

    QHash<std::pair<int, QString>, Shaped> shaped_;
    QHash<int, QRawFont> rawFonts_; // the card font by pixel size
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
    QByteArray bytes_;
    int pages_ = 0;
};

// The cards of the employees listed, in that order, each loaded into the buffer in turn; one
// page each. A card that cannot be read is left out and its number added to *unreadable.
QByteArray CardsPdf(RecorderState& s, CardPdfMonth month, const QList<int>& employees,
                    QList<int>* unreadable = nullptr);
// CardsPdf written to path.
SaveResult SaveCardsPdf(const QString& path, RecorderState& s, CardPdfMonth month,
                        const QList<int>& employees, QList<int>* unreadable = nullptr);

// "2012年3月分" for the month of a card.
QString CardPdfMonthText(const RecorderState& s, CardPdfMonth month);
