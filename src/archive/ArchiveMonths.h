// The archive's months as the payroll figures read them: every month a snapshot keeps, and
// one employee's punches of such a month, read from the snapshot only after the card's own
// sum checks (a damaged card of a month costs only itself); and the deleted employees, each
// with the months that are theirs.
#pragma once

#include "worktime/WorkMonths.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <memory>

struct KeptFolder;

class ArchiveMonths : public MonthSource {
  public:
    explicit ArchiveMonths(QString archiveFolder);
    ~ArchiveMonths() override;

    // The months of the snapshots, newest first (a set-aside or unfinished folder is none).
    QList<YearMonth> MonthsKept() const override;
    // NotKept when the month has no snapshot or the employee no card in it; Unreadable (with
    // the reason) when the card's sum does not match, or the snapshot's sums or master do
    // not check, or the card does not decode.
    MonthPunches Punches(int employeeNo, YearMonth month) override;
    // The snapshots and the deleted cards are looked at again, once each, after this.
    void BeginReading() override;
    // Every deleted card (Archive/deleted) whose months give a punch in the month, or whose
    // card of the month cannot be read. Their months: the two their deleted card holds, and
    // the snapshots' months that left the cards while they held the number.
    QList<Leaver> Leavers(YearMonth month) override;
    MonthSource* LeaverMonths(const QString& key) override;

  private:
    struct Folder;
    struct DeletedCard {
        QString name; // the folder's, below deleted/
        int employeeNo = 0;
        QDate date;
        QDate before; // the number's deletion before this one (invalid: none)
    };
    class LeaverSource;
    friend class LeaverSource;

    // The deleted cards, looked at once in a run, read again when their folder changes.
    void LookAtDeleted();
    // The day the employee number's last holder was deleted (invalid: never): the months
    // kept before then are that person's, not the number's present holder's.
    QDate LastDeletion(int employeeNo);
    // An employee number's card of a snapshot, whoever held the number then.
    MonthPunches SnapshotPunches(int employeeNo, YearMonth month);
    // nullptr when there is no such folder (a path below the archive folder).
    const Folder* Read(const QString& name);

    QString archive_;
    // A snapshot is written once and never changed, so each is read and checked once; a
    // folder whose sums file has changed since (set aside and kept anew) is read again.
    QHash<QString, Folder*> folders_;
    QDateTime deletedTime_;
    qint64 deletedLooked_ = -1; // the run in which the deleted folder was last looked at
    QList<DeletedCard> deleted_; // by date of deletion
    QHash<int, QDate> deletions_;
    QHash<QString, std::shared_ptr<LeaverSource>> leavers_;
    qint64 run_ = 0;
};
