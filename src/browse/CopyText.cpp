/*
 * Builds the texts a copy produces and the captions that report it. BuildCopyText and
 * ConvertOneTime choose by CopyMode between the cells as they are, the table's converted values,
 * or both joined by TAB. Each conversion goes through ConversionTable::ConvertTime.
 */
#include "browse/CopyText.h"

#include "browse/ConversionTable.h"

using namespace Qt::StringLiterals;

namespace {
QString Convert(const ConversionTable* table, const QString& text, int* row = nullptr) {
    // Without a table the converted part is empty, so AddConverted still gives the cell and a TAB.
    return table ? table->ConvertTime(text, row) : QString();
}
} // namespace

QString BuildCopyText(const QList<QStringList>& rows, CopyMode mode, bool joinWithBlanks,
                      const ConversionTable* table) {
    QString text;
    for (const QStringList& cells : rows) {
        const QString left = cells.value(0);
        switch (mode) {
        case CopyMode::Plain:
            text += cells.join(u'\t');
            break;
        case CopyMode::Convert:
            text += Convert(table, left);
            break;
        case CopyMode::AddConverted:
            text += left + u'\t' + Convert(table, left);
            break;
        }
        text += u"\r\n"_s;
    }
    // Replaced after all lines are built, so TABs inside cells and between them all become blanks.
    if (joinWithBlanks)
        text.replace(u'\t', u' ');
    return text;
}

ConvertedTime ConvertOneTime(const QString& time, CopyMode mode, bool joinWithBlanks,
                             const ConversionTable& table) {
    ConvertedTime result;
    switch (mode) {
    case CopyMode::Plain:
        result.text = time;
        break;
    case CopyMode::Convert:
        result.text = table.ConvertTime(time, &result.foundRow);
        break;
    case CopyMode::AddConverted:
        result.text = time + u'\t' + table.ConvertTime(time, &result.foundRow);
        break;
    }
    if (joinWithBlanks) {
        result.text.replace(u'\t', u' ');
        result.image = result.text;
    } else {
        result.image = result.text;
        result.image.replace(u'\t', u'|');
    }
    // An empty result, as in plain mode with an empty time, still gets a one-blank image.
    if (result.image.isEmpty())
        result.image = u" "_s;
    return result;
}

QString BrowseTitle(const QString& name, int copyCount) {
    if (copyCount == 0)
        return name + u" - 縦覧"_s;
    return name + u" ("_s + QString::number(copyCount) + u") - 縦覧"_s;
}

QString CopyStatusText(const QString& tabCaption, int copyCount, CopyMode mode) {
    return tabCaption + (mode == CopyMode::Plain ? u" のコピー( "_s : u" の転記( "_s) +
           QString::number(copyCount) + u" 回目)"_s;
}

QString CopyButtonCaption(CopyMode mode) {
    switch (mode) {
    case CopyMode::Plain:
        // Plain, and any value outside the three, falls through to the "コピー(&C)" caption below.
        break;
    case CopyMode::Convert:
        return u"転記(&C)\r\n\r\nX ⇒ Y.."_s;
    case CopyMode::AddConverted:
        return u"転記(&C)\r\n\r\nX ⇒ X Y.."_s;
    }
    return u"コピー(&C)"_s;
}
