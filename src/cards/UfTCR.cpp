/*
 * Builds and runs the time card window. Its commands, menus, toolbar and cell editors are created
 * once in the constructor, and Prepare fits them to the card in the buffer and to the main
 * window's mode each time the window is shown. Commands are QActions kept by name in actions_, and
 * the menus, popup and toolbar share the same actions, so UpdateActions enables them in one place;
 * it runs on every focus change while the window is visible. Cell changes go through correction_,
 * which marks them blue or purple and applies the blue ones in correction mode. The inquiry mode
 * instead offers the F5 board-only switch and closes itself when idle. Exports write the grid to a
 * text or CSV file, and the folder of the last written file is stored in the settings when the
 * window is destroyed.
 */
#include "cards/UfTCR.h"

#include "cards/CardGridView.h"
#include "cards/CardPersonPanel.h"
#include "base/Clock.h"
#include "base/Helpers.h"
#include "timeclock/SetSection.h"
#include "ui/FileDialogs.h"
#include "ui/IdleClose.h"
#include "ui/Messages.h"
#include "base/Settings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {
// Settings section under which the export folder is stored, under the key TCRDi.
const QString kSection = u"SubWnd"_s;
const QString kSaveTitle = u"タイムカードを、名前を付けて保存"_s;
constexpr int kCardFileHelp = 95;

// A month number in full-width digits, as the menu shows it: 3 is "３", 12 is "１２".
QString FullWidthNumber(int n) {
    QString digits = QString::number(n);
    // Full-width digits ０–９ run in the same order as 0–9, so one shift per character maps each
    // digit; the callers hand in month numbers, which carry no sign.
    for (QChar& c : digits)
        c = QChar(c.unicode() - u'0' + u'０');
    return digits;
}
} // namespace

// The base dialog is handed the settings store, the message service, four names, the text it shows
// when the month has turned since the card was opened, and the correction help topic. correction_
// works on data_, which is not a member declared here, so it exists before correction_ is built.
TfTCR::TfTCR(RecorderState& state, CorrectionLog& log, CardWindowServices services,
             BoardView* board, QWidget* parent)
    : CardDialog(state,
                 {services.settings, services.messages, u"TCRL"_s, u"TCRT"_s, u"TCRH"_s, u"TCRFH"_s,
                  u"月が替わったため、この画面の訂正は行えません。\n"_s
                  u"タイムカードを開き直してください。"_s,
                  kCardCorrectionHelp},
                 parent),
      log_(log), services_(services), board_(board), correction_(state, log, data_) {
    setObjectName(u"TfTCR"_s);
    // Modal to the main window only: the log window it opens ("訂正済みのログを表示") is a
    // window of its own and must take clicks and keys beside it.
    setWindowModality(Qt::WindowModal);

    // The order matters: BuildMenus looks each action up by name in actions_, where a name not yet
    // added would give a null entry, and BuildFrame takes the toolbar and popup that BuildMenus
    // creates.
    BuildCommands();
    BuildMenus();
    BuildFrame(toolBar_, popup_, actions_[u"ActPerson"_s],
               [this](int c, int r) { return correction_.Mark(c, r); });
    grid_->setObjectName(u"TCSG"_s);
    // A double click starts editing the cell, as F2 does.
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { ActInpCell(); });

    // The editors must exist before ApplyFont below, which sets their font.
    BuildCellEditors();

    // Holds the F5 button; Prepare shows it only in inquiry mode.
    panelDake_ = new QWidget(this);
    panelDake_->setObjectName(u"PanelDake"_s);
    auto* dake = new QHBoxLayout(panelDake_);
    dake->setContentsMargins(4, 2, 4, 2);
    btnHyojiDake_ = new QPushButton(panelDake_);
    btnHyojiDake_->setObjectName(u"BtnHyojiDake"_s);
    btnHyojiDake_->setToolTip(u"出退表示ボードの表示が切り替わるが、時刻の記録はしない"_s);
    // Clicking it leaves the keyboard focus on the grid; F5 reaches it through its action.
    btnHyojiDake_->setFocusPolicy(Qt::NoFocus);
    connect(btnHyojiDake_, &QPushButton::clicked, this, &TfTCR::ActHyojiDake);
    dake->addWidget(btnHyojiDake_);
    dake->addStretch();
    layout()->addWidget(panelDake_);

    BuildStatusBar({u"閉じる(Ｆ４)"_s, QRect(3, 3, 105, 22), u"ヘルプ(Ｆ１)"_s,
                    QRect(111, 3, 100, 22), QSize(216, 28)},
                   actions_[u"ActTCRHelp"_s]);

    // An employee's card left open takes every other employee's key: the inquiry closes as
    // its close button closes it, its changes kept as requests.
    idleClose_ = new IdleClose(*this, [this] { accept(); });

    // Any focus change in the application, such as moving into or out of a cell editor, can change
    // which commands apply; while the window is hidden the work is skipped.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this] {
        if (isVisible())
            UpdateActions();
    });

    ReadSettings();
    BuildCardLayout(data_, s_);
    ApplyFont();
    SetExportCaptions();
}

