/*
 * Supplies the window frame and life cycle shared by the card windows, with each subclass filling
 * in what is opened and closed. The constructor reads the window place and font height from the
 * "SubWnd" section, and the destructor writes them back. The builder helpers add the tool bar, the
 * employee panel, the grid and the status bar to one vertical layout, in the order they are
 * called. BuildFrame creates grid_, so it must run before ShowOpening, ChangeFont or ApplyFont.
 * Closing goes through done, which ends an opening invalidated by a month change without writing
 * anything, and otherwise lets the subclass close it or keep the window open.
 */
#include "cards/CardDialog.h"

#include "base/Settings.h"
#include "cards/CardGridView.h"
#include "cards/CardPersonPanel.h"
#include "cards/ULogs.h"
#include "ui/Messages.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kSection = u"SubWnd"_s;
constexpr int kDesignHeight = 560;
} // namespace

CardDialog::CardDialog(RecorderState& state, Setup setup, QWidget* parent)
    : QDialog(parent), s_(state), messages_(setup.messages), setup_(std::move(setup)) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The width follows the card's columns at every opening and is not kept.
    SettingsStore& st = setup_.settings;
    placement_ =
        new WindowPlacement(*this, st, {kSection, setup_.left, setup_.top, {}, setup_.height});
    // The height is stored negated, and the default read is the negated default, so a missing key
    // gives kCardFontDefault. A stored value outside kCardFontMin..kCardFontMax is clamped into
    // that range.
    fontHeight_ = std::clamp(-st.ReadInt(kSection, setup_.font, -kCardFontDefault), kCardFontMin,
                             kCardFontMax);
}

CardDialog::~CardDialog() {
    placement_->Save(); // a window never shown keeps what it read
    // Written negated, mirroring the read in the constructor.
    setup_.settings.SetValue(kSection, setup_.font, -fontHeight_);
}

QAction* CardDialog::NewCommand(const QString& name, const QString& caption,
                                const QKeySequence& key, const QString& hint) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    if (!key.isEmpty())
        a->setShortcut(key);
    // The action is added to the dialog itself, so its shortcut works whenever this window is
    // active, even when no menu shows the action.
    a->setShortcutContext(Qt::WindowShortcut);
    if (!hint.isEmpty()) {
        a->setToolTip(hint);
        a->setStatusTip(hint);
    }
    addAction(a);
    return a;
}

QList<QAction*> CardDialog::AddFontCommands(const QString& larger, const QString& smaller,
                                            const QString& initial) {
    QAction* up = NewCommand(larger, u"大きくする(&L)"_s, QKeySequence(u"Ctrl+L"_s));
    // Each font command checks its bound first: at kCardFontMax "larger" does nothing, and
    // "initial" does nothing when the height is already the default.
    connect(up, &QAction::triggered, this, [this] {
        if (fontHeight_ < kCardFontMax)
            ChangeFont(fontHeight_ + 1);
    });
    QAction* down = NewCommand(smaller, u"小さくする(&S)"_s, QKeySequence(u"Ctrl+S"_s));
    connect(down, &QAction::triggered, this, [this] {
        if (fontHeight_ > kCardFontMin)
            ChangeFont(fontHeight_ - 1);
    });
    QAction* first = NewCommand(initial, u"初期の大きさにする(&M)"_s, QKeySequence(u"Ctrl+M"_s));
    connect(first, &QAction::triggered, this, [this] {
        if (fontHeight_ != kCardFontDefault)
            ChangeFont(kCardFontDefault);
    });
    // Kept for AddOtherMenu, which must therefore run after this call, or its font submenu is
    // empty.
    fontCommands_ = {up, down, first};
    return fontCommands_;
}

void CardDialog::AddOtherMenu(QMenuBar* menuBar, QAction* person, QAction* help) {
    QMenu* other = menuBar->addMenu(u"その他(&S)"_s);
    other->addAction(person);
    QMenu* fonts = other->addMenu(u"文字の大きさ(&M)"_s);
    fonts->addActions(fontCommands_);
    other->addAction(help);
}

void CardDialog::BuildFrame(QToolBar* toolBar, QMenu* popup, QAction* person,
                            std::function<CardMark(int column, int row)> marks) {
    // This relies on the constructor's layout being a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(toolBar);

    panelPerson_ = new CardPersonPanel(this);
    // When the panel is closed from its own button, the person toggle is unchecked so both stay in
    // step.
    connect(panelPerson_, &CardPersonPanel::Closed, this, [person] { person->setChecked(false); });
    layout->addWidget(panelPerson_);

    grid_ = new CardGridView(data_, this);
    grid_->SetMarks(std::move(marks));
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, [this, popup](const QPoint& pos) {
        // Commands are recomputed before the menu opens, so its entries match the current
        // selection.
        UpdateActions();
        popup->popup(grid_->viewport()->mapToGlobal(pos));
    });
    connect(grid_, &CardGridView::SelectionMoved, this, [this] {
        ShowSelectionStatus();
        UpdateActions();
    });
    // A stretch of 1 gives the grid all the spare height.
    layout->addWidget(grid_, 1);
}

