#include "cards/CardFileReading.h"

#include "base/CodePage.h"
#include "base/Csv.h"
#include "base/DateTimeValue.h"
#include "base/FileIO.h"
#include "base/Helpers.h"
#include "cards/CardGrid.h"
#include "cards/CorrectionLog.h"
#include "cards/LogListing.h"
#include "ui/Messages.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {
const QString kMissingDates = u"日付が一部抜けています。"_s;
const QString kWrongDate = u" の日付が違います。"_s;

bool HasByteOrderMark(const QByteArray& b) {
    return b.startsWith("\xEF\xBB\xBF") || b.startsWith("\xFF\xFE") || b.startsWith("\xFE\xFF");
}
} // namespace

QString LineStart(const QStringList& fields, int n) {
    QString out;
    for (qsizetype i = 0; i < fields.size() && out.size() < n; ++i) {
        if (i > 0)
            out += u'\t';
        out += QStringView(fields[i]).left(n - out.size());
    }
    return out.left(n);
}

std::optional<CardFileData> ReadCardFile(const QString& path, QString* error) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    QString why;
    const std::optional<QByteArray> bytes = ReadFileBytes(
        path, &why, kCardFileMaxBytes,
        u"タイムカードファイルにしては大きすぎます（1 MB を超えています）。"_s);
    if (!bytes) {
        if (error)
            *error = name + u" が開けません。\n\n"_s + why;
        return std::nullopt;
    }
    std::optional<CardFileData> file = ParseCardFile(path, *bytes, error);
    if (file) {
        const QDateTime modified = info.lastModified();
        file->modified = modified.isValid() ? DateTimeToValue(modified) : 0.0;
    }
    return file;
}

std::optional<CardFileData> ParseCardFile(const QString& path, const QByteArray& bytes,
                                          QString* error) {
    const QString name = QFileInfo(path).fileName();
    auto fail = [&](const QString& text) -> std::optional<CardFileData> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    if (!name.endsWith(u".csv"_s, Qt::CaseInsensitive))
        return fail(u"ファイル名の拡張子が「.csv」でありません。"_s);
    // Code page 932 text has no zero bytes: without a byte-order mark they mean a binary file
    // or UTF-16 without its mark, whose decoded garbage would only confuse the boxes below.
    if (!HasByteOrderMark(bytes) && bytes.contains('\0'))
        return fail(name + u" が開けません。\n\n"_s +
                    u"文字コードが読めません。Shift_JIS（コードページ 932）か、"_s +
                    u"BOM 付きの UTF-8・UTF-16 で保存してください。"_s);

    const QStringList raw = SplitLines(DecodeTextFile(bytes));
    // The three head lines must be there and name someone: without them there is nothing to
    // match, as with missing dates.
    if (raw.size() < 3 || raw[0].isEmpty() || raw[1].isEmpty() || raw[2].isEmpty())
        return fail(kMissingDates);
    CardFileData file;
    file.path = path;
    file.fileName = name;
    file.displayName = TrimRightBlanks(FirstCsvField(raw[0]));
    file.legalName = TrimRightBlanks(FirstCsvField(raw[1]));
    file.memo = TrimRightBlanks(FirstCsvField(raw[2]));
    if (file.displayName.isEmpty())
        return fail(kMissingDates);
    file.lines.reserve(raw.size() - 3);
    for (qsizetype i = 3; i < raw.size(); ++i)
        file.lines.append(SplitCsvLine(raw[i]));
    return file;
}