TfTCR::~TfTCR() {
    // Cut by hand before the window's parts are torn down: focus can still move while they are
    // destroyed, and the lambda would then reach a half-destroyed window.
    disconnect(focusWatch_);
    // The export folder is stored only here, so the folder used last is what the next window
    // reads.
    WriteSettings();
}

ShownCard TfTCR::Shown(CardPdfMonth month) {
    // The card's PDF, saved or printed into a file, is proposed in the export folder, beside
    // the card's text and CSV files.
    return ShownCard{this, s_, data_, correction_, month, exportFolder_, log_.TheClock().Now()};
}

// Creates the command through the base, connects it when a slot is given, and files it by name.
// With a null slot the caller connects it itself, as the export, PDF, print, close and help
// commands do.
QAction* TfTCR::AddAction(const QString& name, const QString& caption, const QKeySequence& key,
                          void (TfTCR::*slot)(), const QString& hint) {
    QAction* a = NewCommand(name, caption, key, hint);
    if (slot)
        connect(a, &QAction::triggered, this, slot);
    actions_.insert(name, a);
    return a;
}

void TfTCR::BuildCommands() {
    const struct {
        const char16_t* name;
        CardExportRange range;
        Qt::Key key;
        const char16_t* hint;
    } exports[] = {
        {u"ActFZen", CardExportRange::PreviousMonth, Qt::Key_F10,
         u"前月分のタイムカードファイルを作成する"},
        {u"ActFKon", CardExportRange::CurrentMonth, Qt::Key_F11,
         u"今月分のタイムカードファイルを作成する"},
        {u"ActFZenKon", CardExportRange::BothMonths, Qt::Key_F12,
         u"前月分と今月分のタイムカードファイルを作成する"},
    };
    for (const auto& e : exports) {
        // The caption stays empty here: SetExportCaptions fills it, since it carries the month
        // numbers.
        QAction* a = AddAction(QString::fromUtf16(e.name), QString(), e.key, nullptr,
                               QString::fromUtf16(e.hint));
        const CardExportRange range = e.range;
        // The range is copied into the lambda, because e no longer exists when the command fires.
        connect(a, &QAction::triggered, this, [this, range] { ExportCard(range); });
    }
    // The shown card of one month as a printable page.
    for (const auto& [name, caption, month] :
         {std::tuple{u"ActPdfZen", u"前月分をPDFで保存(&P)...", CardPdfMonth::Previous},
          std::tuple{u"ActPdfKon", u"今月分をPDFで保存(&Q)...", CardPdfMonth::Current}}) {
        connect(AddAction(QString::fromUtf16(name), QString::fromUtf16(caption), QKeySequence(),
                          nullptr, u"表示中のタイムカードを印刷用のPDFファイルにする"_s),
                &QAction::triggered, this, [this, m = month] {
                    // output_ stays null until SetShownCardOutput is called; without it, or when
                    // it cannot save, the command does nothing.
                    if (output_ && output_->CanSavePdf())
                        output_->SavePdf(Shown(m));
                });
    }
    // The same page on paper, through the system's print dialog.
    for (const auto& [name, caption, month] :
         {std::tuple{u"ActPrintZen", u"前月分を印刷(&I)...", CardPdfMonth::Previous},
          std::tuple{u"ActPrintKon", u"今月分を印刷(&J)...", CardPdfMonth::Current}}) {
        connect(AddAction(QString::fromUtf16(name), QString::fromUtf16(caption), QKeySequence(),
                          nullptr, u"表示中のタイムカードを印刷する"_s),
                &QAction::triggered, this, [this, m = month] {
                    if (output_ && output_->CanPrint())
                        output_->Print(Shown(m));
                });
    }
    AddAction(u"ActInpCell"_s, u"訂正入力開始(&S)"_s, Qt::Key_F2, &TfTCR::ActInpCell,
              u"選択中のセルの訂正開始"_s);
    AddAction(u"ActModosu"_s, u"訂正入力前に戻す(&Z)"_s, QKeySequence(u"Ctrl+Z"_s),
              &TfTCR::ActModosu, u"訂正前の元データに戻す"_s);
    AddAction(u"ActCut"_s, u"切り取り(&T)"_s, QKeySequence(u"Ctrl+X"_s), &TfTCR::ActCut);
    AddAction(u"ActCopy"_s, u"コピー(&C)"_s, QKeySequence(u"Ctrl+C"_s), &TfTCR::ActCopy);
    AddAction(u"ActPaste"_s, u"貼り付け(&P)"_s, QKeySequence(u"Ctrl+V"_s), &TfTCR::ActPaste);
    AddAction(u"ActDel"_s, u"削除(&D)"_s, Qt::Key_Delete, &TfTCR::ActDel,
              u"削除して空白にする"_s);
    AddAction(u"ActHazusu"_s, u"訂正データの青⇔紫の切替え(&K)"_s, QKeySequence(u"Ctrl+K"_s),
              &TfTCR::ActHazusu, u"訂正候補（青の字）と訂正保留（紫の字）を切り替える"_s);
    AddAction(u"ActKosin"_s, u"青の訂正データで訂正を行う(&T)"_s, QKeySequence(u"Ctrl+T"_s),
              &TfTCR::ActKosin, u"訂正候補（青の字）で訂正する"_s);
    // Ctrl+L belongs to the larger font; the log is reached through the menu.
    AddAction(u"ActTCRLog"_s, u"訂正済みのログを表示(&L)..."_s, QKeySequence(),
              &TfTCR::ActTCRLog);
    AddAction(u"ActPerson"_s, u"社員名・メモ(&P)..."_s, QKeySequence(u"Ctrl+P"_s),
              &TfTCR::ActPerson, u"社員名、書類上の名前、メモを表示"_s)
        ->setCheckable(true);
    // Filed under their object names so that UpdateActions can reach ActFontLL, ActFontSS and
    // ActFontII.
    for (QAction* font : AddFontCommands(u"ActFontLL"_s, u"ActFontSS"_s, u"ActFontII"_s))
        actions_.insert(font->objectName(), font);
    connect(AddAction(u"ActTCRClose"_s, u"閉じる(Ｆ４)"_s, Qt::Key_F4, nullptr),
            &QAction::triggered, this, [this] { accept(); });
    connect(AddAction(u"ActTCRHelp"_s, u"ヘルプ(Ｆ１)"_s, Qt::Key_F1, nullptr),
            &QAction::triggered, this, [this] {
                // The topic follows the mode the window was opened in, read at each press.
                services_.help.ShowHelp(correction_.Mode() == CardWindowMode::Correction
                                            ? kCardCorrectionHelp
                                            : kCardInquiryHelp);
            });
    // Captioned in Prepare, since the text depends on whether the employee was in.
    AddAction(u"ActHyojiDake"_s, QString(), Qt::Key_F5, &TfTCR::ActHyojiDake,
              u"時刻記入はナシとなる"_s);

}

