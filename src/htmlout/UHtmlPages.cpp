/*
 * Builds the options dialog's two HTML pages. THtmlFilePage shows the committed settings in its
 * check boxes and keeps a chosen output file as a pending path; on OK, Apply passes them to
 * HtmlOutput::ApplySettings. TTemplatePage shows the template read-only, with its marks in blue.
 * It reloads the template, opens the file's properties, and shows either the template or a page
 * converted from it in the browser. The template page holds the file page by reference and follows
 * its two switches through OutputToggled and EncodeToggled, so the file page has to be built
 * first.
 */
#include "htmlout/UHtmlPages.h"

#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/PathLabel.h"
#include "ui/Shell.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The page is laid out to fill its parent with no margins, but only when the parent has no layout
// yet. A parent that already has one is left as it is.
void FillParent(QWidget* parent, QWidget* page) {
    if (parent && !parent->layout()) {
        auto* l = new QVBoxLayout(parent);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(page);
    }
}
} // namespace

THtmlFilePage::THtmlFilePage(QWidget* parent, HtmlOutput& output, HtmlPageServices services)
    : QWidget(parent), output_(output), services_(std::move(services)) {
    setObjectName(u"THtmlFilePage"_s);
    cbxHtml_ = new QCheckBox(u" 出退表示ボードをHTMLファイルに出力する。(&A)"_s);
    cbxHtml_->setObjectName(u"CBxHTML"_s);
    cbxHtml_->setToolTip(u"［Ｆ６］キーなどで、変換元.html から HTML ファイルを作成"_s);

    group_ = new QGroupBox(u" HTMLファイルの出力方法 "_s);
    group_->setObjectName(u"GBoxHTML"_s);
    cbxButton_ = new QCheckBox(u" [終了]ボタンの下に[HTML（F6）]ボタンを表示する。(&C)"_s);
    cbxButton_->setObjectName(u"CBxBtnHTML"_s);
    cbxAuto_ = new QCheckBox(u" 出勤・退勤の表示が変わるたびに、自動で出力する。(&D)"_s);
    cbxAuto_->setObjectName(u"CBxHTMLAuto"_s);
    cbxEncode_ = new QCheckBox(
        u" 変換元.html の charset が EUC_JP、iso-2022-jp、UTF-8 なら、その文字コードにする。(&E)"_s);
    cbxEncode_->setObjectName(u"CBxEnCode"_s);
    cbxEncode_->setToolTip(u"オフなら、常に Shift_JIS で出力"_s);
    auto* fileCaption = new QLabel(u"出力ファイル ："_s);
    fileLabel_ = new PathLabel;
    fileLabel_->setObjectName(u"LbHTMLFile"_s);
    fileLabel_->setMinimumWidth(120);
    // With an Ignored horizontal policy, a long path does not widen the dialog. The label keeps at
    // least 120 pixels.
    fileLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    btnSetFile_ = new QPushButton(u"参照(&B)..."_s);
    btnSetFile_->setObjectName(u"BtnSetHTMLFile"_s);
    btnSetFile_->setToolTip(u"出力するHTMLファイルを設定する"_s);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileCaption);
    fileRow->addWidget(fileLabel_, 1);
    fileRow->addWidget(btnSetFile_);
    auto* g = new QVBoxLayout(group_);
    g->addWidget(cbxButton_);
    g->addWidget(cbxAuto_);
    g->addWidget(cbxEncode_);
    g->addLayout(fileRow);
    auto* v = new QVBoxLayout(this);
    v->addWidget(cbxHtml_);
    v->addWidget(group_);
    v->addStretch(1);
    FillParent(parent, this);

    // Switching output both greys the method group and tells the template page, whose buttons
    // depend on the same switch.
    connect(cbxHtml_, &QCheckBox::toggled, this, [this](bool on) {
        UpdateEnabling();
        emit OutputToggled(on);
    });
    connect(cbxEncode_, &QCheckBox::toggled, this, &THtmlFilePage::EncodeToggled);
    connect(btnSetFile_, &QPushButton::clicked, this, &THtmlFilePage::BrowseOutputFile);
    // Load runs after the connections are made. The template page does not exist yet at this
    // point, so it sets itself up through its own Load.
    Load();
}

