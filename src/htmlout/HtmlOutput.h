// The board's HTML output: the template state that lives for the whole run, and the writing
// of the page after its five settings, which it reads where their owner keeps them. Logic only: the caller hands in the board and shows the
// outcome (status panel, operation log, boxes).
#pragma once

#include "base/FileIO.h"
#include "htmlout/BoardSnapshot.h"
#include "htmlout/HtmlTemplate.h"
#include "timeclock/SetSection.h"

#include <QString>
#include <functional>
#include <optional>

class Clock;
struct Folders;

struct HtmlWriteResult {
    bool ok = false;
    QString statusText; // for the main window's second status panel
    QString error;      // HtmlWriteErrorText, when not ok
};

// "HTML出力エラー。", the page's whole path, ": ", the system's text, and a note when the
// page's folder does not exist. One line: it goes to the operation log as it is.
QString HtmlWriteErrorText(const QString& path, const SaveResult& saved);

class HtmlOutput {
public:
    // settings: the one copy of the settings, read by their owner; commit: how new settings
    // reach their owner, who keeps and stores them.
    HtmlOutput(const HtmlSettings& settings, std::function<void(const HtmlSettings&)> commit,
               const Clock& clock, const Folders& folders);

    // Start of the program: the template read (missing or unreadable: the default one,
    // quietly), and the template file written when output is on and there is none yet.
    void Start();

    const HtmlSettings& Settings() const { return settings_; }
    // OK of the options dialog: the settings committed, then the template check of start-up
    // again.
    void ApplySettings(const HtmlSettings& settings);

    const HtmlTemplate& Template() const { return template_; }
    const QString& TemplatePath() const { return templatePath_; }
    // "読み直す(&F)": the template read again.
    TemplateReadResult ReloadTemplate();
    // With output on, the template lines become the template file when there is none; an
    // existing file is never overwritten. Nothing to do is success.
    SaveResult WriteTemplateIfMissing() const;

    // The page from the current template and board, written whole to path: a browser reading
    // it meanwhile gets the old page or the new one (ReplaceFileBytes).
    HtmlWriteResult ConvertTemplate(const QString& path, const BoardSnapshot& board,
                                    bool convertEncoding) const;
    // F6, the button and the automatic output: nothing at all while output is off.
    std::optional<HtmlWriteResult> OutputBoardHtml(const BoardSnapshot& board) const;

private:
    const HtmlSettings& settings_;
    std::function<void(const HtmlSettings&)> commit_;
    const Clock& clock_;
    QString templatePath_;
    HtmlTemplate template_;
};
