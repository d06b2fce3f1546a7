// TJR's commands, menus and controls: the actions with their keys and help contexts, the
// menu bar, and the buttons, table list, tabs, grid and status bar they are laid out in.
#include "browse/UTabulo.h"

#include "browse/TabStrip.h"
#include "browse/UHHyo.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The action is owned by this window and added to it, so its shortcut works while the window is
// active. The object name is the given Latin-1 name. An empty key sets no shortcut. A help context
// of 0 or less leaves the what's-this text unset; otherwise the number itself becomes that text.
QAction* TJR::MakeAction(const char* name, const QString& caption, const QKeySequence& key,
                         int helpContext) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty())
        action->setShortcut(key);
    if (helpContext > 0)
        action->setWhatsThis(QString::number(helpContext));
    addAction(action);
    return action;
}

// This must run before BuildMenus and BuildControls, because both use the action pointers set
// here. BuildControls also reads actNextTab_'s caption and connects to it.
void TJR::BuildActions() {
    actFileOpen_ = MakeAction("ActFileOpen", u"ファイルを開いてセットする(&O)..."_s,
                              QKeySequence(u"Ctrl+O"_s), 750);
    actReload_ = MakeAction("ActReload", u"更新した同じファイルを読む(&R)"_s, {}, 750);
    actHyoShow_ = MakeAction("ActHyoShow", u"時刻変換表ウィンドウ(&W)..."_s,
                             QKeySequence(u"Ctrl+W"_s), 760);
    actDel_ = MakeAction("ActDel", u"時刻変換表の一覧から削除(&D)..."_s, {}, 750);
    actFileRun_ = MakeAction("ActFileRun", u"表計算ソフト等で開く(&E)"_s, {}, 750);
    actExit_ = MakeAction("ActExit", u"縦覧の終了(&X)"_s, {}, 0);
    actXX_ = MakeAction("ActXX", u"X.. ⇒ X..  無変換（普通のコピー）(&N)"_s, {}, 740);
    actXY_ = MakeAction("ActXY", u"X ⇒ Y.. １列を変換値の列にする(&Y)"_s, {}, 740);
    actXXY_ = MakeAction("ActXXY", u"X ⇒ X Y.. 右に変換値の列を加える(&A)"_s, {}, 740);
    actSpc_ = MakeAction("ActSpc", u"→ a b ..  空白で結合した１行にする(&B)"_s, {}, 740);
    actNextTab_ =
        MakeAction("ActNextTab", u"右(次)の社員へ(&R)"_s, QKeySequence(u"Ctrl+R"_s), 710);
    actPreviousTab_ = MakeAction("ActPreviousTab", u"左の社員に戻る(&L)"_s, {}, 710);
    actCopy_ = MakeAction("ActCopy", u"コピー（転記）(&C)"_s, QKeySequence(u"Ctrl+C"_s), 720);
    actFontL_ = MakeAction("ActFontL", u"拡大 (&L)"_s, QKeySequence(u"Ctrl+L"_s), 710);
    actFontS_ = MakeAction("ActFontS", u"縮小 (&S)"_s, QKeySequence(u"Ctrl+S"_s), 710);
    actFontD_ = MakeAction("ActFontD", u"初期の大きさ (&M)"_s, QKeySequence(u"Ctrl+M"_s), 710);
    actShowStsB_ = MakeAction("ActShowStsB", u"ステータスバーを表示する(&S)"_s, {}, 710);
    actHelpTabulo_ = MakeAction("ActHelpTabulo", u"ヘルプを表示(&H)"_s, QKeySequence(Qt::Key_F1), 0);

    // The three copy modes are exclusive in one group, and plain copy starts checked. The two
    // converting modes start disabled, because THyo's UpdateTableState passes whether its table is
    // usable to SetConvertModesEnabled.
    modeGroup_ = new QActionGroup(this);
    for (QAction* a : {actXX_, actXY_, actXXY_}) {
        a->setCheckable(true);
        modeGroup_->addAction(a);
    }
    actXX_->setChecked(true);
    actXY_->setEnabled(false);
    actXXY_->setEnabled(false);
    // The spacing option is outside the group, so it can be on together with any copy mode.
    actSpc_->setCheckable(true);
    actShowStsB_->setCheckable(true);
    actShowStsB_->setChecked(true);

    connect(actFileOpen_, &QAction::triggered, this, &TJR::OpenTableFile);
    connect(actReload_, &QAction::triggered, this, &TJR::ReloadTable);
    connect(actHyoShow_, &QAction::triggered, this, &TJR::ShowHyoWindow);
    connect(actDel_, &QAction::triggered, this, &TJR::DeleteTableEntry);
    connect(actFileRun_, &QAction::triggered, this, &TJR::RunTableFile);
    connect(actExit_, &QAction::triggered, this, &QWidget::close);
    // Each change of mode or spacing refreshes the copy button.
    for (QAction* a : {actXX_, actXY_, actXXY_, actSpc_})
        connect(a, &QAction::triggered, this, &TJR::UpdateCopyButton);
    connect(actNextTab_, &QAction::triggered, this, [this] { MoveTab(1); });
    connect(actPreviousTab_, &QAction::triggered, this, [this] { MoveTab(-1); });
    connect(actCopy_, &QAction::triggered, this, &TJR::CopySelection);
    // Enlarging moves fontHeight_ one step further below zero, and the guard stops it at -33. For
    // example, -32 becomes -33, and after that nothing happens.
    connect(actFontL_, &QAction::triggered, this, [this] {
        if (fontHeight_ >= -32)
            SetFontHeight(fontHeight_ - 1);
    });
    // Shrinking moves fontHeight_ toward zero and stops at -9, reached from -10.
    connect(actFontS_, &QAction::triggered, this, [this] {
        if (fontHeight_ <= -10)
            SetFontHeight(fontHeight_ + 1);
    });
    // The default size is set only when it differs, so no needless relayout happens.
    connect(actFontD_, &QAction::triggered, this, [this] {
        if (fontHeight_ != kDefaultFontHeight)
            SetFontHeight(kDefaultFontHeight);
    });
    // This listens to toggled rather than triggered, so a change made with setChecked also shows
    // or hides the bar. The initial check above happens before this connection exists.
    connect(actShowStsB_, &QAction::toggled, this,
            [this](bool on) { statusBar()->setVisible(on); });
    connect(actHelpTabulo_, &QAction::triggered, this, [this] { context_.help.ShowHelp(700); });
}

