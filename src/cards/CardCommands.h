// The time card commands hosted by the main window: the card window for inquiry and
// correction, the correction and operation logs, and the browse and file commands.
#pragma once

#include "base/FileIO.h"
#include "cards/CardFileReading.h"
#include "cards/CardSeams.h"
#include "cards/CardMonths.h"
#include "timeclock/RecorderHost.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <span>

struct SetValues;
struct WorkRules;
class CardFiles;
class MonthSource;
class CorrectionLog;
class FileDialogService;
class ModuleLoader;
class ProgramLauncher;
class TFdata;
class TLogs;
class TextClipboard;
class TfTCR;

class CardCommands : public QObject, public CommandModule {
    Q_OBJECT
public:
    static std::span<const CommandDef> Defs();

    // Reads the log (TC300.dat), adds "起動", marks today's pending requests, and makes the
    // log window.
    // set: the options' values (save-all, the card save dialog's file type); rules: the
    // settings of the payroll figures (集計の設定), read at every command.
    CardCommands(RecorderHost& host, const SetValues& set, const WorkRules& rules);
    ~CardCommands() override;

    // The word lists of the card window's drop-downs, now and after every change of them;
    // kept for the window until it is made.
    void SetCardWordLists(const QStringList& memoWords, const QStringList& remarksWords);
    // End of the program: the save-all of every card (when on), then "終了" and the log
    // written; once.
    SaveResult Finish();

    // Both months of every card into the dated save-all file, when its option is on. The main
    // window calls this at each midnight, before anything of the new day is taken over.
    void SaveAllCards();
    // The roster's save before a deletion: the card in the buffer as a CSV file the user
    // names. True only when it was written.
    bool SaveCardForDeletion();
    // ActZenTC, ActKonTC: TCJ00.csv of the month, then the browse tool.
    void BrowseCards(CardExportRange month);

    // What registering an employee from a card file needs of the roster; until set, a file
    // with an unknown name is only refused.
    void SetRosterHooks(RosterHooks hooks) { rosterHooks_ = std::move(hooks); }

    // Shows the card in the buffer (inquiry, correction).
    void RunCardWindow();
    // How the card window is run for the card in the buffer; modal unless replaced.
    void SetCardWindowRunner(std::function<void()> runner) { cardRunner_ = std::move(runner); }
    // The card window's PDF and print commands: the printing floor's, handed in by the host.
    void SetShownCardOutput(ShownCardOutput* output);
    // Closes the log window, if open, before a command of another window.
    void CloseLogWindow();
    // ActFileTeisei: a card file chosen, read and matched, then the file correction window.
    void CorrectFromFile();
    // How the file correction window is run once a file matched; modal unless replaced.
    void SetFileCorrectionRunner(std::function<void()> runner) { fileRunner_ = std::move(runner); }

    // The months before the cards' two, for the payroll figures of the printed cards and the
    // month's summary: where the archive's months plug in. Until one is set, the cards' two
    // months are all that is kept.
    void SetEarlierMonths(MonthSource* earlier) { earlier_ = earlier; }
    // What the payroll figures are computed with, now: the rules, the earlier months, and the
    // working conditions read from Ledger/employees.csv at each call.
    WorkBasis Basis() const;

    void UpdateCommands() override;

    CorrectionLog* Log() const { return log_.get(); }
    CardFiles* Files() const { return files_.get(); }
    // The log window: made at its first use.
    TLogs* LogWindow();
    // The windows, made at the first call once added.
    TfTCR* CardWindow();
    TFdata* FileCorrectionWindow();

private:
    void CorrectSelectedCard();

    RecorderHost& host_;
    const SetValues& set_;
    const WorkRules& rules_;
    MonthSource* earlier_ = nullptr;
    std::unique_ptr<CorrectionLog> log_;
    std::unique_ptr<TLogs> logs_;
    std::unique_ptr<TextClipboard> clipboard_;
    std::unique_ptr<CardFiles> files_;
    RosterHooks rosterHooks_;
    TfTCR* tftcr_ = nullptr;
    TFdata* fdata_ = nullptr;
    std::optional<std::pair<QStringList, QStringList>> wordLists_;
    std::function<void()> cardRunner_;
    ShownCardOutput* output_ = nullptr;
    std::function<void()> fileRunner_;
    bool finished_ = false;
};
