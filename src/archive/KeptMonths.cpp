/*
 * Reads the archive back as months of cards for the past time card window. ReadKeptFolder checks a
 * kept folder file by file and decodes its master and cards, and ReadDeletedCards does the same
 * for each folder below the deleted folder. ListKeptMonths merges three sources into one
 * newest-first list: the two months on the live cards, the month-named snapshot folders, and the
 * months each deleted card holds. ReadKeptMonth gathers one such month's cards from the same three
 * places. RangeOf decides whether a month is a master's current or previous month, which is how
 * each card is tied to a month.
 */
#include "archive/KeptMonths.h"

#include "cards/CardFiles.h"
#include "store/ValueStream.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// First day of the master's current month. It is invalid when the year and month fields do not
// form a date, and callers take that as holding no month.
QDate CurrentMonthOf(const TTCH& m) {
    return QDate(m.year, m.month, 1);
}

} // namespace

// A master holds two months. If its current month is M, then M gives CurrentMonth, the month
// before M gives PreviousMonth, and any other month, or an invalid M, gives nullopt.
std::optional<CardExportRange> RangeOf(const TTCH& master, const QDate& month) {
    const QDate current = CurrentMonthOf(master);
    if (!current.isValid())
        return std::nullopt;
    if (month == current)
        return CardExportRange::CurrentMonth;
    if (month == current.addMonths(-1))
        return CardExportRange::PreviousMonth;
    return std::nullopt;
}


KeptFolder ReadKeptFolder(const QString& folder, KeptParts parts) {
    KeptFolder k;
    // Each file is checked against its own sum. The whole-folder verdict is kept even when parts
    // of the folder can still be read.
    KeptFileChecks checks = CheckKeptFiles(folder, parts);
    k.check = checks.Whole();
    // A check reported against the master itself becomes the base failure. Nothing else is
    // decoded, since every card needs the master's months and layout.
    if (const auto master = checks.Of(kMasterFileName)) {
        k.base = *master;
        return k;
    }
    // When the master is not listed in the sums, the base is Missing. The whole verdict takes this
    // too when it was otherwise ok, so check never passes a folder without a master.
    if (!checks.files.contains(kMasterFileName)) { // not listed
        k.base = {FolderCheck::Missing, kMasterFileName};
        if (k.check.ok())
            k.check = k.base;
        return k;
    }
    try {
        // A master that passes its sum but does not decode fails the folder as a whole and the
        // base together.
        DecodeMaster(checks.files.value(kMasterFileName), k.master);
    } catch (const ValueReadError&) {
        k.check = k.base = {FolderCheck::Unreadable, kMasterFileName};
        return k;
    }
    // Card files whose sum failed are named with the check's own text. Unlisted ones are skipped
    // here, so a stray file beside the listed ones costs nothing.
    for (const FolderCheck& c : std::as_const(checks.failed))
        if (IsCardFileName(c.file) && c.kind != FolderCheck::Unlisted)
            k.unreadableCards.insert(c.file, FolderCheckText(c));
    k.files = std::move(checks.files);
    // Only files that passed their sums are decoded. A card that checks but does not decode is
    // named unreadable, and the remaining cards are still read.
    for (auto it = k.files.cbegin(); it != k.files.cend(); ++it) {
        if (!IsCardFileName(it.key()))
            continue;
        try {
            CardRecord card;
            DecodeCard(it.value(), card);
            k.cards << std::move(card);
        } catch (const ValueReadError&) {
            k.unreadableCards.insert(it.key(), it.key() + u" を読めません。"_s);
        }
    }
    if (parts == KeptParts::CardsOnly)
        return k; // read by employee, in no order
    // Board order: column by column, within a column from the top, as the cards placed them.
    std::stable_sort(k.cards.begin(), k.cards.end(), [](const CardRecord& a, const CardRecord& b) {
        // Sorted by column, then row. A card at column 1, row 5 comes before one at column 2, row
        // 0. The sort is stable, so two cards at the same place keep the order they were read in.
        return std::pair(a.header.column, a.header.row) < std::pair(b.header.column, b.header.row);
    });
    return k;
}

namespace {
// Counts the card-named files of a folder without reading or checking them, so listing the months
// does not decode every card.
int CardFilesIn(const QString& folder) {
    int n = 0;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        n += IsCardFileName(name);
    return n;
}
} // namespace

