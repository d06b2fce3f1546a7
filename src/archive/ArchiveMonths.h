// The archive's months as the payroll figures read them: every month a snapshot keeps, and
// one employee's punches of such a month, read from the snapshot only after its sums check.
#pragma once

#include "worktime/WorkMonths.h"

#include <QDateTime>
#include <QHash>
#include <QString>

struct KeptFolder;

class ArchiveMonths : public MonthSource {
  public:
    explicit ArchiveMonths(QString archiveFolder);
    ~ArchiveMonths() override;

    // The months of the snapshots, newest first (a set-aside or unfinished folder is none).
    QList<YearMonth> MonthsKept() const override;
    // NotKept when the month has no snapshot or the employee no card in it; Unreadable (with
    // the reason) when the snapshot does not check or the card does not decode.
    MonthPunches Punches(int employeeNo, YearMonth month) override;
    // The snapshots and the deleted cards are looked at again, once each, after this.
    void BeginReading() override;

  private:
    struct Folder;
    // The day the employee number's last holder was deleted (invalid: never): the months
    // kept before then are that person's, not the number's present holder's.
    QDate LastDeletion(int employeeNo);
    // nullptr when the month has no folder.
    const Folder* Read(const QString& name);

    QString archive_;
    // A snapshot is written once and never changed, so each is read and checked once; a
    // folder whose sums file has changed since (set aside and kept anew) is read again.
    QHash<QString, Folder*> folders_;
    // The deleted cards' numbers and days, read again when their folder changes.
    QDateTime deletedTime_;
    qint64 deletedLooked_ = -1; // the run in which the deleted folder was last looked at
    QHash<int, QDate> deletions_;
    qint64 run_ = 0;
};