// The style's icons are image files to decode: they are taken when the window is first
// prepared, not at start-up, where the window stays hidden.
void TfTCR::SetCommandIcons() {
    // Only once per window: later preparations keep the icons set the first time.
    if (iconsSet_)
        return;
    iconsSet_ = true;
    QStyle* st = style();
    actions_[u"ActInpCell"_s]->setIcon(st->standardIcon(QStyle::SP_FileDialogDetailedView));
    actions_[u"ActModosu"_s]->setIcon(st->standardIcon(QStyle::SP_ArrowBack));
    actions_[u"ActDel"_s]->setIcon(st->standardIcon(QStyle::SP_TrashIcon));
    actions_[u"ActKosin"_s]->setIcon(st->standardIcon(QStyle::SP_DialogApplyButton));
    actions_[u"ActHazusu"_s]->setIcon(st->standardIcon(QStyle::SP_BrowserReload));
    actions_[u"ActPerson"_s]->setIcon(st->standardIcon(QStyle::SP_FileDialogInfoView));
    for (const char16_t* name : {u"ActFZen", u"ActFKon", u"ActFZenKon"})
        actions_[QString::fromUtf16(name)]->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
}

void TfTCR::BuildMenus() {
    auto* menuBar = new QMenuBar(this);
    layout()->setMenuBar(menuBar);
    // Every place below adds the same QAction objects, so enabling or hiding one in UpdateActions
    // or Prepare changes the menu, popup and toolbar together.
    auto a = [this](const char16_t* name) { return actions_[QString::fromUtf16(name)]; };
    QMenu* file = menuBar->addMenu(u"ファイル作成(&F)"_s);
    file->addActions({a(u"ActFZen"), a(u"ActFKon"), a(u"ActFZenKon")});
    file->addSeparator();
    file->addActions({a(u"ActPdfZen"), a(u"ActPdfKon"), a(u"ActPrintZen"), a(u"ActPrintKon")});
    QMenu* edit = menuBar->addMenu(u"セル編集(&E)"_s);
    edit->addAction(a(u"ActInpCell"));
    edit->addSeparator();
    edit->addAction(a(u"ActModosu"));
    edit->addSeparator();
    edit->addActions({a(u"ActCut"), a(u"ActCopy"), a(u"ActPaste"), a(u"ActDel")});
    correctionMenu_ = menuBar->addMenu(u"管理-訂正実行(&U)"_s);
    correctionMenu_->addActions({a(u"ActHazusu"), a(u"ActKosin"), a(u"ActTCRLog")});
    AddOtherMenu(menuBar, a(u"ActPerson"), a(u"ActTCRHelp"));

    popup_ = new QMenu(this);
    popup_->addAction(a(u"ActInpCell"));
    popup_->addAction(a(u"ActModosu"));
    popup_->addSeparator();
    popup_->addActions({a(u"ActCut"), a(u"ActCopy"), a(u"ActPaste"), a(u"ActDel")});
    popup_->addSeparator();
    popup_->addAction(a(u"ActHazusu"));

    toolBar_ = new QToolBar(this);
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar_->addActions({a(u"ActFZen"), a(u"ActFKon"), a(u"ActFZenKon")});
    toolBar_->addSeparator();
    toolBar_->addActions({a(u"ActInpCell"), a(u"ActModosu")});
    toolBar_->addSeparator();
    toolBar_->addActions({a(u"ActCut"), a(u"ActCopy"), a(u"ActPaste"), a(u"ActDel")});
    // This separator and personSeparator_ are kept so that Prepare can hide them together with the
    // correction commands in inquiry mode.
    correctionToolActions_ << toolBar_->addSeparator();
    toolBar_->addActions({a(u"ActHazusu"), a(u"ActKosin")});
    personSeparator_ = toolBar_->addSeparator();
    toolBar_->addAction(a(u"ActPerson"));
}

