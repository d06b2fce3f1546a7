// The two pages of the options dialog that belong to the HTML output: THtmlFilePage
// ("出退表示ボードのHTML出力": the switches and the output file) and TTemplatePage
// ("変換元.html": the template, read-only, with its tools). The options dialog only hosts
// them: Load() when it opens, Apply() on OK; cancelling needs nothing, since the pages keep
// their edits to themselves until Apply().
#pragma once

#include "htmlout/BoardSnapshot.h"
#include "htmlout/HtmlOutput.h"

#include <QWidget>
#include <functional>

class FileDialogService;
class MessageService;
class PathLabel;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class ShellService;

// What the pages are handed besides the output object.
struct HtmlPageServices {
    MessageService& messages;
    FileDialogService& files;
    ShellService& shell;
    std::function<BoardSnapshot()> board;               // the board as it stands
    std::function<void(const HtmlWriteResult&)> report; // status panel, log, error box
};

class THtmlFilePage : public QWidget {
    Q_OBJECT
public:
    // Placed into parent (which gets a layout holding only this page when it has none).
    THtmlFilePage(QWidget* parent, HtmlOutput& output, HtmlPageServices services);

    // The controls from the committed settings; the output file's working copy too.
    void Load();
    // The controls into the settings (stored, template file checked). Nothing here is
    // refused, so always true.
    bool Apply();
    // The settings as the controls show them.
    HtmlSettings Edited() const;

    // The output file chosen with "参照(&B)..." and not yet confirmed.
    const QString& PendingOutputPath() const { return pendingPath_; }
    bool OutputChecked() const;
    bool EncodeChecked() const;

signals:
    void OutputToggled(bool on);
    void EncodeToggled(bool on);

private:
    void UpdateEnabling();
    void BrowseOutputFile();
    void ShowPendingPath();

    HtmlOutput& output_;
    HtmlPageServices services_;
    QString pendingPath_;
    QCheckBox* cbxHtml_ = nullptr;
    QGroupBox* group_ = nullptr;
    QCheckBox* cbxButton_ = nullptr;
    QCheckBox* cbxAuto_ = nullptr;
    QCheckBox* cbxEncode_ = nullptr;
    PathLabel* fileLabel_ = nullptr;
    QPushButton* btnSetFile_ = nullptr;
};

class TTemplatePage : public QWidget {
    Q_OBJECT
public:
    // filePage gives the switches this page follows and the output file of "PupGo".
    TTemplatePage(QWidget* parent, HtmlOutput& output, THtmlFilePage& filePage,
                  HtmlPageServices services);

    // The template as it is held now, its keywords and board rows in blue.
    void Load();
    // Nothing to take: the template state changes only through "読み直す(&F)".
    bool Apply() { return true; }

    QPlainTextEdit* View() const { return view_; }

private:
    void ShowTemplate();
    void UpdateEnabling();
    void ReadAgain();
    void ShowConverted();

    HtmlOutput& output_;
    THtmlFilePage& filePage_;
    HtmlPageServices services_;
    QPlainTextEdit* view_ = nullptr;
    QPushButton* btnRead_ = nullptr;
    QPushButton* btnProperty_ = nullptr;
    QPushButton* btnBrowser_ = nullptr;
    QMenu* browserMenu_ = nullptr;
    QAction* pupGo_ = nullptr;
    QAction* pupMoto_ = nullptr;
};
