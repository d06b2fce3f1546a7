// Reading rule for the comma-separated files the programs exchange (card files and time
// conversion tables). Shared by the browse tool and the recorder's file correction.
#pragma once

#include <QStringList>
#include <QStringView>

// Splits one line into its fields:
// - fields are separated by commas only; blanks belong to the field and are kept;
// - a field that begins with a double quote runs to the closing double quote, and a doubled
//   double quote inside it stands for one; text between the closing quote and the next comma
//   is kept as part of the field; an unclosed quote runs to the end of the line;
// - a comma at the end of the line gives an empty last field;
// - an empty line has no fields at all.
QStringList SplitCsvLine(QStringView line);

// The first field of a line without splitting the rest; empty for an empty line.
QString FirstCsvField(QStringView line);
