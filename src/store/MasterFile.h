// The master record TTCH and its file TC100.dat: slot flags, the options kept with the
// data, board geometry and font, the password, the holiday character and the group names.
#pragma once

#include "base/FileIO.h"

#include <QString>
#include <array>

inline constexpr int kSlotCount = 108;
inline constexpr int kFirstEmployeeNo = 101;
inline constexpr int kLastEmployeeNo = 208;

struct TTCH {
    std::array<quint8, kSlotCount> slotInUse{}; // byte k: EmployeeNo 101 + k in use
    quint16 installationStamp = 0;
    quint16 year = 0;  // the cards' current month
    quint16 month = 0;
    quint8 overnightRule = 0; // 0 previous day's column, 1 today's, 2 ask
    bool numPadKeys = false;
    bool shiftKeys = false;
    bool twoPairs = true;
    bool holidayMark = false;
    bool doubleClickInput = false;
    bool employeeManualOnF1 = false;
    quint16 undoMinutes = 3;
    qint32 boardColumns = 8;
    qint32 boardRows = 21;
    qint32 cellWidth = 64;
    qint32 cellHeight = 24;
    QString fontName = QStringLiteral(u"ＭＳ Ｐゴシック");
    qint32 fontSize = 11;
    quint8 fontStyle = 0; // bit 0 bold, 1 italic, 2 underline, 3 strike-out
    QString password;     // stored form of the admin password; empty: none
    QString holidayChar = QStringLiteral(u"休");
    std::array<QString, kSlotCount> groupNames;

    bool InUse(int employeeNo) const { return slotInUse[employeeNo - kFirstEmployeeNo] != 0; }
    void SetInUse(int employeeNo, bool inUse) {
        slotInUse[employeeNo - kFirstEmployeeNo] = inUse ? 1 : 0;
    }
};

inline const QString kMasterFileName = QStringLiteral("TC100.dat");

QByteArray EncodeMaster(const TTCH& h);
// Throws ValueReadError; fields read before the failure are left in h.
void DecodeMaster(QByteArrayView bytes, TTCH& h);

// Writes TC100.dat in dataFolder whole; the old file stays when the write fails.
SaveResult SaveMaster(const QString& dataFolder, const TTCH& h);
// Reads TC100.dat from dataFolder. Throws ValueReadError, also when the file cannot be read.
void LoadMaster(const QString& dataFolder, TTCH& h);
