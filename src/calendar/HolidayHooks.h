// The holiday side of the day routine's hooks: weekly holidays for the day panel, the marks
// of both months and putting them into freshly cleared months. The main window derives
// from it and adds the log's part (PruneLog, ReportError).
#pragma once

#include "calendar/Holidays.h"

#include "timeclock/DayRoutine.h"

class HolidayHooks : public DayRoutineHooks {
  public:
    explicit HolidayHooks(Holidays& holidays) : holidays_(holidays) {}
    bool IsWeeklyHoliday(int weekday) const override {
        return weekday >= 1 && weekday <= 7 && holidays_.IsWeeklyHoliday(weekday);
    }
    void ComputeMonthMarks(const RecorderState& state) override {
        holidays_.ComputeMonthMarks(state);
    }
    void PutCurrentMonthMarks(TTCB& current) override { holidays_.PutCurrentMonthMarks(current); }
    void PutPreviousMonthMarks(TTCB& previous) override {
        holidays_.PutPreviousMonthMarks(previous);
    }

  private:
    Holidays& holidays_;
};
