// The layout of a card's sheet: the heading's texts in their boxes, the row height, the cells
// that need more than a line, and the notes under the table or on pages of their own.
#include "print/CardPdf.h"
#include "print/CardPdfLayout.h"

#include <QFontMetricsF>
#include <cmath>

namespace cardpdf {
namespace {
class SheetLayouter {
  public:
    SheetLayouter(CardTextShaper& shaper, const CardSheet& sheet) : shaper_(shaper), s_(sheet) {}

    CardSheetLayout Layout() {
        const int lines = s_.last - s_.first + 2; // the heading row and the days
        const qreal usable = kContentBottom - kTableTop - kTotalsGap - kTotalsHeight;
        Pass(std::min(kMaxRowHeight, std::floor(usable / lines)));
        // Notes under the table take their room from the rows, as far as the rows can give.
        const qreal withNotes = std::floor((usable - NotesHeight(NoteLineCount())) / lines);
        if (withNotes < l_.rowHeight)
            Pass(std::max(kMinRowHeight, withNotes));
        const QList<Ink> noteLines = NoteLines();
        const qreal below = kContentBottom - (kTableTop + lines * l_.rowHeight + kTotalsGap +
                                              kTotalsHeight + kNotesGap);
        const qsizetype first = std::max<qsizetype>(0, qsizetype(below / kNoteLine));
        l_.notePages = {noteLines.mid(0, first)};
        const qsizetype perPage = qsizetype((kContentBottom - kTableTop) / kNoteLine);
        for (qsizetype i = first; i < noteLines.size(); i += perPage)
            l_.notePages << noteLines.mid(i, perPage);
        return l_;
    }

  private:
    struct Note {
        QString text;
        Ink ink;
    };

    static qreal NotesHeight(qsizetype lines) { return lines ? kNotesGap + lines * kNoteLine : 0; }

    // Everything that depends on the row height, at rowHeight.
    void Pass(qreal rowHeight) {
        l_.rowHeight = rowHeight;
        l_.cellType = CellType(rowHeight);
        l_.cells.clear();
        notes_.clear();
        numbered_ = 0;
        // What the figures lack, first: a month they needed could not be read.
        if (!s_.work.missing.isEmpty())
            notes_ << Note{s_.work.missing, {s_.work.missing, kMissingColor, {}}};
        if (!s_.pending.isEmpty())
            notes_ << Note{u"※ 未確定の訂正（青・紫の字）を含みます。取消線は訂正前の記録です。"
                           u"勤務と合計は訂正前の記録によります。"_s,
                           {}};
        const qreal nameRight = kStampsLeft - kHeadingGap -
                                shaper_.Width(s_.monthText, GothicFont(kMonthType)) - kHeadingGap;
        l_.displayName =
            Heading(s_.displayName, kNameType, QSizeF(nameRight - kLeft, kNameHeight), u"名前"_s);
        const qreal headingWidth = kStampsLeft - kHeadingGap - kLeft;
        l_.legalName = Heading(s_.legalName, kLegalType, QSizeF(headingWidth, kLegalHeight),
                               u"書類上の氏名"_s);
        l_.memo = Heading(s_.memo, kMemoType, QSizeF(headingWidth, kMemoHeight), u"メモ"_s);

        const CardGrid& grid = s_.grid;
        const int lastColumn = grid.ColumnCount() - 1;
        const QList<qreal> widths = ColumnWidths(lastColumn);
        const QFont cellFont = GothicFont(l_.cellType);
        const auto room = [&](int pageColumn) {
            return QSizeF(widths[pageColumn] - 2 * kTextPad, rowHeight);
        };
        for (int r = s_.first; r <= s_.last; ++r) {
            for (int c = 1; c <= lastColumn; ++c) {
                const QList<Ink> inks = CellInks(s_, c, r);
                if (inks.isEmpty())
                    continue;
                const int pc = PageColumn(c, lastColumn);
                if (inks.size() == 1 && !inks[0].strike.isValid() &&
                    shaper_.Width(inks[0].text, cellFont) <= room(pc).width())
                    continue; // one line of the cell type
                TextBlock block = FitBlock(shaper_, inks, l_.cellType, room(pc));
                if (!block.Fits()) {
                    const QString label = grid.Cell(0, r) + u' ' + grid.Cell(c, 0);
                    block = CutBlock(shaper_, inks.last(), l_.cellType, room(pc).width(),
                                     AddNote(label, inks.last()));
                }
                l_.cells.insert({pc, r}, block);
            }
            const DayFigures& day = s_.work.days.value(r - s_.first);
            const QString work = DayWorkText(day).replace(u' ', QChar::LineSeparator);
            if (work.contains(QChar::LineSeparator))
                l_.cells.insert(
                    {lastColumn, r},
                    FitBlock(shaper_, {Ink{work, day.missingPunch ? kMissingColor : Qt::black, {}}},
                             l_.cellType, room(lastColumn)));
        }
    }

    // A text of the heading in its box: smaller type, then more lines; cut short with a
    // note when it does not fit even so.
    TextBlock Heading(const QString& text, int type, const QSizeF& box, const QString& label) {
        if (text.isEmpty())
            return {};
        const Ink ink{text, Qt::black, {}};
        const TextBlock block = FitBlock(shaper_, {ink}, type, box);
        if (block.Fits())
            return block;
        return CutBlock(shaper_, ink, type, box.width(), AddNote(label, ink));
    }

    // A note with the whole of a text; returns its reference.
    QString AddNote(const QString& label, const Ink& ink) {
        const QString reference = u"※%1"_s.arg(++numbered_);
        notes_ << Note{reference + u' ' + label + u'　' + ink.text, ink};
        return reference;
    }

    QList<Ink> NoteLines() {
        QList<Ink> lines;
        const QFont font = GothicFont(kNoteType);
        for (const Note& note : std::as_const(notes_))
            for (const QString& line : WrapLines(note.text, font, kRight - kLeft))
                lines << Ink{line, note.ink.color, note.ink.strike};
        return lines;
    }
    qsizetype NoteLineCount() { return NoteLines().size(); }

    CardTextShaper& shaper_;
    const CardSheet& s_;
    CardSheetLayout l_;
    QList<Note> notes_;
    int numbered_ = 0;
};
} // namespace

CardSheetLayout LayOutSheet(CardTextShaper& shaper, const CardSheet& sheet) {
    return SheetLayouter(shaper, sheet).Layout();
}

void CardPainter::Notes(const QList<Ink>& lines, qreal top) {
    const QFont font = GothicFont(kNoteType);
    const QFontMetricsF fm(font);
    qreal baseline = top + (kNoteLine - fm.height()) / 2 + fm.ascent();
    for (const Ink& line : lines) {
        DrawInkLine(kLeft, baseline, line.text, line, font);
        baseline += kNoteLine;
    }
}
} // namespace cardpdf