// The menus hold the same action objects as the shortcuts and the grid's context menu, so checked
// and enabled states agree everywhere.
void TJR::BuildMenus() {
    QMenu* file = menuBar()->addMenu(u"時刻変換表(&F)"_s);
    file->addActions({actFileOpen_, actReload_, actHyoShow_, actDel_, actFileRun_});
    file->addSeparator();
    file->addAction(actExit_);
    QMenu* modes = menuBar()->addMenu(u"転記方法(&H)"_s);
    modes->addActions({actXX_, actXY_, actXXY_});
    modes->addSeparator();
    modes->addAction(actSpc_);
    QMenu* edit = menuBar()->addMenu(u"編集(&E)"_s);
    edit->addActions({actNextTab_, actPreviousTab_});
    edit->addSeparator();
    edit->addAction(actCopy_);
    QMenu* other = menuBar()->addMenu(u"その他(&O)"_s);
    QMenu* font = other->addMenu(u"フォントの大きさ(&F)"_s);
    font->addActions({actFontL_, actFontS_, actFontD_});
    other->addAction(actShowStsB_);
    other->addAction(actHelpTabulo_);
}

void TJR::BuildControls() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(2, 2, 2, 0);
    column->setSpacing(2);

    auto* top = new QHBoxLayout;
    // The button triggers the action instead of calling MoveTab itself, so it takes the same path
    // as the menu and Ctrl+R. Its tooltip is the action's caption.
    tugiBtn_ = new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), u"(&R)"_s, central);
    tugiBtn_->setObjectName(u"TugiBtn"_s);
    tugiBtn_->setToolTip(actNextTab_->text());
    connect(tugiBtn_, &QPushButton::clicked, actNextTab_, &QAction::trigger);
    copyBtn_ = new QPushButton(u"コピー(&C)"_s, central);
    copyBtn_->setObjectName(u"CopyBtn"_s);
    copyBtn_->setToolTip(u"コピーまたは変換後に転記する"_s);
    // The copy button grows vertically to the height of the two-line table panel beside it.
    copyBtn_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    connect(copyBtn_, &QPushButton::clicked, this, &TJR::CopySelection);

    auto* tablePanel = new QWidget(central);
    auto* tableLayout = new QVBoxLayout(tablePanel);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    auto* tableRow = new QHBoxLayout;
    tableRow->addWidget(new QLabel(u"時刻変換表"_s, tablePanel));
    btnHenkanHyo_ = new QToolButton(tablePanel);
    btnHenkanHyo_->setObjectName(u"BtnHenkanHyo"_s);
    btnHenkanHyo_->setText(u"ウィンドウ"_s);
    btnHenkanHyo_->setToolTip(u"時刻変換表のウィンドウを出す"_s);
    btnHenkanHyo_->setCheckable(true);
    // A user toggle opens or closes the window. ShowHyoWindow and ReleaseHyoButton change the
    // checked state under a QSignalBlocker, so their changes never come back through this lambda.
    connect(btnHenkanHyo_, &QToolButton::toggled, this, [this](bool down) {
        if (down)
            ShowHyoWindow();
        else
            hyo_->close();
    });
    tableRow->addWidget(btnHenkanHyo_);
    tableRow->addStretch();
    tableLayout->addLayout(tableRow);
    fileCBox_ = new QComboBox(tablePanel);
    fileCBox_->setObjectName(u"FileCBox"_s);
    fileCBox_->setMaxVisibleItems(10);
    fileCBox_->setToolTip(u"時刻の種別に応じて選択してください。"_s);
    // activated fires only on a user's choice, not on setCurrentIndex, so OpenTableFile and
    // ChooseTable can set the index without re-entering ChooseTable.
    connect(fileCBox_, &QComboBox::activated, this, &TJR::ChooseTable);
    tableLayout->addWidget(fileCBox_);

    top->addWidget(tugiBtn_);
    top->addWidget(copyBtn_);
    top->addWidget(tablePanel, 1);
    column->addLayout(top);

    tabCtrl_ = new TabStrip(central);
    tabCtrl_->setObjectName(u"TabCtrl"_s);
    tabCtrl_->setToolTip(u"横一列に並び、幅が狭いとスクロールボタンが出ます。"_s);
    // A negative index is ignored, so only a real tab is shown.
    connect(tabCtrl_, &TabStrip::currentChanged, this, [this](int index) {
        if (index >= 0)
            ShowTab();
    });
    column->addWidget(tabCtrl_);

    dg_ = new QTableWidget(central);
    dg_->setObjectName(u"DG"_s);
    // The grid is read-only, and it allows a single rectangular selection, which is the block that
    // CopySelection works on.
    dg_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dg_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    dg_->verticalHeader()->hide();
    // A minimum section size of 1 lets rows and columns be set from the font metrics, even below
    // the header's default minimum.
    dg_->verticalHeader()->setMinimumSectionSize(1);
    dg_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    dg_->horizontalHeader()->setMinimumSectionSize(1);
    dg_->setWordWrap(false);
    // Columns are measured for their text plus a few pixels, as the cards are: no elision
    // and no extra item padding.
    dg_->setTextElideMode(Qt::ElideNone);
    dg_->setStyleSheet(u"QTableView::item { padding: 0px 2px 0px 2px; }"_s);
    // Right-clicking the grid lists the mode, spacing and copy actions. These are the same objects
    // as in the menus.
    dg_->setContextMenuPolicy(Qt::ActionsContextMenu);
    dg_->addActions({actXX_, actXY_, actXXY_, actSpc_, actCopy_});
    column->addWidget(dg_, 1);
    // The help label starts hidden and has the same stretch as the grid in the column.
    howTo_ = new QLabel(central);
    howTo_->setObjectName(u"HowTo"_s);
    howTo_->setWordWrap(true);
    howTo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    howTo_->setMargin(12);
    howTo_->hide();
    column->addWidget(howTo_, 1);

    setCentralWidget(central);
    // The status text takes the stretch on the left. The notice label is permanent, so it sits at
    // the right of the status bar.
    stsText_ = new QLabel(this);
    stsText_->setObjectName(u"StsB"_s);
    statusBar()->addWidget(stsText_, 1);
    noticeText_ = new QLabel(this);
    noticeText_->setObjectName(u"Notices"_s);
    statusBar()->addPermanentWidget(noticeText_);
}
