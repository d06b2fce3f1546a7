/*
 * Converts a time card to and from a flat sequence of values, and moves it between the single
 * CardBuffer and its TC<n>.dat file. EncodeCard writes the header fields and then both months in a
 * fixed order, and DecodeCard reads them back in the same order, so the two must change together.
 * LoadCard skips reading when the buffer already holds the complete card, and moves a card that
 * fails to decode aside.
 */
#include "store/CardFile.h"

#include "store/ValueStream.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

// The number is inserted without padding, so employee 12 gives "TC12.dat".
QString CardFileName(int employeeNo) { return u"TC%1.dat"_s.arg(employeeNo); }

namespace {
// Each month is 4 × 31 times, then 31 memos, then 31 remarks: 186 values in the same order
// GetMonth reads them.
void PutMonth(ValueWriter& w, const TTCB& m) {
    for (const auto& column : m.times)
        for (quint16 t : column)
            w.PutInt(t);
    for (const QString& s : m.memoColumn)
        w.PutText(s);
    for (const QString& s : m.remarksColumn)
        w.PutText(s);
}

void GetMonth(ValueReader& r, TTCB& m) {
    for (auto& column : m.times)
        for (quint16& t : column)
            t = quint16(r.GetInt());
    for (QString& s : m.memoColumn)
        s = r.GetText();
    for (QString& s : m.remarksColumn)
        s = r.GetText();
}
} // namespace

QByteArray EncodeCard(const CardRecord& card) {
    ValueWriter w;
    const TTCA& a = card.header;
    w.PutInt(a.employeeNo);
    w.PutBool(a.cellState);
    w.PutInt(a.installationStamp);
    w.PutInt(a.keyCode);
    w.PutInt(a.column);
    w.PutInt(a.row);
    w.PutInt(a.punchState);
    w.PutDate(a.lastPunch);
    w.PutText(a.displayName);
    w.PutText(a.legalName);
    w.PutText(a.memo);
    PutMonth(w, card.months[0]);
    PutMonth(w, card.months[1]);
    return w.TakeBytes();
}

void DecodeCard(QByteArrayView bytes, CardRecord& card) {
    ValueReader r(bytes);
    TTCA& a = card.header;
    // The stored numbers are narrowed to the header's field widths as they are read.
    a.employeeNo = quint8(r.GetInt());
    a.cellState = r.GetBool();
    a.installationStamp = quint16(r.GetInt());
    a.keyCode = quint16(r.GetInt());
    a.column = r.GetInt();
    a.row = r.GetInt();
    a.punchState = quint8(r.GetInt());
    a.lastPunch = r.GetDate();
    a.displayName = r.GetText();
    a.legalName = r.GetText();
    a.memo = r.GetText();
    GetMonth(r, card.months[0]);
    GetMonth(r, card.months[1]);
}

bool CardBuffer::LoadCard(int employeeNo) {
    // The buffer already holds this complete card, so nothing is read and the caller relies on
    // Holds for the outcome.
    if (complete_ && employeeNo == card_.header.employeeNo)
        return false;
    const QDir dir(folder_);
    const QString path = dir.filePath(CardFileName(employeeNo));
    if (!QFile::exists(path))
        return false;
    // Cleared before reading so that Holds answers false while card_ may hold a half-decoded card.
    complete_ = false;
    QString error;
    const auto bytes = ReadFileBytes(path, &error);
    if (!bytes)
        return false; // exists but cannot be opened now: not loaded, nothing set aside
    try {
        // Decodes straight into card_, so a failure leaves the earlier fields overwritten.
        DecodeCard(*bytes, card_);
    } catch (const ValueReadError&) {
        // Set the broken card aside; QFile::rename never replaces an existing file.
        QFile::rename(path, dir.filePath(u"Err"_s + CardFileName(employeeNo)));
        return false;
    }
    complete_ = true;
    return true;
}

SaveResult CardBuffer::SaveCard() const {
    // The file name comes from the buffer's own EmployeeNo, not from the last LoadCard argument.
    return SaveFileBytes(QDir(folder_).filePath(CardFileName(card_.header.employeeNo)),
                         EncodeCard(card_));
}
