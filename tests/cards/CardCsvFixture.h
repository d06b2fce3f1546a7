// Card files written by hand for the file correction tests: the lines of a CSV export as the
// card window writes them (quoted labels, one line per day, a blank line between months),
// built from dates or from the card in the buffer, and changed field by field.
#pragma once

#include "CardsFixture.h"
#include "base/CodePage.h"
#include "base/Csv.h"
#include "base/FileIO.h"
#include "cards/CardGrid.h"

#include <QFile>
#include <functional>

// One CSV line: a field is enclosed when it holds a double quote, a comma or a character of
// code 32 or less.
inline QString CsvLine(const QStringList& fields) {
    QStringList out;
    for (const QString& f : fields) {
        bool enclose = false;
        for (QChar c : f)
            enclose = enclose || c == u'"' || c == u',' || c.unicode() <= 32;
        out << (enclose ? u'"' + QString(f).replace(u"\""_s, u"\"\""_s) + u'"' : f);
    }
    return out.join(u',');
}

struct CardCsv {
    QStringList lines;
    int lastColumn = 6;

    CardCsv(const QString& name, int last, const QString& legal = QString(),
            const QString& memo = QString())
        : lastColumn(last) {
        for (const QString& t : {name, legal, memo})
            lines << CsvLine(QStringList{t} + QStringList(last, QString()));
        QStringList heading = {u"　 日"_s, u"メモ"_s, u"出勤"_s, u"退勤"_s};
        if (last == 6)
            heading << u"出"_s << u"退"_s;
        heading << u"備考"_s;
        lines << CsvLine(heading);
    }
    // A file as another program left it (code page 932, CR LF), to be changed field by field.
    static CardCsv Read(const QString& path, int last) {
        CardCsv csv(QString(), last);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            qWarning("cannot read %s", qPrintable(path));
        csv.lines = SplitLines(DecodeText(f.readAll()));
        return csv;
    }
    // Empty days from..to (inclusive).
    CardCsv& Days(const QDate& from, const QDate& to) {
        for (QDate d = from; d <= to; d = d.addDays(1))
            lines << CsvLine(QStringList{DateLabel(d)} + QStringList(lastColumn, QString()));
        return *this;
    }
    // The days of grid rows first..last with the card's stored values.
    CardCsv& Rows(const RecorderState& s, int first, int last) {
        for (int r = first; r <= last; ++r) {
            QStringList f = {DateLabel(RowDate(s, r))};
            for (int c = 1; c <= lastColumn; ++c)
                f << CardCellText(s, c, r);
            lines << CsvLine(f);
        }
        return *this;
    }
    CardCsv& Separator() {
        lines << QString(lastColumn, u',');
        return *this;
    }
    // The line of a date (whose label is field 0), -1 when there is none.
    qsizetype LineOf(const QDate& d) const {
        const QString start = u'"' + DateLabel(d) + u'"';
        for (qsizetype i = 4; i < lines.size(); ++i)
            if (lines[i].startsWith(start))
                return i;
        return -1;
    }
    CardCsv& Set(const QDate& d, int column, const QString& text) {
        const qsizetype i = LineOf(d);
        QStringList f = SplitCsvLine(lines[i]);
        while (f.size() <= column)
            f << QString();
        f[column] = text;
        lines[i] = CsvLine(f);
        return *this;
    }
    // Replaces a whole line by raw text.
    CardCsv& Raw(const QDate& d, const QString& text) {
        lines[LineOf(d)] = text;
        return *this;
    }
    QByteArray Bytes() const { return EncodeTextLines(lines); }
    QString Write(const QString& path) const { return WriteBytes(path, Bytes()); }
    static QString WriteBytes(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qWarning("cannot write %s", qPrintable(path));
        return path;
    }
};
