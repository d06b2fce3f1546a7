/*
 * Options keeps the Set values read from the settings store when it is made and the two word lists
 * read at Start, and applies OK through ApplyOptions in a fixed order: key and input options,
 * holiday marks, pair count, overnight rule, master save, sounds, word lists, card-file settings,
 * HTML path, then the Set values written and the main window told. A failure along the way goes
 * into the ApplyReport and the later steps still run. Until Start gives a view,
 * ApplyMainWindowOptions tells nothing.
 */
#include "admin/Options.h"

#include "admin/Roster.h"
#include "base/FileIO.h"
#include "base/Folders.h"
#include "base/Helpers.h"
#include "base/Settings.h"
#include "calendar/Holidays.h"
#include "timeclock/CorrectionState.h"
#include "ui/KeyboardState.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Today's second pair: second clock-in or second clock-out.
constexpr quint8 kSecondPairFlags = 0x10 | 0x08;

// The errors come first, then one "cannot be read" line per skipped card number, all joined by
// newlines.
QString CardLines(const QList<int>& skipped, const QStringList& errors) {
    QStringList lines = errors;
    for (int n : skipped)
        lines << CardFileName(n) + u": 読めません。"_s;
    return lines.join(u'\n');
}
} // namespace

QString MainWindowOptions::HelpCaption() const {
    return employeeManualOnF1 ? u"社員向けマニアル(&H)"_s : u"ヘルプを表示(&H)"_s;
}

Options::Options(RecorderState& state, SettingsStore& settings, Folders folders,
                 std::function<Holidays*()> holidays)
    : s_(state), settings_(settings), folders_(std::move(folders)), holidays_(std::move(holidays)) {
    // Read at construction, so Set() and PunchSound answer before Start.
    set_ = SetValues::Read(settings_, folders_.documents);
}

QString Options::MemoWordsPath() const {
    return QDir(folders_.share).filePath(kMemoWordsFileName);
}
QString Options::RemarksWordsPath() const {
    return QDir(folders_.share).filePath(kRemarksWordsFileName);
}

void Options::Start(MainWindowOptionsView* view, KeyboardState* keyboard) {
    view_ = view;
    // The share folder is made before the lists are read, so a later write of a list has a folder
    // to go to.
    QDir().mkpath(folders_.share);
    ReadWordLists();
    ApplyMainWindowOptions();
    // Num Lock on for the numeric pad; where the platform cannot tell or switch it, nothing.
    if (set_.numLockAtStart && keyboard && !keyboard->NumLockOn())
        keyboard->SwitchNumLockOn();
}

WorkingPaths Options::CommittedPaths() const {
    // In the order of WorkingPaths' fields: the two sounds, the save-all folder, the HTML file.
    return {set_.clockInSound, set_.clockOutSound, set_.saveAllFolder, set_.html.outputPath};
}

OptionsInput Options::CurrentInput() const {
    const TTCH& m = s_.master;
    OptionsInput in;
    in.numPadKeys = m.numPadKeys;
    in.shiftKeys = m.shiftKeys;
    in.doubleClick = m.doubleClickInput;
    in.employeeManualOnF1 = m.employeeManualOnF1;
    in.undoMinutes = m.undoMinutes;
    in.twoPairs = m.twoPairs;
    in.overnightRule = m.overnightRule;
    in.holidayMark = m.holidayMark;
    in.holidayChar = m.holidayChar;
    in.numLockAtStart = set_.numLockAtStart;
    in.sound = set_.sound;
    in.saveAll = set_.saveAll;
    in.textExtension = set_.textExtension;
    in.memoWords = memoWords_;
    in.remarksWords = remarksWords_;
    return in;
}

bool Options::NumPadKeysInUse() const {
    // A single pad key held by anyone keeps the pad option on.
    return CountUsedKeys(s_).pad > 0;
}
bool Options::ShiftKeysInUse() const {
    return CountUsedKeys(s_).shift > 0;
}