void THtmlFilePage::Load() {
    const HtmlSettings& s = output_.Settings();
    cbxHtml_->setChecked(s.output);
    cbxButton_->setChecked(s.button);
    cbxAuto_->setChecked(s.automatic);
    cbxEncode_->setChecked(s.convertEncoding);
    // Any path chosen by browsing but not applied is thrown away. Each opening starts again from
    // the committed path.
    pendingPath_ = s.outputPath;
    ShowPendingPath();
    UpdateEnabling();
    // The template page follows both switches, also when they did not change.
    emit OutputToggled(s.output);
    emit EncodeToggled(s.convertEncoding);
}

// The output path comes from pendingPath_, never from the label's text.
HtmlSettings THtmlFilePage::Edited() const {
    HtmlSettings s;
    s.output = cbxHtml_->isChecked();
    s.button = cbxButton_->isChecked();
    s.automatic = cbxAuto_->isChecked();
    s.convertEncoding = cbxEncode_->isChecked();
    s.outputPath = pendingPath_;
    return s;
}

// Apply never fails here; it always returns true.
bool THtmlFilePage::Apply() {
    output_.ApplySettings(Edited());
    return true;
}

bool THtmlFilePage::OutputChecked() const {
    return cbxHtml_->isChecked();
}

bool THtmlFilePage::EncodeChecked() const {
    return cbxEncode_->isChecked();
}

void THtmlFilePage::UpdateEnabling() {
    const bool on = cbxHtml_->isChecked();
    group_->setEnabled(on);
    QPalette p = fileLabel_->palette();
    // The label's background is taken from the page's own palette: Base while output is on, Button
    // while it is off.
    p.setColor(QPalette::Window, palette().color(on ? QPalette::Base : QPalette::Button));
    fileLabel_->setPalette(p);
}

void THtmlFilePage::ShowPendingPath() {
    fileLabel_->SetPath(pendingPath_);
}

void THtmlFilePage::BrowseOutputFile() {
    // The dialog opens at the committed path, not the pending one. For example, a committed path
    // of D:/web/board.html opens the D:/web folder with board.html filled in.
    const QFileInfo committed(output_.Settings().outputPath);
    SaveFileRequest request;
    request.title = u"参照 - ［保存］で出力ファイルを設定します。"_s;
    request.folder = committed.absolutePath();
    request.name = committed.fileName();
    request.filter = u"HTMLファイル (*.html,*.htm,*.asp)|*.html;*.htm;*.asp"_s;
    request.defaultSuffix = u"html"_s;
    const QString chosen = services_.files.SaveFileName(this, request);
    // An empty name means the dialog was cancelled; the pending path stays as it was.
    if (chosen.isEmpty())
        return;
    pendingPath_ = chosen;
    ShowPendingPath();
}

TTemplatePage::TTemplatePage(QWidget* parent, HtmlOutput& output, THtmlFilePage& filePage,
                             HtmlPageServices services)
    : QWidget(parent), output_(output), filePage_(filePage), services_(std::move(services)) {
    setObjectName(u"TTemplatePage"_s);
    view_ = new QPlainTextEdit;
    view_->setObjectName(u"REdH"_s);
    view_->setReadOnly(true);
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_->setToolTip(u"青字の部分を変換。修正は他のソフトで"_s);

    btnRead_ = new QPushButton(u"読み直す(&F)"_s);
    btnRead_->setObjectName(u"BtnReadHTML"_s);
    btnRead_->setToolTip(u"起動後に更新したときに"_s);
    btnProperty_ = new QPushButton(u"ファイルのプロパティー(&P)"_s);
    btnProperty_->setObjectName(u"BtnProperty"_s);
    btnProperty_->setToolTip(u"変換元.html の更新日時等"_s);
    btnBrowser_ = new QPushButton(u"ブラウザーで表示(&B)"_s);
    btnBrowser_->setObjectName(u"BtnBrowser"_s);
    btnBrowser_->setToolTip(u"ブラウザを起動して変換元または変換後のHTMLファイルを表示"_s);
    browserMenu_ = new QMenu(btnBrowser_);
    browserMenu_->setObjectName(u"BrowserMenu"_s);
    pupGo_ = browserMenu_->addAction(u"これを変換したHTMLファイルを表示(&G)"_s);
    pupGo_->setObjectName(u"PupGo"_s);
    pupMoto_ = browserMenu_->addAction(u"変換元.html を表示(&M)"_s);
    pupMoto_->setObjectName(u"PupMoto"_s);
    btnBrowser_->setMenu(browserMenu_);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnRead_);
    buttons->addWidget(btnProperty_);
    buttons->addStretch(1);
    buttons->addWidget(btnBrowser_);
    auto* v = new QVBoxLayout(this);
    v->addWidget(view_, 1);
    v->addLayout(buttons);
    FillParent(parent, this);

    connect(btnRead_, &QPushButton::clicked, this, &TTemplatePage::ReadAgain);
    connect(btnProperty_, &QPushButton::clicked, this,
            [this] { services_.shell.ShowFileProperties(output_.TemplatePath(), window()); });
    connect(pupGo_, &QAction::triggered, this, &TTemplatePage::ShowConverted);
    connect(pupMoto_, &QAction::triggered, this,
            [this] { services_.shell.OpenFile(output_.TemplatePath()); });
    // Both signals lead to the same recheck, because the browser menu depends on both switches.
    connect(&filePage_, &THtmlFilePage::OutputToggled, this, &TTemplatePage::UpdateEnabling);
    connect(&filePage_, &THtmlFilePage::EncodeToggled, this, &TTemplatePage::UpdateEnabling);
    Load();
}

