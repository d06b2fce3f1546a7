// The board's HTML output as the main window hosts it: the command ActHTMLsave (F6 and the
// button "HTML（F6）"), the automatic output after every recount of the board, the status
// panel's " HTML出力： …" text, and the two pages of the options dialog. Owns the template
// state for the whole run. Which of the command and its button show is the options' part of
// the main window; this module only runs the command.
#pragma once

#include "htmlout/HtmlOutput.h"
#include "htmlout/UHtmlPages.h"
#include "timeclock/RecorderHost.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <span>

class FileDialogService;
class ShellService;

// What the main window hands the module beyond its host interface.
struct HtmlHooks {
    std::function<void(const QString&)> logOperation; // an entry of the operation log
    std::function<void(const QString&)> showStatus;   // the status bar's second panel
    // How the pages' OK commits new settings to their owner.
    std::function<void(const HtmlSettings&)> commitSettings;
};

class HtmlCommands : public QObject, public CommandModule {
    Q_OBJECT
public:
    static std::span<const CommandDef> Defs();

    // The template read (the template file written when output is on and there is none),
    // and with automatic output on the first page written.
    // settings: where the options keep them.
    HtmlCommands(RecorderHost& host, const HtmlSettings& settings, HtmlHooks hooks);
    ~HtmlCommands() override;

    // F6 and the button: the page now, when output is on.
    void OutputBoardHtml();
    // After every recount of the board (BoardView::CountsUpdated): the page when output and
    // automatic output are on.
    void BoardChanged();

    // The options dialog's pages 6 and 7 made inside the two (empty) page widgets.
    void AttachOptionsPages(QWidget* page6, QWidget* page7);
    // The options dialog opens: the pages from the committed settings and template.
    void LoadOptionsPages();
    // OK: the pages' values committed (to the options, which store them; template file
    // checked). Cancel needs nothing.
    bool ApplyOptionsPages();

    HtmlOutput& Output() { return *output_; }
    THtmlFilePage* FilePage() const { return filePage_; }
    TTemplatePage* TemplatePage() const { return templatePage_; }

private:
    void Report(const HtmlWriteResult& r);

    RecorderHost& host_;
    HtmlHooks hooks_;
    std::unique_ptr<HtmlOutput> output_;
    QPointer<THtmlFilePage> filePage_;
    QPointer<TTemplatePage> templatePage_;
};