namespace {
bool HasSlash(const QStringList& fields) {
    for (const QString& f : fields)
        if (f.contains(u'/'))
            return true;
    return false;
}

QString RowLabel(const RecorderState& s, int row) {
    const int rows = s.calendar.prevDays + s.calendar.daysInMonth;
    return row >= 1 && row <= rows ? DateLabel(RowDate(s, row)) : QString();
}

bool EmptyEmployeeCell(const RecorderState& s, const CellPos& p) {
    return p.row >= 1 && p.row < kBoardMaxRows && p.column >= 0 && p.column < kBoardMaxColumns &&
           s.cellEmployee[p.column][p.row] < kFirstEmployeeNo;
}

// A name on no card: registered from the file in the selected empty cell, if the
// administrator agrees. Never a match: the file is read again to be corrected.
bool OfferRegistration(RecorderState& s, const CardFileData& file,
                       const CardFileMatchContext& ctx) {
    const RosterHooks* roster = ctx.roster;
    if (roster && *roster && !roster->hasFreeKey()) {
        ctx.messages.ShowAt(u"新規登録の社員に割当てるキーがありません。"_s, MsgKind::Information,
                            MsgOk, 200, ctx.over, ctx.belowSelectedCell);
        return false;
    }
    const QString quoted = u"名前「"_s + file.displayName;
    if (!roster || !*roster || !EmptyEmployeeCell(s, ctx.selected)) {
        ctx.messages.ShowAt(quoted + u"」は未登録ですが、空きセルが選択されていません。\n"_s +
                                u"※ 空きセル選択時は、ファイルの情報で社員登録ができます。"_s,
                            MsgKind::Error, MsgOk, kFileCorrectionHelp, ctx.over,
                            ctx.belowSelectedCell);
        return false;
    }
    const int answer =
        ctx.messages.ShowAt(quoted + u"」は未登録です。この空きセルに\n"_s +
                                u"この社員を登録するなら、[ＯＫ]を選択してください。\n"_s +
                                u"登録後、再度読ませると残りのデータも更新できます。"_s,
                            MsgKind::Confirmation, MsgOk | MsgCancel, kFileCorrectionHelp, ctx.over,
                            ctx.belowSelectedCell);
    if (answer != MsgOk)
        return false;
    const QStringList keys = roster->assignableKeys();
    if (keys.isEmpty()) {
        ctx.messages.ShowAt(u"新規登録の社員に割当てるキーがありません。"_s, MsgKind::Information,
                            MsgOk, 200, ctx.over, ctx.belowSelectedCell);
        return false;
    }
    const RegisterOutcome r =
        roster->registerEmployee(ctx.selected.column, ctx.selected.row,
                                 {file.displayName, keys.first(), file.legalName, file.memo});
    if (!r.ok && !r.message.isEmpty())
        ctx.messages.Show(r.message, MsgKind::Error, MsgOk, kFileCorrectionHelp, ctx.over);
    return false;
}
} // namespace

bool MatchCardFile(RecorderState& s, CardFileData& file, const CardFileMatchContext& ctx) {
    auto refuse = [&](const QString& text) {
        ctx.messages.Show(text, MsgKind::Error, MsgOk, kFileCorrectionHelp, ctx.over);
        return false;
    };
    file.startRow = 0;
    file.employeeNo = 0;

    // The month before the previous one has left the card: its days go, and so do lines
    // without a date (the blank line between the two months of an export).
    const QString gone =
        u"%1"_s.arg(s.calendar.prevFirstDay.addMonths(-1).month(), 2, 10, QChar(u'0'));
    if (!file.lines.isEmpty()) {
        qsizetype kept = 1; // the heading line stays
        for (qsizetype i = 1; i < file.lines.size(); ++i) {
            const QStringList& fields = file.lines[i];
            if (!HasSlash(fields) || LineStart(fields, 2) == gone)
                continue;
            if (kept != i)
                file.lines[kept] = std::move(file.lines[i]);
            ++kept;
        }
        file.lines.resize(kept);
    }
    // Three head lines, the heading and at least 28 days.
    if (3 + file.lines.size() <= 31)
        return refuse(kMissingDates);

    const int prevDays = s.calendar.prevDays;
    const QString first = LineStart(file.DayFields(0), 7);
    if (first == RowLabel(s, 1))
        file.startRow = 1;
    else if (first == RowLabel(s, prevDays + 1))
        file.startRow = prevDays + 1;
    else
        return refuse(first + kWrongDate);
    for (qsizetype k = 1; k < file.DayLines(); ++k) {
        const QString expected = RowLabel(s, file.startRow + int(k));
        if (LineStart(file.DayFields(k), 7) != expected) {
            file.startRow = 0;
            return refuse(expected + kWrongDate);
        }
    }

    const int found = EmployeeOfName(s, file.displayName);
    if (found == 0) {
        file.startRow = 0;
        return OfferRegistration(s, file, ctx);
    }
    if (!s.card.Ensure(found)) {
        file.startRow = 0;
        return refuse(CardFileName(found) + u" を読めません。"_s);
    }
    // The file decides over the requests still waiting for this card; they are removed when
    // the window closes (FileCorrection::Close), in the same write as what the closing keeps.
    file.employeeNo = found;
    return true;
}
