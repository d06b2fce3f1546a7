/*
 * Serialises the master record TTCH to the value stream and back, and saves or loads it as
 * kMasterFileName in the data folder. DecodeMaster mirrors EncodeMaster's order: the slot flags as
 * raw bytes, then the numbers, switches, board and font settings, four reserved values, the
 * password, the holiday character and the group names. LoadMaster turns a file that cannot be read
 * into ValueReadError, so a caller handles unreadable files and malformed contents through one
 * exception type.
 */
#include "store/MasterFile.h"

#include "store/ValueStream.h"

#include <QDir>

QByteArray EncodeMaster(const TTCH& h) {
    ValueWriter w;
    // The slot flags go out as one block of kSlotCount bytes taken directly from slotInUse's
    // storage.
    w.PutBytes(QByteArrayView(reinterpret_cast<const char*>(h.slotInUse.data()), kSlotCount));
    w.PutInt(h.installationStamp);
    w.PutInt(h.year);
    w.PutInt(h.month);
    w.PutInt(h.overnightRule);
    w.PutBool(h.numPadKeys);
    w.PutBool(h.shiftKeys);
    w.PutBool(h.twoPairs);
    w.PutBool(h.holidayMark);
    w.PutBool(h.doubleClickInput);
    w.PutBool(h.employeeManualOnF1);
    w.PutInt(h.undoMinutes);
    w.PutInt(h.boardColumns);
    w.PutInt(h.boardRows);
    w.PutInt(h.cellWidth);
    w.PutInt(h.cellHeight);
    w.PutText(h.fontName);
    w.PutInt(h.fontSize);
    w.PutInt(h.fontStyle);
    w.PutInt(0); // three reserved numbers and a reserved text
    w.PutInt(0);
    w.PutInt(0);
    w.PutText(QString());
    w.PutText(h.password);
    w.PutText(h.holidayChar);
    for (const QString& g : h.groupNames)
        w.PutText(g);
    return w.TakeBytes();
}

void DecodeMaster(QByteArrayView bytes, TTCH& h) {
    ValueReader r(bytes);
    const QByteArray flags = r.GetBytes(kSlotCount);
    std::copy(flags.begin(), flags.end(), h.slotInUse.begin());
    h.installationStamp = quint16(r.GetInt());
    h.year = quint16(r.GetInt());
    h.month = quint16(r.GetInt());
    h.overnightRule = quint8(r.GetInt());
    h.numPadKeys = r.GetBool();
    h.shiftKeys = r.GetBool();
    h.twoPairs = r.GetBool();
    h.holidayMark = r.GetBool();
    h.doubleClickInput = r.GetBool();
    h.employeeManualOnF1 = r.GetBool();
    h.undoMinutes = quint16(r.GetInt());
    h.boardColumns = r.GetInt();
    h.boardRows = r.GetInt();
    h.cellWidth = r.GetInt();
    h.cellHeight = r.GetInt();
    h.fontName = r.GetText();
    h.fontSize = r.GetInt();
    h.fontStyle = quint8(r.GetInt());
    // The reserved values are read and discarded only to keep the reader in step with the writer.
    r.GetInt();
    r.GetInt();
    r.GetInt();
    r.GetText();
    h.password = r.GetText();
    h.holidayChar = r.GetText();
    // The number of group names comes from the size of groupNames on both sides, so saving and
    // loading must agree on it.
    for (QString& g : h.groupNames)
        g = r.GetText();
}

SaveResult SaveMaster(const QString& dataFolder, const TTCH& h) {
    return SaveFileBytes(QDir(dataFolder).filePath(kMasterFileName), EncodeMaster(h));
}

// When the file cannot be read, h is left untouched; a decode failure can leave h partly filled.
void LoadMaster(const QString& dataFolder, TTCH& h) {
    QString error;
    const auto bytes = ReadFileBytes(QDir(dataFolder).filePath(kMasterFileName), &error);
    if (!bytes)
        throw ValueReadError(error);
    DecodeMaster(*bytes, h);
}
