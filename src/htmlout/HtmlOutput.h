// The board's HTML output: its five settings, the template state that lives for the whole
// run, and the writing of the page. Logic only: the caller hands in the board and shows the
// outcome (status panel, operation log, boxes).
#pragma once

#include "base/FileIO.h"
#include "htmlout/BoardSnapshot.h"
#include "htmlout/HtmlTemplate.h"

#include <QString>
#include <optional>

class Clock;
class SettingsStore;
struct Folders;

// Section "Set" of the settings store.
struct HtmlSettings {
    bool output = false;         // "Ho": HTML output at all
    bool button = false;         // "Hb": the main window's button "HTML（F6）"
    bool automatic = false;      // "Hau": a new page after every change of the board
    bool convertEncoding = true; // "Hec": the template's charset, else always code page 932
    QString outputPath;          // "Hna": the page's file

    bool ShowButton() const { return output && button; }
    bool AutoOutput() const { return output && automatic; }
    bool operator==(const HtmlSettings&) const = default;

    // Missing values take their defaults; the output file defaults into `documents`.
    static HtmlSettings Read(const SettingsStore& store, const QString& documents);
    void Write(SettingsStore& store) const;
};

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
    HtmlOutput(SettingsStore& store, const Clock& clock, const Folders& folders);

    // Start of the program: the settings read, the template read (missing or unreadable:
    // the default one, quietly), and the template file written when output is on and there
    // is none yet.
    void Start();

    const HtmlSettings& Settings() const { return settings_; }
    // OK of the options dialog: the settings taken and stored, then the template check of
    // start-up again.
    void ApplySettings(const HtmlSettings& settings);
    // Writes the settings into the store (also done by ApplySettings).
    void SaveSettings() const;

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
    SettingsStore& store_;
    const Clock& clock_;
    QString documents_;
    QString templatePath_;
    HtmlSettings settings_;
    HtmlTemplate template_;
};