QList<DeletedEntry> ReadDeletedCards(const QString& archiveFolder) {
    QList<DeletedEntry> entries;
    const QDir dir(QDir(archiveFolder).filePath(kDeletedFolderName));
    // Folders are read in name order and then stably sorted by the deletion date their names give,
    // so cards deleted on the same day keep name order.
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        DeletedEntry e;
        e.folder = dir.filePath(name);
        e.card.deleted = true;
        e.card.folder = e.folder;
        e.card.deletedOn = ReadDeletedFolderName(name).date;
        const KeptFolder k = ReadKeptFolder(e.folder);
        // whole needs a clean folder holding exactly one card. cardRead needs only a readable sums
        // file and master plus exactly one decoded card, so a damaged CSV beside a good card
        // leaves cardRead true and whole false.
        e.whole = k.check.ok() && k.cards.size() == 1;
        e.cardRead = k.Readable() && k.cards.size() == 1;
        if (!e.whole)
            e.damage = k.check.ok() ? u"カードのファイルを読めません。"_s : FolderCheckText(k.check);
        if (e.cardRead) {
            e.card.master = k.master;
            e.card.card = k.cards.first();
        } else if (const auto m = ReadFileBytes(QDir(e.folder).filePath(kMasterFileName))) {
            // Which months it held is read from its master when that much can be read.
            try {
                // A master that does not decode leaves the entry's master at its default. Its
                // months then fall back to the month of deletion in ListKeptMonths and
                // ReadKeptMonth.
                DecodeMaster(*m, e.card.master);
            } catch (const ValueReadError&) {
            }
        }
        entries << e;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const DeletedEntry& a, const DeletedEntry& b) {
        return a.card.deletedOn < b.card.deletedOn;
    });
    return entries;
}

QList<KeptMonth> ListKeptMonths(const QString& archiveFolder, const RecorderState& live) {
    // Keyed by the first day of the month, so a month found in several places is a single entry.
    // The map's ascending order, reversed at the end, gives newest first.
    QMap<QDate, KeptMonth> months;
    const QDate current = CurrentMonthOf(live.master);
    if (current.isValid()) {
        // Both months on the cards are counted with every employee on the board.
        const int onBoard = int(BoardOrder(live).size());
        for (const QDate& m : {current, current.addMonths(-1)})
            months.insert(m, KeptMonth{m, true, QString(), onBoard, false, QString()});
    }
    const QDir archive(archiveFolder);
    for (const QString& name : archive.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDate m = MonthOfFolderName(name);
        if (!m.isValid() || months.contains(m))
            continue; // a month the cards still hold is shown from the cards
        KeptMonth k{m, false, archive.filePath(name), 0, false, QString()};
        QMap<QString, QByteArray> files;
        const FolderCheck c = CheckKeptFolder(k.folder, &files);
        k.damaged = !c.ok();
        k.damage = FolderCheckText(c);
        k.cards = CardFilesIn(k.folder);
        months.insert(m, k);
    }
    for (const DeletedEntry& e : ReadDeletedCards(archiveFolder)) {
        // A deleted card holds its master's two months. When its master gave no valid month, it
        // holds only the month it was deleted in.
        const QDate cur = CurrentMonthOf(e.card.master);
        QList<QDate> held;
        if (cur.isValid())
            held << cur << cur.addMonths(-1);
        else if (e.card.deletedOn.isValid())
            held << QDate(e.card.deletedOn.year(), e.card.deletedOn.month(), 1);
        for (const QDate& m : held) {
            // operator[] adds an empty entry for a month that only deleted cards hold. Its month
            // is set here and its folder stays empty.
            KeptMonth& k = months[m];
            if (!k.month.isValid())
                k.month = m;
            ++k.cards;
            if (!e.whole) {
                k.damaged = true;
                // Only the first damaged deleted card of a month names its folder in damage. Later
                // ones only add to the count and keep the flag set.
                if (k.damage.isEmpty())
                    k.damage = QFileInfo(e.folder).fileName() + u"："_s + e.damage;
            }
        }
    }
    QList<KeptMonth> list = months.values();
    std::reverse(list.begin(), list.end());
    return list;
}

