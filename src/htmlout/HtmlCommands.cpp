/*
 * Connects the board's HTML output to the main window. The F6 command and each board change run
 * through OutputBoardHtml, which takes a fresh snapshot, and Report passes the result to the
 * status hook and, on failure, to the operation log. The output object is created and started once
 * in the constructor and is shared with the two options pages attached later. Until
 * AttachOptionsPages runs, LoadOptionsPages and ApplyOptionsPages do nothing.
 */
#include "htmlout/HtmlCommands.h"

#include "htmlout/BoardSnapshot.h"
#include "htmlout/UHtmlPages.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/Shell.h"

#include <QAction>
#include <QWidget>

using namespace Qt::StringLiterals;

std::span<const CommandDef> HtmlCommands::Defs() {
    using K = QKeySequence;
    static const CommandDef defs[] = {
        {u"ActHTMLsave", u"出退表示ボードのHTML出力(&H)", K(Qt::Key_F6), CmdClass::Always, 500,
         u"出退表示ボードをＨＴＭＬ文書にする"},
    };
    return defs;
}

HtmlCommands::HtmlCommands(RecorderHost& host, const HtmlSettings& settings, HtmlHooks hooks)
    : host_(host), hooks_(std::move(hooks)) {
    RecorderContext& ctx = host_.Context();
    output_ = std::make_unique<HtmlOutput>(settings, hooks_.commitSettings, *ctx.clock,
                                           ctx.folders);
    // Started before the first output below.
    output_->Start();
    connect(host_.Action(u"ActHTMLsave"_s), &QAction::triggered, this,
            &HtmlCommands::OutputBoardHtml);
    // Writes a first page at start-up when automatic output is on.
    BoardChanged();
}

HtmlCommands::~HtmlCommands() {
    // The pages live in the options dialog; they must not outlive the output they show.
    delete templatePage_.data();
    delete filePage_.data();
}

void HtmlCommands::OutputBoardHtml() {
    // Nothing is reported when no result comes back.
    if (const auto r = output_->OutputBoardHtml(SnapshotOfBoard(host_.State())))
        Report(*r);
}

void HtmlCommands::BoardChanged() {
    if (output_->Settings().AutoOutput())
        OutputBoardHtml();
}

void HtmlCommands::Report(const HtmlWriteResult& r) {
    if (hooks_.showStatus)
        hooks_.showStatus(r.statusText);
    if (r.ok)
        return;
    // Automatic work fails quietly into the operation log; a box only while the options
    // dialog, where the output is set up, is on screen.
    if (hooks_.logOperation)
        hooks_.logOperation(r.error);
    // filePage_ is null until AttachOptionsPages has run.
    if (filePage_ && filePage_->window()->isVisible())
        host_.Context().messages->Show(r.error, MsgKind::Error, MsgOk | MsgHelp, 510,
                                       filePage_->window());
}

void HtmlCommands::AttachOptionsPages(QWidget* page6, QWidget* page7) {
    const HtmlPageServices services{*host_.Context().messages, *host_.Context().files,
                                    *host_.Context().shell,
                                    [this] { return SnapshotOfBoard(host_.State()); },
                                    [this](const HtmlWriteResult& r) { Report(r); }};
    filePage_ = new THtmlFilePage(page6, *output_, services);
    templatePage_ = new TTemplatePage(page7, *output_, *filePage_, services);
}

void HtmlCommands::LoadOptionsPages() {
    if (filePage_)
        filePage_->Load();
    if (templatePage_)
        templatePage_->Load();
}

bool HtmlCommands::ApplyOptionsPages() {
    // The file page is applied first; if it refuses, the template page is not applied, and a page
    // never attached counts as applied.
    if (filePage_ && !filePage_->Apply())
        return false;
    return !templatePage_ || templatePage_->Apply();
}
