#include "calendar/CalendarCommands.h"

#include "calendar/Holidays.h"
#include "calendar/UCalender.h"

#include <QAction>
#include <QDir>
#include <QWidget>

using namespace Qt::StringLiterals;

std::span<const CommandDef> CalendarCommands::Defs() {
    using K = QKeySequence;
    static const CommandDef defs[] = {
        {u"ActCalender", u"月間カレンダー(&D)...", K(Qt::Key_F7), CmdClass::Always, 170,
         u"月ごとのカレンダーを表示"},
        {u"ActKyujitu", u"職場の休日の設定(&Y)...", K(), CmdClass::AdminOnly, 180,
         u"指定した休日はカレンダー等に反映"},
    };
    return defs;
}

CalendarCommands::CalendarCommands(RecorderHost& host) : host_(host) {
    RecorderContext& ctx = host_.Context();
    QDir().mkpath(ctx.folders.share);
    holidays_ = std::make_unique<Holidays>(ctx.folders.share);
    holidays_->LoadHolidays(BothParts);
    connect(host_.Action(u"ActCalender"_s), &QAction::triggered, this, [this] {
        Calender()->ShowModal(CalenderMode::MonthCalendar, host_.Window()->frameGeometry());
        host_.SuppressInputMethod();
    });
    connect(host_.Action(u"ActKyujitu"_s), &QAction::triggered, this, [this] {
        Calender()->ShowModal(CalenderMode::HolidaySetting, host_.Window()->frameGeometry());
        host_.RefreshDayPanel();
        host_.SuppressInputMethod();
    });
}

TCalender* CalendarCommands::Calender() {
    // The window keeps nothing of its own from one run to the next and shows the holidays
    // loaded above, so it is made when it is first shown: its fonts and layout cost the
    // start-up time of the first paint otherwise.
    if (!calender_) {
        RecorderContext& ctx = host_.Context();
        calender_ =
            new TCalender(*holidays_, host_.State(), *ctx.messages, *ctx.help, host_.Window());
    }
    return calender_;
}

CalendarCommands::~CalendarCommands() {
    delete calender_; // before the holidays it shows
}
