/*
 * Reads the archive for payroll figures. A kept folder is read at most once per run (each
 * BeginReading starts one), and again only when its sums file's time or size changes. The deleted
 * folder is scanned to learn when each employee number was deleted. Punches serves the present
 * holder of a number and leaves out the months of earlier holders. LeaverSource serves one deleted
 * employee's own months, and Leavers lists the deleted employees with punches, or unreadable data,
 * in a month. folders_ owns the cached Folder objects.
 */
#include "archive/ArchiveMonths.h"

#include "archive/KeptMonths.h"
#include "worktime/PunchPairing.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;

struct ArchiveMonths::Folder {
    // -1 means never looked at, so the first Read in any run reads the folder from disk.
    qint64 looked = -1; // the run in which the sums file was last looked at
    QDateTime sumsTime;
    qint64 sumsSize = -1;
    KeptFolder kept;
};

ArchiveMonths::ArchiveMonths(QString archiveFolder) : archive_(std::move(archiveFolder)) {}

ArchiveMonths::~ArchiveMonths() { qDeleteAll(folders_); }

QList<YearMonth> ArchiveMonths::MonthsKept() const {
    QList<YearMonth> months;
    const QStringList names =
        QDir(archive_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString& name : names)
        if (const QDate m = MonthOfFolderName(name); m.isValid())
            months << YearMonth::Of(m);
    return months;
}

void ArchiveMonths::BeginReading() { ++run_; }

const ArchiveMonths::Folder* ArchiveMonths::Read(const QString& name) {
    // A folder already looked at in this run is returned as is, without touching the disk.
    if (const auto it = folders_.constFind(name); it != folders_.cend() && (*it)->looked == run_)
        return *it;
    const QString path = QDir(archive_).filePath(name);
    // One look at the sums file tells whether the folder changed; without it, whether the
    // month is kept at all.
    const QFileInfo sums(QDir(path).filePath(kSumsFileName));
    const bool hasSums = sums.exists();
    // With neither a sums file nor a directory, the cached entry is dropped and deleted; a
    // directory without sums is still read, with no time and a size of -1.
    if (!hasSums && !QFileInfo(path).isDir()) {
        delete folders_.take(name);
        return nullptr;
    }
    const QDateTime time = hasSums ? sums.lastModified() : QDateTime();
    const qint64 size = hasSums ? sums.size() : -1;
    Folder*& f = folders_[name];
    // The kept data is reread only when the sums file's time or size differs from what was seen
    // last.
    if (!f || f->sumsTime != time || f->sumsSize != size) {
        delete f;
        f = new Folder{-1, time, size, ReadKeptFolder(path, KeptParts::CardsOnly)};
    }
    f->looked = run_;
    return f;
}

