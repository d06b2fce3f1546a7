// The time card commands hosted by the main window: the card window for inquiry and
// correction, the correction and operation logs, and the browse and file commands.
#pragma once

#include "base/FileIO.h"
#include "cards/CardPdfExport.h"
#include "timeclock/RecorderHost.h"

#include <QObject>
#include <functional>
#include <memory>
#include <span>

class CorrectionLog;
class TLogs;
class TextClipboard;
class TfTCR;

class CardCommands : public QObject, public CommandModule {
    Q_OBJECT
public:
    static std::span<const CommandDef> Defs();

    // Reads the log (TC300.dat), adds "起動", marks today's pending requests, and makes the
    // log window.
    explicit CardCommands(RecorderHost& host);
    ~CardCommands() override;

    // The card window, at its place in the main window's order.
    void AddCardWindow(const QStringList& memoWords, const QStringList& remarksWords);
    // End of the program: "終了" and the log written; once.
    SaveResult Finish();

    // Shows the card in the buffer (inquiry, correction).
    void RunCardWindow();
    // How the card window is run for the card in the buffer; modal unless replaced.
    void SetCardWindowRunner(std::function<void()> runner) { cardRunner_ = std::move(runner); }
    // The save dialog of the PDF commands, here and in the card window; the Qt dialog in the
    // documents folder unless replaced.
    void SetPdfPathChooser(PdfPathChooser choose);

    void UpdateCommands() override;

    CorrectionLog* Log() const { return log_.get(); }
    TLogs* LogWindow() const { return logs_.get(); }
    TfTCR* CardWindow() const { return tftcr_; }

private:
    void CorrectSelectedCard();

    RecorderHost& host_;
    std::unique_ptr<CorrectionLog> log_;
    std::unique_ptr<TLogs> logs_;
    std::unique_ptr<TextClipboard> clipboard_;
    TfTCR* tftcr_ = nullptr;
    std::function<void()> cardRunner_;
    PdfPathChooser pdfChooser_;
    bool finished_ = false;
};