QPushButton* CardDialog::BuildStatusBar(const StatusButtons& buttons, QAction* helpCommand) {
    auto* bar = new QStatusBar(this);
    bar->setSizeGripEnabled(true);
    auto* panel = new QWidget(bar);
    panel->setFixedSize(buttons.panel);
    auto* close = new QPushButton(buttons.closeCaption, panel);
    close->setObjectName(u"BtnClose"_s);
    close->setGeometry(buttons.closeAt);
    connect(close, &QPushButton::clicked, this, [this] { accept(); });
    auto* help = new QPushButton(buttons.helpCaption, panel);
    help->setObjectName(u"BtnHelp"_s);
    help->setToolTip(u"解説ページへ"_s);
    help->setGeometry(buttons.helpAt);
    connect(help, &QPushButton::clicked, helpCommand, &QAction::trigger);
    // Never the default button: Enter belongs to the grid and its editors.
    for (QPushButton* b : {close, help}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    bar->addWidget(panel);
    status_ = new QLabel(bar);
    status_->setObjectName(u"StsB1"_s);
    status_->setToolTip(u"選択セルの元のデータ"_s);
    bar->addWidget(status_, 1);
    layout()->addWidget(bar);
    return close;
}

void CardDialog::ApplyFont() {
    grid_->SetCardFont(fontHeight_);
}

void CardDialog::ChangeFont(int height) {
    fontHeight_ = height;
    ApplyFont();
    // Column widths are refitted for the new font, but the returned width is unused: the window
    // keeps its size.
    FitCardColumns(data_, s_);
    grid_->ApplyWidths();
}

void CardDialog::ShowOpening() {
    grid_->Reload();
    const int width = FitCardColumns(data_, s_);
    grid_->ApplyWidths();
    const QRect parentFrame = parentWidget() ? parentWidget()->frameGeometry() : QRect();
    // When no place was stored, the window goes 20 pixels right of and below the parent's frame,
    // at kDesignHeight tall.
    placement_->Restore(parentFrame.topLeft() + QPoint(20, 20), QSize(width, kDesignHeight));
    // The width always follows the fitted columns, whatever was restored; only the height is kept.
    resize(width, height());
    placement_->Fit();

    const int today = TodayRow();
    // Column 1 of today's row.
    grid_->Select(1, today);
    grid_->ScrollRowToBottom(today);
}

int CardDialog::ShowModal() {
    if (!Prepare())
        return QDialog::Rejected;
    return exec();
}

void CardDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The viewport has its real height only now: today's row goes to the bottom again.
    if (IsOpen())
        grid_->ScrollRowToBottom(TodayRow());
}

void CardDialog::done(int result) {
    // After a month change, the notice is shown and EndOpening runs, so IsOpen is false below and
    // nothing reaches the card or the log.
    if (IsOpen() && !StillValid()) {
        FinishTyping();
        messages_.Show(setup_.monthChanged, MsgKind::Information, MsgOk, setup_.help, this);
        EndOpening();
    }
    if (IsOpen()) {
        FinishTyping();
        const std::optional<SaveResult> saved = CloseOpening();
        // No result means the subclass declined the closing, for example when its question was
        // cancelled. Returning without QDialog::done keeps the window open.
        if (!saved)
            return; // the window stays open
        if (!saved->ok) {
            // The card on disk is the older one: read it again next time.
            s_.card.Clear();
            messages_.Show(saved->error, MsgKind::Error, MsgOk, 0, this);
        }
    }
    QDialog::done(result);
}

bool CardDialog::ApplyAfterQuestion(const QString& question,
                                    const std::function<CorrectionMarks::Applied()>& apply) {
    if (!StillValid()) {
        messages_.Show(setup_.monthChanged, MsgKind::Information, MsgOk, setup_.help, this);
        return false;
    }
    const int answer = messages_.Show(question, MsgKind::Confirmation, MsgOk | MsgCancel | MsgHelp,
                                      setup_.help, this);
    if (answer != MsgOk)
        return false;
    const CorrectionMarks::Applied applied = apply();
    // The error box names the buffered employee and uses the saved result for its text. The
    // repaint and the true result follow either way, because applying was attempted.
    if (!applied.saved)
        messages_.Show(CardNotSavedText(s_.card.Card().header.employeeNo, applied.saved),
                       MsgKind::Error, MsgOk | MsgHelp, setup_.help, this);
    grid_->viewport()->update();
    return true;
}

QLabel* CardDialog::PersonLabel(int i) const { return panelPerson_->Label(i); }

void CardDialog::ShowPerson(bool shown) {
    panelPerson_->SetCard(s_.card.Card().header);
    panelPerson_->setVisible(shown);
}

void CardDialog::ShowLog() {
    // Nothing happens when no log window was set.
    if (logs_)
        logs_->ShowAppliedOfBufferedEmployee();
}
