// The calendar's commands hosted by the main window: the month calendar and the setting of
// the workplace holidays. Owns the holiday data for the whole run.
#pragma once

#include "timeclock/RecorderHost.h"

#include <QObject>
#include <memory>
#include <span>

class Holidays;
class TCalender;

class CalendarCommands : public QObject, public CommandModule {
    Q_OBJECT
public:
    static std::span<const CommandDef> Defs();

    // Reads the holidays (CalenderD.dat, CalenderS.dat); the window is made when first shown.
    explicit CalendarCommands(RecorderHost& host);
    ~CalendarCommands() override;

    Holidays& HolidayData() const { return *holidays_; }
    // The calendar window, made at the first call.
    TCalender* Calender();

private:
    RecorderHost& host_;
    std::unique_ptr<Holidays> holidays_;
    TCalender* calender_ = nullptr;
};