ApplyReport Options::ApplyOptions(const OptionsInput& input, const WorkingPaths& paths) {
    ApplyReport report;
    TTCH& m = s_.master;
    // 1. The key options cannot be taken from under keys that are assigned.
    m.numPadKeys = input.numPadKeys || NumPadKeysInUse();
    // Unticking the Shift option while an employee still holds a Shift key leaves shiftKeys true.
    m.shiftKeys = input.shiftKeys || ShiftKeysInUse();
    m.doubleClickInput = input.doubleClick;
    // Out-of-range input is clamped: 75 minutes become 59, -1 becomes 0.
    m.undoMinutes = quint16(std::clamp(input.undoMinutes, 0, 59));
    m.employeeManualOnF1 = input.employeeManualOnF1;
    set_.numLockAtStart = input.numLockAtStart;
    // 2. Holiday marks.
    ApplyHolidayMark(input, report);
    // 3. One or two pairs.
    report.pairs = SwitchPairCount(input.twoPairs);
    // A Refused outcome adds nothing here; it carries its own message in report.pairs.
    if (!report.pairs.skipped.isEmpty() || !report.pairs.errors.isEmpty())
        report.errors << u"タイムカードの出退勤の状態を保存出来ません。\n\n"_s +
                             CardLines(report.pairs.skipped, report.pairs.errors);
    // 4. Overnight clock-outs.
    m.overnightRule = quint8(std::clamp(input.overnightRule, 0, 2));
    // 5. The master file.
    if (const SaveResult r = SaveMaster(s_.card.Folder(), m); !r)
        report.errors << kMasterFileName + u" の保存が出来ません。\n\n"_s + r.error;
    // 6. Sounds.
    set_.sound = input.sound;
    set_.clockInSound = paths.clockInSound;
    set_.clockOutSound = paths.clockOutSound;
    // 7. Word lists.
    ApplyWordLists(input, report);
    // 8. Card files.
    set_.saveAll = input.saveAll;
    set_.textExtension = input.textExtension;
    set_.saveAllFolder = paths.saveAllFolder;
    // 9. The HTML output file; its switches are committed by the HTML pages (SetHtml).
    set_.html.outputPath = paths.htmlFile;
    // A crash after OK must not undo the administrator's options: written now, not at exit.
    WriteSetValues();
    // 10.
    ApplyMainWindowOptions();
    return report;
}

void Options::ApplyHolidayMark(const OptionsInput& input, ApplyReport& report) {
    TTCH& m = s_.master;
    // An empty or blank character keeps the current one, so the mark can never be set to nothing.
    QString newChar = TrimRightBlanks(input.holidayChar);
    if (newChar.isEmpty())
        newChar = m.holidayChar;
    // Neither the switch nor the character changed: no marks are computed or written.
    if (input.holidayMark == m.holidayMark && newChar == m.holidayChar)
        return;
    const QString oldChar = m.holidayChar;
    m.holidayMark = input.holidayMark;
    m.holidayChar = newChar;
    Holidays* h = holidays_ ? holidays_() : nullptr;
    if (!h)
        return; // no calendar yet: the next day routine computes the marks
    // The month's marks are computed before they are applied to all cards along with the former
    // character.
    h->ComputeMonthMarks(s_);
    const MarksResult marks = h->ApplyMarksToAllCards(s_, oldChar);
    if (!marks.ok())
        report.errors << u"タイムカードのメモ欄に休日を反映出来ません。\n\n"_s +
                             CardLines(marks.skipped, marks.errors);
}

