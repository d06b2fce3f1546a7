#!/usr/bin/env python3
"""The month's summary (月次集計) CSV of a fixture, computed from the rules as they read, apart
from the program's code: the test compares the program's file with this one line by line.

Usage: summary_reference.py FIXTURE YYYY-MM [autobreak=1] [rest=7] [weekstart=7] [start=4]
       [special=0] [m45=45] [y360=360] [m100=100] [a80=80] [y720=720] [times=6]
       [manager=NO ...]
Writes the CSV (code page 932, CR LF) to standard output. manager=NO (as often as needed): that
employee is a manager, whose overtime and holiday work do not apply ("—") and who has no flags.

Where the program adds up spans with overlaps of intervals, this walks every minute of every
pair; where the program runs one pass over the days kept, this takes every day of the fixture.
"""
import datetime as dt
import sys

NIGHT_FROM, NIGHT_TO = 22 * 60, 5 * 60


def parse(path):
    today = None
    employees = []  # [no, column, row, display, legal, {date: [m1..m4]}]
    for raw in open(path, encoding="utf-8"):
        line = raw.rstrip("\n")
        if not line.strip() or line.startswith("#"):
            continue
        if line.startswith("today "):
            _, d, t = line.split()
            today = dt.datetime.strptime(d + " " + t, "%Y-%m-%d %H:%M")
        elif line.startswith("employee\t"):
            _, no, col, row, display, legal = line.split("\t")
            employees.append([int(no), int(col), int(row), display, legal, {}])
        elif line.startswith("fill "):
            words = line.split()
            first = dt.date.fromisoformat(words[1])
            last = dt.date.fromisoformat(words[2])
            which = words[3]
            d = first
            while d <= last:
                wd = d.isoweekday()
                if (which == "all" or (which == "weekdays" and wd <= 5)
                        or (which == "saturdays" and wd == 6)
                        or (which == "sundays" and wd == 7)):
                    employees[-1][5][d] = cells(words[4:])
                d += dt.timedelta(days=1)
        else:
            words = line.split()
            employees[-1][5][dt.date.fromisoformat(words[0])] = cells(words[1:])
    return today, employees


def cells(words):
    out = [None] * 4
    for i, w in enumerate(words[:4]):
        if w != "-":
            h, m = w.split(":")
            out[i] = int(h) * 60 + int(m)
    return out


def pair(dates, rows, now):
    """Clock-outs end the clock-in open before them, on its own row or, for the next
    morning, on the row after it. Returns the pairs (clock-in day index, start, end on the
    clock-in day's clock), the days with a punch that lacks its other end, and the days whose
    only punches are the end of the night before."""
    pairs, missing, tails = [], set(), {}
    open_in = None  # (day index, minute)
    for d, row in enumerate(rows):
        for col, minute in enumerate(row):
            if minute is None:
                continue
            if col % 2 == 0:
                if open_in is not None:
                    missing.add(open_in[0])
                open_in = (d, minute)
                continue
            if open_in is not None and open_in[0] == d:
                end = minute if minute >= open_in[1] else minute + 1440
                pairs.append((d, open_in[1], end))
            elif open_in is not None and open_in[0] == d - 1 and minute <= open_in[1]:
                pairs.append((d - 1, open_in[1], minute + 1440))
                tails[d] = tails.get(d, 0) + 1
            else:
                if open_in is not None:
                    missing.add(open_in[0])
                missing.add(d)
            open_in = None
    if open_in is not None:
        opened = dt.datetime.combine(dates[open_in[0]], dt.time()) + dt.timedelta(minutes=open_in[1])
        if now - opened > dt.timedelta(hours=24):
            missing.add(open_in[0])
    worked = set()
    for d, row in enumerate(rows):
        if sum(m is not None for m in row) > tails.get(d, 0):
            worked.add(d)
    return pairs, missing, worked


