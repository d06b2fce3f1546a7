// The months kept, as the window of past time cards lists them: the two months the cards
// hold, the snapshots of the archive, and the deleted employees' cards of each; any month
// read back as cards, checked first.
#pragma once

#include "archive/Archive.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <optional>

// Where a month lies on cards kept with master; nullopt when they do not hold it.
std::optional<CardExportRange> RangeOf(const TTCH& master, const QDate& month);

// A kept folder read back, each file checked against its own sum first: its master and the
// cards that check and decode (board order; in file order with CardsOnly, which leaves the
// month's CSV unread). One damaged card costs only itself; without a whole sums file or
// master nothing of it is read (Readable()).
struct KeptFolder {
    FolderCheck check; // the folder as a whole
    FolderCheck base;  // the sums file and the master, which every card needs
    TTCH master;
    QList<CardRecord> cards;
    QMap<QString, QString> unreadableCards; // card files that do not check or decode: why
    QMap<QString, QByteArray> files;        // the files that check
    bool Readable() const { return base.ok(); }
};
KeptFolder ReadKeptFolder(const QString& folder, KeptParts parts = KeptParts::All);

// One card of a month: the card as it was kept, with the master it was kept with (its
// months and layout), and where the month lies on it.
struct KeptCard {
    TTCH master;
    CardRecord card;
    CardExportRange range = CardExportRange::CurrentMonth; // PreviousMonth or CurrentMonth
    bool deleted = false;
    QDate deletedOn;
    QString folder; // the kept folder (empty: the data folder)
};

// A deleted employee's kept card, and which months it holds.
struct DeletedEntry {
    QString folder;
    bool whole = true;
    QString damage;      // FolderCheckText when not whole
    bool cardRead = true; // the card checks and decodes (a damaged CSV beside it costs nothing)
    KeptCard card;       // its card when cardRead; its months from its master when that reads
};
QList<DeletedEntry> ReadDeletedCards(const QString& archiveFolder);

struct KeptMonth {
    QDate month;            // its first day
    bool onCards = false;   // one of the two months the cards hold
    QString folder;         // the snapshot's folder (empty for a month on the cards)
    int cards = 0;          // employees listed, deleted ones included
    bool damaged = false;   // the snapshot, or a deleted card of the month, is not whole
    QString damage;         // what is wrong
};
// Newest first: the cards' two months, then the archive's snapshots and the months of
// deleted cards. Every snapshot's sums are checked.
QList<KeptMonth> ListKeptMonths(const QString& archiveFolder, const RecorderState& live);

struct MonthCards {
    QDate month;
    bool onCards = false;
    bool damaged = false;
    QString damage;
    QByteArray csv; // the snapshot's CSV as stored (empty for a month on the cards)
    QList<KeptCard> cards; // board order, then the deleted employees by date of deletion
    // Card files that could not be read back (a sum that does not match, a file missing or
    // not decoding): the month's other cards are read as usual.
    struct Unreadable {
        QString file; // TC105.dat
        QString why;  // in the program's words
    };
    QList<Unreadable> unreadable;
    TTCH master;            // the snapshot's (or the cards') master: the month's layout
    int Days() const { return month.daysInMonth(); }
    int LastColumn() const { return master.twoPairs ? 6 : 4; }
};
// The cards of a month. A damaged snapshot gives the cards whose own sums match (damaged and
// damage say what is wrong, unreadable which cards are lost); none when its sums file or its
// master does not check.
MonthCards ReadKeptMonth(const QString& archiveFolder, const RecorderState& live,
                         const QDate& month);

// Puts a kept card into a state of its own (master, months, card in the buffer), as the
// card grid and the printed card read it; today: the day the rows up to are over.
void PutKeptCard(RecorderState& scratch, const KeptCard& card, const QDate& today);

// The month for the browse tool: the snapshot's CSV as it is, followed by the blocks of the
// month's deleted employees in the snapshot's layout; for a month on the cards every block
// made from the cards.
QByteArray MonthBrowseBytes(const MonthCards& month);
// The display name with " (削除 yyyy/MM/dd)" for a deleted employee.
QString KeptCardName(const KeptCard& card);
