// The texts a copy produces: the clipboard text of a grid selection in the browse window's
// copy modes, the table window's conversion image, and the captions that report copies.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ConversionTable;

// ActXX / m0: cells as they are; ActXY / m1: the converted values of the leftmost column;
// ActXXY / m2: the cell, TAB, its converted values.
enum class CopyMode { Plain, Convert, AddConverted };

// rows holds the selected cells row by row, left to right. Every line ends with CR LF; with
// joinWithBlanks every TAB becomes one blank. table is needed for the converting modes.
QString BuildCopyText(const QList<QStringList>& rows, CopyMode mode, bool joinWithBlanks,
                      const ConversionTable* table);

// One time converted in the table window: the text to copy (no line end) and the image shown
// for it (TABs shown as "|" unless joined with blanks; " " for an empty result).
struct ConvertedTime {
    QString text;
    QString image;
    int foundRow = 0; // row of the table the values came from; 0 in plain mode
};
ConvertedTime ConvertOneTime(const QString& time, CopyMode mode, bool joinWithBlanks,
                             const ConversionTable& table);

// Window title of the browse window: name + " - 縦覧", with the copy count once copied.
QString BrowseTitle(const QString& name, int copyCount);
// Status text after a copy, e.g. "山田 のコピー( 2 回目)".
QString CopyStatusText(const QString& tabCaption, int copyCount, CopyMode mode);
// Caption of the copy button for a copy mode.
QString CopyButtonCaption(CopyMode mode);