void ArchiveMonths::LookAtDeleted() {
    if (deletedLooked_ == run_)
        return;
    const QFileInfo deleted(QDir(archive_).filePath(kDeletedFolderName));
    const QDateTime time = deleted.exists() ? deleted.lastModified() : QDateTime();
    // The first call always scans; later calls rescan only when the deleted folder's modification
    // time has changed.
    const bool first = deletedLooked_ < 0;
    deletedLooked_ = run_;
    if (!first && time == deletedTime_)
        return;
    deletedTime_ = time;
    deleted_.clear();
    deletions_.clear();
    for (const QString& name :
         QDir(deleted.filePath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const DeletedFolderParts parts = ReadDeletedFolderName(name);
        if (parts.employeeNo == 0 || !parts.date.isValid())
            continue;
        deleted_ << DeletedCard{name, parts.employeeNo, parts.date, QDate()};
    }
    // The stable sort keeps the name order among deletions on the same day.
    std::stable_sort(deleted_.begin(), deleted_.end(),
                     [](const DeletedCard& a, const DeletedCard& b) { return a.date < b.date; });
    // before holds the same number's previous, earlier deletion: number 105 deleted on 2026-01-10
    // and again on 2026-05-20 gives before 2026-01-10 for the second, and LastDeletion(105) gives
    // 2026-05-20.
    for (DeletedCard& d : deleted_) {
        QDate& last = deletions_[d.employeeNo];
        if (last.isValid() && last < d.date)
            d.before = last;
        last = d.date;
    }
}

QDate ArchiveMonths::LastDeletion(int employeeNo) {
    LookAtDeleted();
    return deletions_.value(employeeNo);
}

namespace {
// The employee's punches of a month that a kept folder's cards hold: where names the folder
// for the reasons.
MonthPunches CardMonth(const KeptFolder& k, int employeeNo, YearMonth month,
                       const QString& where) {
    MonthPunches p;
    const auto unreadable = [&p, &where](const QString& why) {
        p.status = MonthPunches::Unreadable;
        p.error = where + u"："_s + why;
        return p;
    };
    if (!k.Readable())
        return unreadable(FolderCheckText(k.base));
    const auto range = RangeOf(k.master, month.First());
    if (!range)
        return unreadable(kMasterFileName + u" の月が合いません。"_s);
    for (const CardRecord& card : k.cards) {
        if (card.header.employeeNo != employeeNo)
            continue;
        const bool previous = *range == CardExportRange::PreviousMonth;
        p.status = MonthPunches::Kept;
        // For the previous month the day count goes in the first argument, and for the current
        // month in the second, the other one being 0.
        p.days = CardPunches(card, previous ? month.Days() : 0, previous ? 0 : month.Days(),
                             k.master.twoPairs);
        return p;
    }
    // A number with no decoded card is Unreadable when its card file is named as unreadable;
    // otherwise the punches stay default.
    if (const auto it = k.unreadableCards.constFind(CardFileName(employeeNo));
        it != k.unreadableCards.cend())
        return unreadable(*it);
    return p;
}

bool AnyPunch(const MonthPunches& p) {
    for (const DayPunches& d : p.days)
        for (const int m : d.minute)
            if (m != kNoPunch)
                return true;
    return false;
}
} // namespace

MonthPunches ArchiveMonths::SnapshotPunches(int employeeNo, YearMonth month) {
    const QString name = MonthFolderName(month.First());
    const Folder* folder = Read(name);
    if (!folder)
        return {};
    return CardMonth(folder->kept, employeeNo, month, u"過去のタイムカード "_s + name);
}

MonthPunches ArchiveMonths::Punches(int employeeNo, YearMonth month) {
    // A month that left the cards before the number's last holder was deleted (its snapshot
    // written by the first of the deletion's month) is that person's: not the present
    // holder's, who came later.
    if (const QDate deleted = LastDeletion(employeeNo);
        deleted.isValid() &&
        month.First() <= QDate(deleted.year(), deleted.month(), 1).addMonths(-2))
        return {};
    return SnapshotPunches(employeeNo, month);
}

// One deleted employee's months: the two months of their deleted card, and before them the
// snapshots written while they held the number (after the number's deletion before theirs).
class ArchiveMonths::LeaverSource : public MonthSource {
  public:
    LeaverSource(ArchiveMonths& archive, DeletedCard card)
        : archive_(archive), card_(std::move(card)) {}
    QList<YearMonth> MonthsKept() const override { return archive_.MonthsKept(); }
    MonthPunches Punches(int employeeNo, YearMonth month) override {
        if (employeeNo != card_.employeeNo)
            return {};
        const Folder* folder = archive_.Read(Path());
        if (!folder)
            return {};
        const KeptFolder& k = folder->kept;
        // The card's months: from its master, or when that cannot be read, the deletion's.
        const YearMonth current = k.Readable() ? YearMonth{k.master.year, k.master.month}
                                               : YearMonth::Of(card_.date);
        const QString where = u"削除したカード "_s + card_.name;
        // The card's two months are read from the deleted folder itself and not from the month
        // snapshots.
        if (month == current || month == current.Plus(-1))
            return CardMonth(k, employeeNo, month, where);
        const auto theirs = [](const QDate& deletion) {
            return YearMonth::Of(deletion).Plus(-2);
        };
        // Older months come from the snapshots, but only those after the previous deletion's
        // cutoff: with before 2026-01-10 that cutoff is 2025-11, so only later months count.
        if (month < current.Plus(-1) &&
            (!card_.before.isValid() || theirs(card_.before) < month))
            return archive_.SnapshotPunches(employeeNo, month);
        return {};
    }
    Leaver Who() const {
        Leaver l{card_.employeeNo, card_.date, QString(), QString(), card_.name};
        const Folder* folder = archive_.Read(Path());
        // The names come from the card only when the folder holds exactly one readable card;
        // otherwise the text between the first and the last "_" is used, which also holds for a
        // name with "-2" after the date.
        if (folder && folder->kept.Readable() && folder->kept.cards.size() == 1) {
            l.displayName = folder->kept.cards.first().header.displayName;
            l.legalName = folder->kept.cards.first().header.legalName;
        } else {
            // The name the folder was given: "<number>_<display name>_<date>".
            l.displayName = card_.name.section(u'_', 1, -2);
        }
        return l;
    }

  private:
    QString Path() const { return kDeletedFolderName + u'/' + card_.name; }
    ArchiveMonths& archive_;
    DeletedCard card_;
};

QList<Leaver> ArchiveMonths::Leavers(YearMonth month) {
    LookAtDeleted();
    QList<Leaver> list;
    for (const DeletedCard& d : std::as_const(deleted_)) {
        // d.name comes from deleted_, so LeaverMonths returns the LeaverSource it made for that
        // name.
        auto* source = static_cast<LeaverSource*>(LeaverMonths(d.name));
        const MonthPunches p = source->Punches(d.employeeNo, month);
        // Unreadable months are listed too, so a gap in the data still shows the person.
        if (p.status == MonthPunches::Unreadable || AnyPunch(p))
            list << source->Who();
    }
    return list;
}

MonthSource* ArchiveMonths::LeaverMonths(const QString& key) {
    LookAtDeleted();
    // Made once each and kept with the archive: what the caller was given stays valid.
    for (const DeletedCard& d : std::as_const(deleted_)) {
        if (d.name != key)
            continue;
        // Sources are kept by name and never removed, even when a rescan drops the name, so a
        // pointer already handed out stays valid.
        std::shared_ptr<LeaverSource>& source = leavers_[key];
        if (!source)
            source = std::make_shared<LeaverSource>(*this, d);
        return source.get();
    }
    return nullptr;
}
