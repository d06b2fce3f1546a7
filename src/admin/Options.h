// The options: the settings kept in the master record and the values of section "Set" (the
// one copy of them in the program), the word lists of the card window, and what OK does with
// all of them.
#pragma once

#include "base/Folders.h"
#include "timeclock/RecorderState.h"
#include "timeclock/SetSection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Holidays;
class KeyboardState;
class SettingsStore;

inline const QString kMemoWordsFileName = QStringLiteral("WordsL.dat");
inline const QString kRemarksWordsFileName = QStringLiteral("WordsR.dat");
// Help of the pages 1..7, and of the refusal to give up the second pair.
inline constexpr int kOptionsPageHelp[7] = {200, 210, 220, 230, 275, 510, 520};
inline constexpr int kPairCountHelp = 250;

// The four paths the browse buttons change before OK commits them.
struct WorkingPaths {
    QString clockInSound;
    QString clockOutSound;
    QString saveAllFolder;
    QString htmlFile;
    bool operator==(const WorkingPaths&) const = default;
};

// What the options change on the main window.
struct MainWindowOptions {
    bool htmlButtonVisible = false;  // BtnHTML: "Ho" and "Hb"
    bool htmlCommandEnabled = false; // ActHTMLsave: "Ho"
    bool autoHtml = false;           // output after every change of the board: "Ho" and "Hau"
    bool employeeManualOnF1 = false;
    // The caption of ActHelp.
    QString HelpCaption() const;
    bool operator==(const MainWindowOptions&) const = default;
};

// The main window's side of ApplyMainWindowOptions.
class MainWindowOptionsView {
public:
    virtual ~MainWindowOptionsView() = default;
    virtual void ApplyMainWindowOptions(const MainWindowOptions& options) = 0;
};

// The settings of pages 1 to 5 as the dialog holds them when OK is pressed.
struct OptionsInput {
    bool numPadKeys = false;
    bool shiftKeys = false;
    bool doubleClick = false;
    bool employeeManualOnF1 = false; // RG_ShainF1 item 1
    int undoMinutes = 3;
    bool twoPairs = true;  // RG_UseRan2 item 1
    int overnightRule = 0; // RG_Tetuya item
    bool holidayMark = false;
    QString holidayChar;
    bool numLockAtStart = false;
    bool sound = false;
    bool saveAll = false;
    bool textExtension = true; // ChkTCext item 0
    QStringList memoWords;
    QStringList remarksWords;
};

// What SwitchPairCount did.
struct PairSwitch {
    enum Outcome { Unchanged, Switched, Refused } outcome = Unchanged;
    QString message;    // the refusal's text
    QList<int> skipped; // cards that could not be read: their files are left as they are
    QStringList errors; // cards that could not be written
};

// What went wrong or was refused during OK; the rest of OK was applied all the same.
struct ApplyReport {
    PairSwitch pairs;
    QStringList errors; // master file, card and word list files that could not be written
};

class Options {
public:
    // holidays: the holiday data, which exist only once the calendar is made (they may be
    // asked for later than the options are created).
    Options(RecorderState& state, SettingsStore& settings, Folders folders,
            std::function<Holidays*()> holidays);

    // Start-up: the shared data folder made, the word lists read (a missing file is an empty
    // list), the main window told, and Num Lock switched on when asked and possible.
    void Start(MainWindowOptionsView* view, KeyboardState* keyboard);

    const SetValues& Set() const { return set_; }
    // The WAV file a punch plays (clock-in or clock-out); empty while sounds are off.
    QString PunchSound(bool clockIn) const;
    // The HTML output reads its settings here; its pages change them through SetHtml.
    const HtmlSettings& Html() const { return set_.html; }
    WorkingPaths CommittedPaths() const;
    const QStringList& MemoWords() const { return memoWords_; }
    const QStringList& RemarksWords() const { return remarksWords_; }
    // The dialog's input as the stored settings give it (every showing starts from it).
    OptionsInput CurrentInput() const;

    // Keys of a kind in use keep their option on: it cannot be switched off under them.
    bool NumPadKeysInUse() const;
    bool ShiftKeysInUse() const;

    // OK: every setting in its order, the "Set" values written at once.
    ApplyReport ApplyOptions(const OptionsInput& input, const WorkingPaths& paths);
    // One or two in/out pairs a day, with today's punch states re-derived.
    PairSwitch SwitchPairCount(bool twoPairs);
    // The HTML output pages commit their settings after OK: stored at once, and the main
    // window told.
    void SetHtml(const HtmlSettings& html);

    MainWindowOptions MainWindow() const;
    void ApplyMainWindowOptions();
    // The share folder was replaced by a backup's: both word lists read again (a missing file
    // is an empty list) and handed on through wordListsChanged.
    void ReloadWordLists();

    // Writes the twelve "Set" values to the store and flushes it.
    void WriteSetValues();

    // Told with both word lists when OK changed either: the card window's drop-downs.
    std::function<void(const QStringList& memo, const QStringList& remarks)> wordListsChanged;

    const QString& Documents() const { return folders_.documents; }
    QString MemoWordsPath() const;
    QString RemarksWordsPath() const;

private:
    void ReadWordLists();
    void ApplyHolidayMark(const OptionsInput& input, ApplyReport& report);
    void ApplyWordLists(const OptionsInput& input, ApplyReport& report);

    RecorderState& s_;
    SettingsStore& settings_;
    Folders folders_;
    std::function<Holidays*()> holidays_;
    MainWindowOptionsView* view_ = nullptr;
    SetValues set_;
    QStringList memoWords_, remarksWords_;
    // What the files hold (as last read or written), so only a changed list is written,
    // and a list whose writing failed is tried again at the next OK.
    QStringList memoFile_, remarksFile_;
};
