#include "archive/ArchiveMonths.h"

#include "archive/KeptMonths.h"
#include "worktime/PunchPairing.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

struct ArchiveMonths::Folder {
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

const ArchiveMonths::Folder* ArchiveMonths::Read(const QString& name) {
    const QString path = QDir(archive_).filePath(name);
    // One look at the sums file tells whether the folder changed; without it, whether the
    // month is kept at all.
    const QFileInfo sums(QDir(path).filePath(kSumsFileName));
    const bool hasSums = sums.exists();
    if (!hasSums && !QFileInfo(path).isDir())
        return nullptr;
    const QDateTime time = hasSums ? sums.lastModified() : QDateTime();
    const qint64 size = hasSums ? sums.size() : -1;
    Folder*& f = folders_[name];
    if (f && f->sumsTime == time && f->sumsSize == size)
        return f;
    delete f;
    f = new Folder{time, size, ReadKeptFolder(path, KeptParts::CardsOnly)};
    return f;
}

MonthPunches ArchiveMonths::Punches(int employeeNo, YearMonth month) {
    MonthPunches p;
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
