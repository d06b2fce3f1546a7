#include "archive/ArchiveMonths.h"

#include "archive/KeptMonths.h"
#include "worktime/PunchPairing.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

struct ArchiveMonths::Folder {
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
    if (const auto it = folders_.constFind(name); it != folders_.cend() && (*it)->looked == run_)
        return *it;
    const QString path = QDir(archive_).filePath(name);
    // One look at the sums file tells whether the folder changed; without it, whether the
    // month is kept at all.
    const QFileInfo sums(QDir(path).filePath(kSumsFileName));
    const bool hasSums = sums.exists();
    if (!hasSums && !QFileInfo(path).isDir()) {
        delete folders_.take(name);
        return nullptr;
    }
    const QDateTime time = hasSums ? sums.lastModified() : QDateTime();
    const qint64 size = hasSums ? sums.size() : -1;
    Folder*& f = folders_[name];
    if (!f || f->sumsTime != time || f->sumsSize != size) {
        delete f;
        f = new Folder{-1, time, size, ReadKeptFolder(path, KeptParts::CardsOnly)};
    }
    f->looked = run_;
    return f;
}

QDate ArchiveMonths::LastDeletion(int employeeNo) {
    if (deletedLooked_ == run_)
        return deletions_.value(employeeNo);
    const QFileInfo deleted(QDir(archive_).filePath(kDeletedFolderName));
    const QDateTime time = deleted.exists() ? deleted.lastModified() : QDateTime();
    const bool first = deletedLooked_ < 0;
    deletedLooked_ = run_;
    if (first || time != deletedTime_) {
        deletedTime_ = time;
        deletions_.clear();
        for (const QString& name :
             QDir(deleted.filePath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const DeletedFolderParts parts = ReadDeletedFolderName(name);
            if (parts.employeeNo == 0 || !parts.date.isValid())
                continue;
            QDate& last = deletions_[parts.employeeNo];
            if (!last.isValid() || parts.date > last)
                last = parts.date;
        }
    }
    return deletions_.value(employeeNo);
}

MonthPunches ArchiveMonths::Punches(int employeeNo, YearMonth month) {
    MonthPunches p;
    // A month that left the cards before the number's last holder was deleted (its snapshot
    // written by the first of the deletion's month) is that person's: not the present
    // holder's, who came later.
    if (const QDate deleted = LastDeletion(employeeNo);
        deleted.isValid() &&
        month.First() <= QDate(deleted.year(), deleted.month(), 1).addMonths(-2))
        return p;
    const QString name = MonthFolderName(month.First());
    const Folder* folder = Read(name);
    if (!folder)
        return p;
    const KeptFolder& k = folder->kept;
    const auto unreadable = [&p, &name](const QString& why) {
        p.status = MonthPunches::Unreadable;
        p.error = u"過去のタイムカード %1："_s.arg(name) + why;
        return p;
    };
    if (!k.check.ok())
        return unreadable(FolderCheckText(k.check));
    const auto range = RangeOf(k.master, month.First());
    if (!range)
        return unreadable(kMasterFileName + u" の月が合いません。"_s);
    for (const CardRecord& card : k.cards) {
        if (card.header.employeeNo != employeeNo)
            continue;
        const bool previous = *range == CardExportRange::PreviousMonth;
        p.status = MonthPunches::Kept;
        p.days = CardPunches(card, previous ? month.Days() : 0, previous ? 0 : month.Days(),
                             k.master.twoPairs);
        return p;
    }
    if (k.undecoded.contains(CardFileName(employeeNo)))
        return unreadable(CardFileName(employeeNo) + u" を読めません。"_s);
    return p;
}
