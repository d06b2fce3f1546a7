// What a month's figures lack when a month they were computed over could not be read: the
// figures are computed from what is readable (a month not read counts as not worked), and
// the note says so, so that no figure changes in silence. Pure function over the figures.
#pragma once

#include "worktime/WorkMonths.h"

// One sentence for each unreadable month that the figures needed (work.unreadable), joined by
// "。", each naming the month and what is incomplete because of it:
//   the month itself:        "2026年9月のカードを読めません：この月の集計・36協定は不完全"
//   the month before:        "…：週の時間外・1日の打刻漏れ・36協定は不完全" (the week when
//                            the month's 1st is not the week's first day, the 1st when a lone
//                            punch on it may have its other end there)
//   the month after:         "…：末日の勤務・打刻漏れは不完全" (when the last day has a
//                            clock-in whose clock-out may be there)
//   a month of the agreement: "…：36協定は不完全"
// "36協定" only when the agreement was checked. Empty when the figures lack nothing.
QString MissingMonthsNote(const EmployeeMonth& work, const WorkRules& rules);
