// The time card: header TTCA and two months TTCB, kept in one card buffer and stored as
// TC<n>.dat (n the EmployeeNo). Every operation on an employee loads that employee's card
// into the buffer, changes it and saves it back.
#pragma once

#include "base/FileIO.h"

#include <QString>
#include <array>

struct TTCA {
    quint8 employeeNo = 0; // 0: no card in the buffer
    bool cellState = false; // the employee is in
    quint16 installationStamp = 0;
    quint16 keyCode = 0;
    qint32 column = 0;
    qint32 row = 0;
    quint8 punchState = 0; // 0 not in, 1 in, 2 finished for today
    double lastPunch = 0.0;
    QString displayName;
    QString legalName;
    QString memo;
};

struct TTCB {
    // times[column 0..3][day 0..30]: TimeCode, 0 empty, 10000 + HH*100 + MM a time
    std::array<std::array<quint16, 31>, 4> times{};
    std::array<QString, 31> memoColumn;
    std::array<QString, 31> remarksColumn;

    // column 1..4, day 1..31 as the system counts them
    quint16& Time(int column, int day) { return times[column - 1][day - 1]; }
    quint16 Time(int column, int day) const { return times[column - 1][day - 1]; }
};

struct CardRecord {
    TTCA header;
    std::array<TTCB, 2> months; // 0 the current month, 1 the previous month
    TTCB& Current() { return months[0]; }
    TTCB& Previous() { return months[1]; }
    const TTCB& Current() const { return months[0]; }
    const TTCB& Previous() const { return months[1]; }
};

QString CardFileName(int employeeNo);

QByteArray EncodeCard(const CardRecord& card);
// Throws ValueReadError; the fields read before the failure are left in card.
void DecodeCard(QByteArrayView bytes, CardRecord& card);

// The one card buffer, over the data folder.
class CardBuffer {
public:
    explicit CardBuffer(QString dataFolder) : folder_(std::move(dataFolder)) {}

    // Loads TC<n>.dat into the buffer. False when card n is already there (nothing read),
    // when the file does not exist (buffer unchanged), or when it fails to read: then the
    // file is renamed ErrTC<n>.dat (unless that name is taken) and the buffer holds what
    // was read before the failure.
    bool LoadCard(int employeeNo);
    // Writes the buffer to TC<n>.dat, n its EmployeeNo; the old file stays on failure.
    SaveResult SaveCard() const;

    // True when the buffer holds the complete card of employeeNo: what every operation
    // other than start-up checks after LoadCard before it changes anything.
    bool Holds(int employeeNo) const {
        return complete_ && employeeNo != 0 && card_.header.employeeNo == employeeNo;
    }
    // Loads when needed; true when the buffer then holds the complete card.
    bool Ensure(int employeeNo) {
        LoadCard(employeeNo);
        return Holds(employeeNo);
    }

    CardRecord& Card() { return card_; }
    const CardRecord& Card() const { return card_; }
    TTCA& Header() { return card_.header; }
    // Replaces the buffer with a new card (registering an employee).
    void Put(const CardRecord& card) {
        card_ = card;
        complete_ = true;
    }
    // Forgets the buffer, so that the next LoadCard reads the file again.
    void Clear() {
        card_ = CardRecord{};
        complete_ = false;
    }
    const QString& Folder() const { return folder_; }

private:
    QString folder_;
    CardRecord card_;
    bool complete_ = false;
};
