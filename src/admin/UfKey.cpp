/*
 * Non-modal window listing the employee keys in three views: all keys, assigned keys and
 * unassigned keys. keys_ is built once when the window is made. Each ShowView rebuilds the table
 * rows from it and from the recorder state of that moment. The toolbar buttons form an exclusive
 * group whose ids are the KeyView values, so a click maps straight to ShowView. WindowPlacement
 * restores the window's place when it is made, fits it on each ShowList and saves it in the
 * destructor.
 */
#include "admin/UfKey.h"

#include "base/Settings.h"
#include "ui/DialogKeys.h"
#include "ui/Messages.h"
#include "ui/WindowPlacement.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The placement is stored in this section under KeyL, KeyT, KeyW and KeyH.
const QString kSection = u"SubWnd"_s;
constexpr int kHelpContext = 190;
// Size used when the stored placement cannot be used.
constexpr int kDesignWidth = 460;
constexpr int kDesignHeight = 520;

// A fixed-pitch font lets FitColumns turn character counts into pixels using the width of "1"
// alone.
QFont ListFont() {
    QFont f(u"ＭＳ ゴシック"_s);
    f.setPixelSize(16);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    return f;
}
} // namespace

TfKey::TfKey(const RecorderState& state, SettingsStore& settings, HelpService* help,
             QPoint mainTopLeft)
    : QDialog(nullptr, Qt::Window), s_(state), settings_(settings), help_(help),
      mainTopLeft_(mainTopLeft) {
    setObjectName(u"TfKey"_s);
    setWindowTitle(u"社員向けキーの一覧"_s);
    // Not the main window's: it has its own task-bar entry, and an open list never keeps the
    // program running once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setModal(false);

    auto* bar = new QToolBar;
    views_ = new QButtonGroup(this);
    views_->setExclusive(true);
    // Each view's enum value becomes its button's id; ViewButton and the idClicked handler cast
    // back between the two.
    const struct {
        const char16_t* name;
        const char16_t* caption;
        const char16_t* hint;
        KeyView view;
    } buttons[] = {
        {u"BtnAll", u"社員向け全キー(&A)", u"キー順に、割り当て済みと未割当てのキーを表示",
         KeyView::All},
        {u"BtnSumi", u"割当てキー(&B)", u"グループ順に上から下に社員を並べて表示",
         KeyView::Assigned},
        {u"BtnMi", u"未割当てキー(&C)", u"キー順に未割当てのキーを表示", KeyView::Unassigned},
    };
    for (const auto& b : buttons) {
        auto* t = new QToolButton;
        t->setObjectName(QString::fromUtf16(b.name));
        t->setText(QString::fromUtf16(b.caption));
        t->setToolTip(QString::fromUtf16(b.hint));
        t->setCheckable(true);
        t->setToolButtonStyle(Qt::ToolButtonTextOnly);
        t->setFocusPolicy(Qt::StrongFocus);
        views_->addButton(t, int(b.view));
        bar->addWidget(t);
    }
    // Matches the default of view_, so the pressed button and the view agree before the first
    // ShowView.
    ViewButton(KeyView::Assigned)->setChecked(true);
    connect(views_, &QButtonGroup::idClicked, this, [this](int id) { ShowView(KeyView(id)); });

    keyG_ = new QTableWidget(0, 3);
    keyG_->setObjectName(u"KeyG"_s);
    keyG_->setFont(ListFont());
    keyG_->setHorizontalHeaderLabels({u" キー→文字"_s, u"社員　"_s, u"グループ"_s});
    keyG_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    keyG_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    keyG_->horizontalHeader()->setStretchLastSection(false);
    keyG_->verticalHeader()->hide();
    // Row height is the font height plus 4 pixels of room.
    keyG_->verticalHeader()->setDefaultSectionSize(QFontMetrics(keyG_->font()).height() + 4);
    keyG_->setSelectionBehavior(QAbstractItemView::SelectRows);
    keyG_->setSelectionMode(QAbstractItemView::SingleSelection);
    keyG_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    keyG_->setWordWrap(false);
    keyG_->setAttribute(Qt::WA_InputMethodEnabled, false);
    keyG_->setColumnWidth(1, 190);
    // Clamped to at least 1, so a column width is never computed from zero.
    charWidth_ = std::max(1, QFontMetrics(keyG_->font()).horizontalAdvance(u"1"_s));

    sLbN_ = new QLabel;
    sLbN_->setObjectName(u"SLb_N"_s);
    sLbN_->setToolTip(u"表示件数 ／ 割り当て可能な件数"_s);
    okBtn_ = new QPushButton(u"OK (Enter)"_s);
    okBtn_->setObjectName(u"OKBtn"_s);
    okBtn_->setDefault(true);
    auto* helpBtn = new QPushButton(u"ヘルプ (F1)"_s);
    helpBtn->setObjectName(u"HelpBtn"_s);
    helpBtn->setAutoDefault(false);
    connect(okBtn_, &QPushButton::clicked, this, &QDialog::accept);
    connect(helpBtn, &QPushButton::clicked, this, [this] {
        if (help_)
            help_->ShowHelp(kHelpContext);
    });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(sLbN_, 1);
    bottom->addWidget(okBtn_);
    bottom->addWidget(helpBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(keyG_, 1);
    layout->addLayout(bottom);

    // Built only here; every later view reuses this list.
    keys_ = BuildKeyList();
    // Placed once, when made: where it was last time, else beside the main window.
    placement_ = new WindowPlacement(*this, settings_,
                                     {kSection, u"KeyL"_s, u"KeyT"_s, u"KeyW"_s, u"KeyH"_s});
    placement_->RestoreDesignSizeWhenUnusable(mainTopLeft_ + QPoint(20, 20),
                                              QSize(kDesignWidth, kDesignHeight));
    KeepEnterForDefault(*this);
}

TfKey::~TfKey() {
    placement_->Save();
}

// The cast holds because the constructor adds only QToolButtons to the group.
QToolButton* TfKey::ViewButton(KeyView view) const {
    return static_cast<QToolButton*>(views_->button(int(view)));
}

// KeyColumnWidths gives widths in characters; for example, 10 characters at a width of 8 pixels
// make an 80-pixel column.
void TfKey::FitColumns() {
    const KeyColumnChars c = KeyColumnWidths(s_);
    keyG_->setColumnWidth(0, c.key * charWidth_);
    keyG_->setColumnWidth(1, c.name * charWidth_);
    keyG_->setColumnWidth(2, c.group * charWidth_);
}

// The columns are fitted and the view is rebuilt before showing, and the placement is fitted after
// show(). A minimized window is restored, then raised and activated, so a second call brings an
// open list to the front.
void TfKey::ShowList() {
    FitColumns();
    ShowView(view_);
    show();
    placement_->Fit();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

// Hides rather than destroys, so the placement and the chosen view survive until the next
// ShowList.
void TfKey::CloseList() {
    hide();
}

void TfKey::ShowView(KeyView view) {
    view_ = view;
    // Keeps the button in step when ShowView is called from code rather than by a click.
    ViewButton(view)->setChecked(true);
    const QList<KeyListRow> rows = KeyListRows(s_, keys_, view);
    const int capacity = KeyCapacity(s_.master);
    // clearContents removes the old items but keeps the row count, which setRowCount then
    // replaces. With a capacity of 50 and 30 rows, the table has 50 rows, 20 of them blank, and
    // the label reads 表示中：30 / 50.
    keyG_->clearContents();
    // Room for every key that can be given; more only where the board holds keys whose
    // option has since been switched off.
    keyG_->setRowCount(std::max(capacity, int(rows.size())));
    for (int i = 0; i < rows.size(); ++i) {
        const KeyListRow& r = rows[i];
        keyG_->setItem(i, 0, new QTableWidgetItem(r.key));
        if (!r.name.isEmpty())
            keyG_->setItem(i, 1, new QTableWidgetItem(r.name));
        if (!r.group.isEmpty())
            keyG_->setItem(i, 2, new QTableWidgetItem(r.group));
    }
    sLbN_->setText(u"表示中："_s + QString::number(rows.size()) + u" / "_s +
                   QString::number(capacity));
    keyG_->scrollToTop();
}

void TfKey::keyPressEvent(QKeyEvent* event) {
    // F1 without modifiers opens help wherever the focus is; every other key goes to QDialog's
    // handling.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        if (help_)
            help_->ShowHelp(kHelpContext);
        return;
    }
    QDialog::keyPressEvent(event);
}