MonthCards ReadKeptMonth(const QString& archiveFolder, const RecorderState& live,
                         const QDate& month) {
    MonthCards m;
    // Any day of the month is taken as its first day, so RangeOf compares first days with first
    // days.
    m.month = QDate(month.year(), month.month(), 1);
    // A month the live master holds is read from the data folder's card files in board order. It
    // is never read from a snapshot, even when one exists.
    if (const auto range = RangeOf(live.master, m.month)) {
        m.onCards = true;
        m.master = live.master;
        const QDir data(live.card.Folder());
        for (const int n : BoardOrder(live)) {
            const auto bytes = ReadFileBytes(data.filePath(CardFileName(n)));
            try {
                // A missing file is thrown as a read error, so it lands in unreadable just like a
                // file that does not decode.
                if (!bytes)
                    throw ValueReadError(QString());
                KeptCard k;
                k.master = live.master;
                DecodeCard(*bytes, k.card);
                k.range = *range;
                m.cards << k;
            } catch (const ValueReadError&) {
                m.unreadable << MonthCards::Unreadable{CardFileName(n),
                                                       CardFileName(n) + u" を読めません。"_s};
            }
        }
    } else {
        const QString folder = QDir(archiveFolder).filePath(MonthFolderName(m.month));
        if (QFileInfo(folder).isDir()) {
            const KeptFolder k = ReadKeptFolder(folder);
            // The snapshot's own master must hold the month its folder is named for. Otherwise
            // none of its cards is given and the whole month is marked damaged.
            const auto range = RangeOf(k.master, m.month);
            m.damaged = !k.check.ok();
            m.damage = FolderCheckText(k.check);
            if (!k.Readable()) {
                // Without a sums file or master, the reason shown is the base failure rather than
                // the folder's first fault.
                m.damage = FolderCheckText(k.base);
            } else if (!range) {
                m.damaged = true;
                m.damage = kMasterFileName + u" の月が合いません。"_s;
            } else {
                // The cards that check are the month's as usual; each that does not is named.
                m.master = k.master;
                m.csv = k.files.value(MonthFolderName(m.month) + u".csv"_s);
                for (auto it = k.unreadableCards.cbegin(); it != k.unreadableCards.cend(); ++it)
                    m.unreadable << MonthCards::Unreadable{it.key(), it.value()};
                for (const CardRecord& card : k.cards)
                    m.cards << KeptCard{k.master, card, *range, false, QDate(), folder};
            }
        }
    }
    for (const DeletedEntry& e : ReadDeletedCards(archiveFolder)) {
        const QDate cur = CurrentMonthOf(e.card.master);
        // A deleted card holds the month by its master's range. When its master gave no valid
        // month, it holds the month by its deletion month instead.
        const bool holds = RangeOf(e.card.master, m.month) ||
                           (!cur.isValid() && e.card.deletedOn.isValid() &&
                            QDate(e.card.deletedOn.year(), e.card.deletedOn.month(), 1) == m.month);
        // A damaged deleted card of the month marks the month damaged. When its card is lost too,
        // it is listed in unreadable under its folder name.
        if (!e.whole && holds) {
            m.damaged = true;
            if (m.damage.isEmpty())
                m.damage = QFileInfo(e.folder).fileName() + u"："_s + e.damage;
            if (!e.cardRead)
                m.unreadable << MonthCards::Unreadable{QFileInfo(e.folder).fileName(), e.damage};
        }
        if (!e.cardRead)
            continue;
        // Only a month inside the master's range gives a card, so a deleted card that holds the
        // month by deletion month alone adds no card.
        if (const auto range = RangeOf(e.card.master, m.month)) {
            KeptCard k = e.card;
            k.range = *range;
            m.cards << k;
        }
    }
    // With no live cards and no CSV, the month's master is taken from its first card, so Days and
    // LastColumn still have a layout.
    if (!m.onCards && m.csv.isEmpty() && !m.cards.isEmpty())
        m.master = m.cards.first().master; // a month kept only by deleted cards
    return m;
}

// The master goes in before SetCalendarValues runs, so the calendar is set on a state that already
// holds the kept card's months. The card is put in last.
void PutKeptCard(RecorderState& scratch, const KeptCard& card, const QDate& today) {
    scratch.master = card.master;
    SetCalendarValues(scratch, today);
    scratch.card.Put(card.card);
}

// Starts from the snapshot's CSV as stored. When a CSV exists, only deleted employees' cards are
// added, because the snapshot's own cards are already in it. With no CSV, every card becomes a
// block.
QByteArray MonthBrowseBytes(const MonthCards& month) {
    QByteArray bytes = month.csv;
    QStringList lines;
    // Each block takes the month's twoPairs, so its columns match the CSV it follows.
    const auto sameLayout = [&month](TTCH master) {
        master.twoPairs = month.master.twoPairs;
        return master;
    };
    for (const KeptCard& k : month.cards)
        if (month.csv.isEmpty() || k.deleted)
            lines << CardsCsvLines(sameLayout(k.master), {k.card}, k.range);
    // All added lines are encoded together once and appended after the CSV bytes.
    if (!lines.isEmpty())
        bytes += EncodeCardFile(lines);
    return bytes;
}

QString KeptCardName(const KeptCard& card) {
    if (!card.deleted)
        return card.card.header.displayName;
    return card.card.header.displayName + u" (削除 "_s +
           card.deletedOn.toString(u"yyyy/MM/dd"_s) + u")"_s;
}