def days_of(employee, today, rules):
    data = employee[5]
    first = min(list(data) + [today.date()]).replace(day=1)
    last = dt.date(today.year, 12, 31)
    dates = []
    d = first
    while d <= last:
        dates.append(d)
        d += dt.timedelta(days=1)
    rows = [data.get(x, [None] * 4) for x in dates]
    pairs, missing, worked = pair(dates, rows, today)
    out = []
    for i, date in enumerate(dates):
        mine = [p for p in pairs if p[0] == i]
        span = night = rest = 0
        for _, start, end in mine:
            for t in range(start, end):
                clock = t % 1440
                on = date + dt.timedelta(days=t // 1440)
                span += 1
                night += clock >= NIGHT_FROM or clock < NIGHT_TO
                rest += on.isoweekday() == rules["rest"]
        brk = 0
        if rules["autobreak"] and len(mine) == 1:
            # The least break for the work that remains: the smallest b with which the work
            # left asks no more (past 6:00 of work 45 minutes, past 8:00 60).
            brk = next(b for b in range(61)
                       if b >= (60 if span - b > 480 else 45 if span - b > 360 else 0))
        work = span - brk
        holiday = min(rest, work)
        daily = max(0, work - holiday - 480)
        out.append({"date": date, "pairs": len(mine), "work": work, "night": min(night, work),
                    "holiday": holiday, "daily": daily, "worked": i in worked,
                    "missing": i in missing})
    # The week: regular time summed from its first day; past 40:00 is overtime of the day.
    total = 0
    for i, d in enumerate(out):
        if i == 0 or d["date"].isoweekday() == rules["weekstart"]:
            total = 0
        before = total
        total += d["work"] - d["holiday"] - d["daily"]
        d["weekly"] = max(0, total - 2400) - max(0, before - 2400)
    return out


def month_sums(days):
    sums = {}
    for d in days:
        key = (d["date"].year, d["date"].month)
        s = sums.setdefault(key, {"days": 0, "work": 0, "over": 0, "night": 0, "holiday": 0,
                                  "missing": 0})
        s["days"] += d["worked"]
        s["work"] += d["work"]
        s["over"] += d["daily"] + d["weekly"]
        s["night"] += d["night"]
        s["holiday"] += d["holiday"]
        s["missing"] += d["missing"]
    return sums


def month_before(ym, k):
    y, m = ym
    n = y * 12 + (m - 1) - k
    return (n // 12, n % 12 + 1)


def flags(sums, ym, rules):
    zero = {"over": 0, "holiday": 0}
    start = ym
    while start[1] != rules["start"]:
        start = month_before(start, 1)
    year, times = 0, 0
    m = start
    while m <= ym:
        over = sums.get(m, zero)["over"]
        year += over
        times += over > rules["m45"] * 60
        m = month_before(m, -1)
    this = sums.get(ym, zero)
    out = []
    if rules["special"]:
        if this["over"] > rules["m45"] * 60 and times > rules["times"]:
            out.append("%dh超%d回目" % (rules["m45"], rules["times"] + 1))
        if year > rules["y720"] * 60:
            out.append("年%dh超" % rules["y720"])
    else:
        if this["over"] > rules["m45"] * 60:
            out.append("月%dh超" % rules["m45"])
        if year > rules["y360"] * 60:
            out.append("年%dh超" % rules["y360"])
    if this["over"] + this["holiday"] >= rules["m100"] * 60:
        out.append("月%dh以上" % rules["m100"])
    for k in range(2, 7):
        total = sum(sums.get(month_before(ym, j), zero)["over"]
                    + sums.get(month_before(ym, j), zero)["holiday"] for j in range(k))
        if total / k > rules["a80"] * 60:
            out.append("平均%dh超" % rules["a80"])
            break
    return out


def hm(minutes):
    return "%d:%02d" % (minutes // 60, minutes % 60)


def field(text):
    if any(c == '"' or c == "," or ord(c) <= 32 for c in text):
        return '"' + text.replace('"', '""') + '"'
    return text


def cp932(text):
    out = bytearray()
    # The dash as typed (U+2014) is written as code page 932's own form of it (81 5C).
    for c in text.replace("\u2014", "\u2015"):
        try:
            out += c.encode("cp932")
        except UnicodeEncodeError:
            out += "〓".encode("cp932")
    return bytes(out)


def main():
    fixture, month = sys.argv[1], sys.argv[2]
    ym = (int(month[:4]), int(month[5:7]))
    rules = {"autobreak": 1, "rest": 7, "weekstart": 7, "start": 4, "special": 0, "m45": 45,
             "y360": 360, "m100": 100, "a80": 80, "y720": 720, "times": 6}
    managers = set()
    for arg in sys.argv[3:]:
        k, v = arg.split("=")
        if k == "manager":
            managers.add(int(v))
        else:
            rules[k] = int(v)
    today, employees = parse(fixture)
    lines = ["番号,表示名,書類上の氏名,出勤日数,労働時間,時間外,時間外60h超,深夜,休日,打刻漏れ,"
             "36協定,注記"]
    for e in sorted(employees, key=lambda e: (e[1], e[2])):
        sums = month_sums(days_of(e, today, rules))
        s = sums.get(ym, {"days": 0, "work": 0, "over": 0, "night": 0, "holiday": 0,
                          "missing": 0})
        # Overtime past 60 hours: what the month's overtime (clock-in days of the month) has
        # past 60:00.
        past60 = max(0, s["over"] - 3600)
        if e[0] in managers:
            over = past = holiday = "—"
            flag = ""
        else:
            over, past, holiday = hm(s["over"]), hm(past60), hm(s["holiday"])
            flag = field("・".join(flags(sums, ym, rules)))
        lines.append(",".join([str(e[0]), field(e[3]), field(e[4]), str(s["days"]),
                               hm(s["work"]), over, past, hm(s["night"]), holiday,
                               str(s["missing"]), flag, ""]))
    sys.stdout.buffer.write(b"".join(cp932(line) + b"\r\n" for line in lines))


main()