PairSwitch Options::SwitchPairCount(bool twoPairs) {
    PairSwitch result;
    TTCH& m = s_.master;
    if (twoPairs == m.twoPairs)
        return result;
    if (!twoPairs) {
        for (int n = kFirstEmployeeNo; n <= kLastEmployeeNo; ++n) {
            // Going back to one pair is refused while any employee in use has today's second
            // clock-in or clock-out set; the first such employee is named, and neither the record
            // nor any card is changed.
            if (m.InUse(n) && (s_.todayFlags[n] & kSecondPairFlags)) {
                result.outcome = PairSwitch::Refused;
                result.message = u"タイムカードの出退勤欄の数の変更はしません。\n"_s + s_.names[n] +
                                 u" さんの今日の「出」または「退」の欄が入力済みです。"_s;
                return result;
            }
        }
    }
    // The number of time columns and of card grid columns follow the option.
    m.twoPairs = twoPairs;
    result.outcome = PairSwitch::Switched;
    for (int n = kFirstEmployeeNo; n <= kLastEmployeeNo; ++n) {
        // Employees not in use, and those for whom DerivePunchState returns false, are left
        // untouched.
        if (!m.InUse(n) || !DerivePunchState(s_, n))
            continue;
        // A card that cannot be read is never written back from a partly filled buffer.
        if (!s_.card.Ensure(n)) {
            result.skipped << n;
            continue;
        }
        // The re-derived punch state goes into the card header before the card is saved.
        s_.card.Header().punchState = s_.punchState[n];
        if (const SaveResult r = s_.card.SaveCard(); !r) {
            result.errors << r.error;
            s_.card.Clear(); // the file keeps its state; read it again next time
        }
    }
    return result;
}

void Options::ApplyWordLists(const OptionsInput& input, ApplyReport& report) {
    // Compared with the lists held before OK, not with the files, so the callback fires only when
    // the dialog altered a list, even if a write then fails.
    const bool changed = input.memoWords != memoWords_ || input.remarksWords != remarksWords_;
    memoWords_ = input.memoWords;
    remarksWords_ = input.remarksWords;
    // Only a list that differs from its file is written.
    const auto write = [&report](const QString& path, const QStringList& lines,
                                 QStringList& inFile) {
        if (lines == inFile)
            return;
        if (const SaveResult r = SaveTextFile(path, lines); r)
            inFile = lines;
        else
            report.errors << QFileInfo(path).fileName() + u" の保存が出来ません。\n\n"_s + r.error;
    };
    write(MemoWordsPath(), memoWords_, memoFile_);
    write(RemarksWordsPath(), remarksWords_, remarksFile_);
    if (changed && wordListsChanged)
        wordListsChanged(memoWords_, remarksWords_);
}

void Options::SetHtml(const HtmlSettings& html) {
    set_.html = html;
    // Written and flushed at once, as in ApplyOptions, and the main window's HTML button and
    // command follow the new switches.
    WriteSetValues();
    ApplyMainWindowOptions();
}

QString Options::PunchSound(bool clockIn) const {
    // With sounds off the stored paths are kept but no file is handed out.
    if (!set_.sound)
        return {};
    return clockIn ? set_.clockInSound : set_.clockOutSound;
}

MainWindowOptions Options::MainWindow() const {
    MainWindowOptions o;
    o.htmlButtonVisible = set_.html.ShowButton();
    o.htmlCommandEnabled = set_.html.output;
    o.autoHtml = set_.html.AutoOutput();
    o.employeeManualOnF1 = s_.master.employeeManualOnF1;
    return o;
}

void Options::ApplyMainWindowOptions() {
    if (view_)
        view_->ApplyMainWindowOptions(MainWindow());
}

void Options::ReadWordLists() {
    // A list that is missing (or cannot be read) is an empty list.
    memoWords_ = memoFile_ = ReadTextFile(MemoWordsPath()).value_or(QStringList());
    // Working list and file copy start equal, so the first OK writes nothing unless the dialog
    // changed a list.
    remarksWords_ = remarksFile_ = ReadTextFile(RemarksWordsPath()).value_or(QStringList());
}

void Options::ReloadWordLists() {
    // Unlike ApplyWordLists, the callback fires whether or not the lists changed.
    ReadWordLists();
    if (wordListsChanged)
        wordListsChanged(memoWords_, remarksWords_);
}

void Options::WriteSetValues() {
    set_.Write(settings_);
    settings_.Sync();
}