void TfTCR::ReadSettings() {
    // Without a stored folder, the user's documents folder.
    exportFolder_ = services_.settings.ReadString(
        kSection, u"TCRDi"_s, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

void TfTCR::WriteSettings() {
    services_.settings.SetValue(kSection, u"TCRDi"_s, exportFolder_);
}

void TfTCR::ApplyFont() {
    // The grid takes the height and returns the font it uses; the editors take the same font, so
    // typing in a cell looks like the cell.
    const QFont font = grid_->SetCardFont(fontHeight_);
    for (QWidget* editor : {static_cast<QWidget*>(edHHMM_), static_cast<QWidget*>(boxKyu_),
                            static_cast<QWidget*>(boxMemo_)})
        editor->setFont(font);
}

void TfTCR::SetExportCaptions() {
    // For month 1 after 12, the captions read 前月１２月分, 今月１月分 and １２月と１月分, each followed by its
    // mnemonic.
    const QString prev = FullWidthNumber(s_.calendar.prevMonth);
    const QString cur = FullWidthNumber(s_.calendar.month);
    actions_[u"ActFZen"_s]->setText(u"前月"_s + prev + u"月分(&Z)"_s);
    actions_[u"ActFKon"_s]->setText(u"今月"_s + cur + u"月分(&K)"_s);
    actions_[u"ActFZenKon"_s]->setText(prev + u"月と"_s + cur + u"月分(&R)"_s);
}

bool TfTCR::Prepare() {
    const TTCA& a = s_.card.Card().header;
    // Without a complete card for the header's employee in the buffer, the window is left as it is
    // and false tells the caller to show nothing.
    if (!s_.card.Holds(a.employeeNo))
        return false;
    SetCommandIcons();
    const bool correction = s_.mode == Mode::Admin;
    panelPerson_->hide();
    actions_[u"ActPerson"_s]->setChecked(false);
    // The layout is rebuilt only when data_ no longer fits the current state, and the export
    // captions are rebuilt with it.
    if (!data_.BuiltFor(s_)) {
        BuildCardLayout(data_, s_);
        SetExportCaptions();
    }
    // Closes any cell editor left from the last opening by clearing the editing state and hiding
    // all three editors.
    editor_ = Editor::None;
    editing_ = false;
    for (QWidget* e : {static_cast<QWidget*>(edHHMM_), static_cast<QWidget*>(boxKyu_),
                       static_cast<QWidget*>(boxMemo_)})
        e->hide();

    correction_.Open(correction ? CardWindowMode::Correction : CardWindowMode::Inquiry);
    // Only the inquiry closes itself when idle; the administrator's correction does not.
    idleClose_->SetOn(!correction);
    setWindowTitle(u" "_s + a.displayName +
                   (correction ? u" - タイムカード 訂正"_s : u" - タイムカード 照会"_s));
    // White cells in correction mode and the tooltip colour in inquiry mode, so the two modes look
    // different.
    grid_->SetCellBackground(correction ? QColor(Qt::white)
                                        : palette().color(QPalette::ToolTipBase));
    QAction* dake = actions_[u"ActHyojiDake"_s];
    // The caption tells which way the board changes: for an employee who was in, green turns to
    // white; otherwise white turns to green.
    dake->setText(correction_.WasIn() ? u"閉じて出勤の\"緑\"を\"白\"に(Ｆ５)"_s
                                      : u"閉じて退勤の\"白\"を\"緑\"に(Ｆ５)"_s);
    btnHyojiDake_->setText(dake->text());
    panelDake_->setVisible(!correction);
    dake->setEnabled(!correction);
    // Hiding an action hides it in every menu and toolbar that holds it; the separators are hidden
    // as well, so no bare line is left in inquiry mode.
    correctionMenu_->menuAction()->setVisible(correction);
    for (const char16_t* name : {u"ActHazusu", u"ActKosin", u"ActTCRLog"})
        actions_[QString::fromUtf16(name)]->setVisible(correction);
    personSeparator_->setVisible(correction);
    for (QAction* sep : std::as_const(correctionToolActions_))
        sep->setVisible(correction);

    // ShowOpening comes after the modes are set, and UpdateActions comes last, once the grid has
    // the focus and a selection.
    ShowOpening();
    ShowSelectionStatus();
    grid_->setFocus();
    UpdateActions();
    return true;
}

void TfTCR::SetStatus(const QString& text) { status_->setText(text); }

void TfTCR::ShowSelectionStatus() {
    SetStatus(correction_.StatusFor(grid_->SelectedColumn(), grid_->SelectedRow()));
}

void TfTCR::ActHazusu() {
    if (correction_.Mode() != CardWindowMode::Correction)
        return;
    // Swaps the selected cell between candidate (blue) and on hold (purple); the viewport is
    // repainted because only the colour changes.
    correction_.Hazusu(grid_->SelectedColumn(), grid_->SelectedRow());
    grid_->viewport()->update();
    UpdateActions();
}

void TfTCR::ActKosin() {
    // Outside correction mode, or with no candidates, there is nothing to apply.
    if (correction_.Mode() != CardWindowMode::Correction || correction_.Candidates() == 0)
        return;
    // ApplyAfterQuestion is handed the question and the step that applies the candidates; on a
    // false result the status and the commands are left as they were.
    if (!ApplyAfterQuestion(correction_.KosinQuestion(), [this] { return correction_.Kosin(); }))
        return;
    // An applied cell counts as unchanged afterwards, so the status that described its change is
    // cleared.
    if (correction_.Mark(grid_->SelectedColumn(), grid_->SelectedRow()) == CardMark::Unchanged)
        SetStatus(QString());
    UpdateActions();
}

void TfTCR::ActTCRLog() { ShowLog(); }

void TfTCR::ExportCard(CardExportRange range) {
    // Without a file dialog service, or while a cell is being edited, F10–F12 do nothing.
    if (!services_.files || editing_)
        return;
    const bool text = services_.set.textExtension;
    SaveFileRequest request;
    request.title = kSaveTitle;
    request.folder = exportFolder_;
    request.name = s_.card.Card().header.displayName;
    request.filter = u"テキストファイル(*.txt)|*.txt|ＣＳＶファイル(*.csv)|*.csv"_s;
    // The option picks the dialog's first file type: filter 1 is text, filter 2 is CSV.
    request.filterIndex = text ? 1 : 2;
    request.defaultSuffix = text ? u"txt"_s : u"csv"_s;
    const QString path = services_.files->SaveFileName(this, request);
    if (path.isEmpty())
        return;
    // The extension of the chosen name decides the format, not the filter picked in the dialog;
    // any other extension is refused with a message.
    const CardFileFormat format = FormatOfName(path);
    if (format == CardFileFormat::Unknown) {
        services_.messages.Show(u"ファイル名の拡張子が「.txt」または「.csv」でありません。"_s,
                                MsgKind::Error, MsgOk, kCardFileHelp, this);
        return;
    }
    // The grid as shown: blue and purple changes as they stand, red cells as stored.
    WriteChosenFile(path, format, data_, range, InvalidCellsOf(correction_));
}

bool TfTCR::SaveCardForDeletion() {
    if (!services_.files)
        return false;
    // Unlike ExportCard, this offers only CSV and always writes both months of the card in the
    // buffer.
    SaveFileRequest request;
    request.title = kSaveTitle;
    request.folder = exportFolder_;
    request.name = s_.card.Card().header.displayName;
    request.filter = u"ＣＳＶファイル(*.csv)|*.csv"_s;
    request.defaultSuffix = u"csv"_s;
    const QString path = services_.files->SaveFileName(this, request);
    if (path.isEmpty())
        return false;
    // A name without .csv is refused, and the false result stops the deletion.
    if (FormatOfName(path) != CardFileFormat::Csv) {
        services_.messages.Show(u"ファイル名の拡張子が「.csv」でありません。"_s, MsgKind::Error,
                                MsgOk, kCardFileHelp, this);
        return false;
    }
    // A grid of its own: the window's grid keeps what it showed last, and no mark of an
    // earlier opening applies to this card.
    CardGrid grid;
    BuildCardLayout(grid, s_);
    FillCardGrid(grid, s_);
    // The empty set marks no cell to be written from its stored value.
    return WriteChosenFile(path, CardFileFormat::Csv, grid, CardExportRange::BothMonths, {});
}

bool TfTCR::WriteChosenFile(const QString& path, CardFileFormat format, const CardGrid& grid,
                            CardExportRange range, const UseStoredValue& useStored) {
    const QFileInfo file(path);
    const SaveResult r = WriteCardFile(path, format, grid, s_, range, useStored);
    // On failure the message adds the system's error text, and the export folder stays as it was.
    if (!r) {
        services_.messages.Show(file.fileName() + u" に保存出来ません。\n\n"_s +
                                    SystemErrorText(r),
                                MsgKind::Error, MsgOk, kCardFileHelp, this);
        return false;
    }
    // The next save dialog starts in this file's folder.
    exportFolder_ = file.absolutePath();
    services_.messages.Show(u"タイムカード\n\n"_s + file.fileName() + u" 作成完。"_s,
                            MsgKind::Information, MsgOk, kCardFileHelp, this);
    return true;
}

void TfTCR::ActPerson() { ShowPerson(actions_[u"ActPerson"_s]->isChecked()); }

void TfTCR::ActHyojiDake() {
    // Only an open inquiry changes the board this way.
    if (correction_.Mode() != CardWindowMode::Inquiry || !correction_.IsOpen())
        return;
    correction_.HyojiDake(board_); // nothing after a month change: closing tells why
    // The window closes after the switch, as the button's caption says.
    accept();
}

void TfTCR::UpdateActions() {
    auto set = [this](const char16_t* name, bool on) {
        actions_[QString::fromUtf16(name)]->setEnabled(on);
    };
    const bool correction = correction_.Mode() == CardWindowMode::Correction;
    const bool clipText = services_.clipboard.Text().has_value();
    // While a cell editor is open, the edit commands act on its selected text and Paste on the
    // clipboard's text; ActHazusu and ActKosin keep whatever state they had.
    if (editing_) {
        QLineEdit* e = EditorLine();
        const bool selection = e && e->hasSelectedText();
        set(u"ActModosu", false);
        set(u"ActInpCell", false);
        set(u"ActCut", selection);
        set(u"ActCopy", selection);
        set(u"ActDel", selection);
        set(u"ActPaste", clipText);
    } else {
        const int c = grid_->SelectedColumn(), r = grid_->SelectedRow();
        const CardMark m = correction_.Mark(c, r);
        // Undo applies only to a cell with a change, blue or purple.
        const bool changed = m == CardMark::Candidate || m == CardMark::OnHold;
        const bool hasText = !data_.Cell(c, r).isEmpty();
        // Column 0 and row 0 are never editable; CellEditable is not even asked about them.
        const bool editable = c >= 1 && r >= 1 && CellEditable(c, r);
        set(u"ActModosu", changed);
        set(u"ActCut", hasText);
        set(u"ActCopy", hasText);
        set(u"ActDel", hasText);
        set(u"ActInpCell", editable);
        set(u"ActPaste", editable && clipText);
        set(u"ActHazusu", correction && changed);
        set(u"ActKosin", correction && correction_.Candidates() > 0);
    }
    // In inquiry mode the correction commands are off in both branches.
    if (!correction) {
        set(u"ActHazusu", false);
        set(u"ActKosin", false);
    }
    // The file, person and font commands wait until the editor closes.
    for (const char16_t* name : {u"ActFZen", u"ActFKon", u"ActFZenKon", u"ActPerson",
                                 u"ActFontLL", u"ActFontSS", u"ActFontII"})
        set(name, !editing_);
    for (const char16_t* name : {u"ActPdfZen", u"ActPdfKon", u"ActPrintZen", u"ActPrintKon"})
        set(name, !editing_);
}