void TTemplatePage::Load() {
    ShowTemplate();
    UpdateEnabling();
}

void TTemplatePage::ShowTemplate() {
    const HtmlTemplate& t = output_.Template();
    // The lines are joined with '\n', so text block k is template line k, which is the numbering
    // that TemplateMark::line uses.
    view_->setPlainText(t.lines.join(u'\n'));
    QTextCharFormat blue;
    blue.setForeground(Qt::blue);
    QTextDocument* doc = view_->document();
    for (const TemplateMark& m : t.marks) {
        const QTextBlock block = doc->findBlockByNumber(m.line);
        // A mark beyond the text's last block is skipped.
        if (!block.isValid())
            continue;
        QTextCursor c(block);
        c.setPosition(block.position() + m.start);
        // A length of -1 colours to the line's end. block.length() counts the line's separator,
        // hence the -1. For example, "  <tr>" starting at position 100 has a length of 7, so the
        // selection runs from 100 to 106.
        c.setPosition(m.length < 0 ? block.position() + block.length() - 1
                                   : block.position() + m.start + m.length,
                      QTextCursor::KeepAnchor);
        c.mergeCharFormat(blue);
    }
    // After the colouring, the view goes back to the top of the template.
    view_->moveCursor(QTextCursor::Start);
}

void TTemplatePage::UpdateEnabling() {
    const bool on = filePage_.OutputChecked();
    // With output off, all three buttons are disabled, whatever the template's code page.
    btnRead_->setEnabled(on);
    btnProperty_->setEnabled(on);
    btnBrowser_->setEnabled(on);
    const bool ansi = output_.Template().outputCodePage == CodePage::Cp932;
    // The browser shows the template as it stands only when it is in the ANSI code page;
    // a converted page only when it is written in the encoding its charset declares.
    pupMoto_->setEnabled(ansi);
    pupGo_->setEnabled(ansi || filePage_.EncodeChecked());
}

void TTemplatePage::ReadAgain() {
    // ReloadTemplate replaces the template even on failure, with the default lines. Load then
    // redraws it and rechecks the menu, since its code page may have changed.
    const TemplateReadResult r = output_.ReloadTemplate();
    Load();
    switch (r.status) {
    case TemplateStatus::Read:
        services_.messages.Show(u"読み直し完了。"_s, MsgKind::Information, MsgOk, 520, window());
        break;
    case TemplateStatus::Unreadable:
        services_.messages.Show(u"変換元.html に障害発生。"_s, MsgKind::Error, MsgOk, 520,
                                window());
        break;
    case TemplateStatus::Missing:
        services_.messages.Show(u"変換元.html 無し。"_s, MsgKind::Error, MsgOk, 520, window());
        break;
    }
}

void TTemplatePage::ShowConverted() {
    // The page is written with the pending path and the encoding switch as they are shown, before
    // OK. This writes a real file at that path, not a temporary copy.
    const QString path = filePage_.PendingOutputPath();
    const HtmlWriteResult r = output_.ConvertTemplate(
        path, services_.board ? services_.board() : BoardSnapshot{}, filePage_.EncodeChecked());
    // The outcome is reported whether or not the write succeeded, and the browser opens only a
    // page that was written.
    if (services_.report)
        services_.report(r);
    if (r.ok)
        services_.shell.OpenFile(path);
}
