// The main window and the day: the day routine at start-up and at midnight, the date of the
// clock watched (a PC woken from sleep, a clock set by hand), and the day panel.
#include "recorder/UeTC.h"

#include "archive/Archive.h"
#include "calendar/CalendarCommands.h"
#include "calendar/HolidayHooks.h"
#include "cards/CardCommands.h"
#include "cards/CorrectionLog.h"
#include "timeclock/DayRoutine.h"
#include "ui/TimeChangeNotifier.h"

#include <QLabel>
#include <QPalette>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
// The day routine's hooks of the running recorder: the holidays, the archive that keeps the
// months leaving the cards, and the log for pruning and for what automatic work could not do.
class RecorderDayHooks : public HolidayHooks {
public:
    RecorderDayHooks(Holidays& holidays, CorrectionLog* log, QString archive,
                     std::function<void(const QString&)> tell)
        : HolidayHooks(holidays), log_(log), archive_(std::move(archive)), tell_(std::move(tell)) {}
    void PruneLog(const QDate& keepFrom) override { log_->PruneLog(keepFrom); }
    void ReportError(const QString& text) override { log_->AddOperationEntry(text); }
    QString KeepLeavingMonths(const RecorderState& s, const MonthShift& shift) override {
        QStringList notes;
        const QString why = ::KeepLeavingMonths(archive_, s, shift, &notes);
        // A shift that waits (for room on the disk) keeps trying every few seconds and
        // finds its snapshot kept each time: each note is told once.
        for (const QString& note : std::as_const(notes))
            if (!told_.contains(note)) {
                told_ << note;
                log_->AddOperationEntry(note);
            }
        return why;
    }
    void MonthShiftStopped(const QString& why) override {
        if (why.isEmpty()) {
            log_->AddOperationEntry(u"止めていた月替わりを行いました。"_s);
            return;
        }
        log_->AddOperationEntry(QString(why).replace(u'\n', u' '));
        tell_(why);
    }

private:
    CorrectionLog* log_;
    QString archive_;
    QStringList told_;
    std::function<void(const QString&)> tell_;
};

} // namespace

void TfTC::MakeDayHooks() {
    recorderHooks_ = std::make_unique<RecorderDayHooks>(
        calendar_->HolidayData(), cards_->Log(), ctx_.folders.archive, [this](const QString& why) {
            // Shown once the day routine is over (at start-up, before the message dialog
            // exists), in the box that closes by itself: the PC may be unattended.
            QTimer::singleShot(0, this,
                               [this, why] { Tell({u"タイムカードの月替わり"_s, why, QString()}); });
        });
    dayHooks_ = recorderHooks_.get();
}

void TfTC::RunDayRoutine() {
    // A restore is replacing the cards: the day waits for it (its end runs the routine, and
    // the day check turns a day that began meanwhile).
    if (state_.restoring)
        return;
    const QDateTime now = ctx_.clock->Now();
    ShowDayPanel(DayRoutine(state_, now, *dayHooks_, this), now.date());
    ArmMidnightTimer();
}

void TfTC::ShowDayPanel(const DayPanel& panel, const QDate& date) {
    panelDate_ = date;
    dayLabel_->setText(panel.dayText);
    weekLabel_->setText(panel.weekText);
    QPalette dp = dayLabel_->palette();
    dp.setColor(QPalette::WindowText, panel.dayColor);
    dayLabel_->setPalette(dp);
    QPalette wp = weekLabel_->palette();
    wp.setColor(QPalette::WindowText, panel.weekColor);
    weekLabel_->setPalette(wp);
}

void TfTC::WatchTheClock() {
    midnightTimer_ = new QTimer(this);
    midnightTimer_->setObjectName(u"MidnightTimer"_s);
    midnightTimer_->setSingleShot(true);
    midnightTimer_->setTimerType(Qt::PreciseTimer);
    connect(midnightTimer_, &QTimer::timeout, this, &TfTC::OnMidnight);
    timeChange_ = new TimeChangeNotifier(this);
    connect(timeChange_, &TimeChangeNotifier::TimeChanged, this, &TfTC::OnTimeChanged);
    // Timers run on the monotonic clock, which stands still while the PC sleeps: the
    // midnight timer of a PC that slept over midnight fires hours late. The wall clock's date
    // is looked at every few seconds instead.
    dayCheckTimer_ = new QTimer(this);
    dayCheckTimer_->setObjectName(u"DayCheckTimer"_s);
    connect(dayCheckTimer_, &QTimer::timeout, this, &TfTC::CheckTheDay);
    dayCheckTimer_->start(5000);
}

void TfTC::ArmMidnightTimer() {
    if (midnightTimer_)
        midnightTimer_->start(MidnightIntervalMs(ctx_.clock->Now()));
}

void TfTC::TurnDay(const QDateTime& now) {
    if (state_.restoring)
        return;
    if (cards_) // first: the file named after the new day holds the day that ended
        cards_->SaveAllCards();
    state_.todayFlags.fill(0);
    ShowDayPanel(DayRoutine(state_, now, *dayHooks_, this), now.date());
    ArmMidnightTimer();
}

void TfTC::CatchUpDay(const QDateTime& now) {
    if (!started_)
        return;
    if (DayHasTurned(state_, now))
        TurnDay(now);
    else if (!state_.monthShiftStopped.isEmpty())
        // A month shift that stopped (its months could not be kept) is tried again at every
        // check, so that the cards move on as soon as it can be done.
        RunDayRoutine();
    else if (now.isValid() && now.date() != panelDate_)
        // The clock was set back over midnight, or came forward again to a day already
        // turned: the panel shows the clock's date, and nothing else changes.
        ShowDayPanel(DayPanelFor(now.date(), *dayHooks_), now.date());
}

void TfTC::CheckTheDay() { CatchUpDay(ctx_.clock->Now()); }

void TfTC::OnMidnight() {
    const QDateTime now = ctx_.clock->Now();
    if (DayHasTurned(state_, now)) {
        TurnDay(now);
        return;
    }
    CatchUpDay(now);
    ArmMidnightTimer();
}

void TfTC::OnTimeChanged() {
    // A clock set to a later date (or moved by waking from sleep) leaves yesterday's column
    // flags behind: the day is turned as at midnight. Within the same day, or back to an
    // earlier one, only the routine, which moves no card and clears nothing.
    const QDateTime now = ctx_.clock->Now();
    if (started_ && DayHasTurned(state_, now))
        TurnDay(now);
    else
        RunDayRoutine();
    if (cards_)
        cards_->Log()->AddOperationEntry(u"日時変更"_s);
}

void TfTC::RefreshDayPanel() {
    const QDate date = ctx_.clock->Now().date();
    ShowDayPanel(DayPanelFor(date, *dayHooks_), date);
}

void TfTC::LogOperation(const QString& text) {
    if (cards_)
        cards_->Log()->AddOperationEntry(text);
}
