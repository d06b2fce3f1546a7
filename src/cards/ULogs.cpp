/*
 * The log window has two tabs: correction entries filtered by employee and kind, and operation
 * entries. The constructor builds both tabs, installs a data-error box on the shared CorrectionLog
 * and creates the window placement. Prepare refills both lists each time the window is shown.
 * Search and SaveListing work from the name combo, the filter kinds_ and the lines already listed.
 * ShowAppliedOfBufferedEmployee sets showApplied_, so that the next Prepare picks the buffered
 * employee and the applied kind and searches at once. The destructor removes the handler and saves
 * the placement.
 */
#include "cards/ULogs.h"

#include "cards/LogListing.h"
#include "base/Helpers.h"
#include "base/Clock.h"
#include "ui/Messages.h"
#include "base/Settings.h"
#include "ui/WindowPlacement.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kSection = u"SubWnd"_s;
constexpr int kDesignWidth = 620;
constexpr int kDesignHeight = 420;
const QString kAll = u"全員"_s;

// A fixed pitch keeps the "|"-separated fields of the listed lines in step. The TypeWriter hint
// lets Qt fall back to another monospace face when the named one is absent.
QFont ListFont() {
    QFont f(u"ＭＳ ゴシック"_s);
    f.setPixelSize(14);
    f.setStyleHint(QFont::TypeWriter);
    return f;
}
} // namespace

TLogs::TLogs(RecorderState& state, CorrectionLog& log, LogWindowServices services,
             const QWidget* mainWindow)
    : QWidget(nullptr, Qt::Window), s_(state), log_(log), services_(services),
      mainWindow_(mainWindow) {
    setObjectName(u"TLogs"_s);
    setWindowTitle(u"ログ"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_, 1);

    auto* teisei = new QWidget;
    teisei->setObjectName(u"TabTeisei"_s);
    auto* tl = new QVBoxLayout(teisei);
    auto* group = new QGroupBox(u" 社員とログの種別の指定 "_s, teisei);
    auto* gl = new QHBoxLayout(group);
    auto* nameLabel = new QLabel(u"社員(&P) ："_s, group);
    cbName_ = new QComboBox(group);
    cbName_->setObjectName(u"CBName"_s);
    cbName_->setMinimumWidth(120);
    nameLabel->setBuddy(cbName_);
    for (QWidget* w : {static_cast<QWidget*>(nameLabel), static_cast<QWidget*>(cbName_)})
        w->setToolTip(u"表示するログの社員名"_s);
    gl->addWidget(nameLabel);
    gl->addWidget(cbName_);
    // The buttons are exclusive, and each button's id is its kind set, so idClicked hands the
    // kinds straight to kinds_.
    filters_ = new QButtonGroup(this);
    filters_->setExclusive(true);
    const struct {
        QToolButton** button;
        const char16_t* name;
        const char16_t* caption;
        const char16_t* hint;
        int kinds;
    } buttons[] = {
        {&tBtnZen_, u"TBtnZen", u"申請中＋訂正済(&A)", u"更新待ちと更新済みのデータ", kKindsBoth},
        {&tBtnMi_, u"TBtnMi", u"申請中(&R)", u"更新待ちのデータ", kKindsRequests},
        {&tBtnZumi_, u"TBtnZumi", u"訂正済(&T)", u"更新済みのデータ", kKindsApplied},
    };
    for (const auto& b : buttons) {
        auto* t = new QToolButton(group);
        t->setObjectName(QString::fromUtf16(b.name));
        t->setText(QString::fromUtf16(b.caption));
        t->setToolTip(QString::fromUtf16(b.hint));
        t->setCheckable(true);
        filters_->addButton(t, b.kinds);
        gl->addWidget(t);
        *b.button = t;
    }
    // Only the check is set here; kinds_ changes only on a click or in Prepare.
    tBtnZen_->setChecked(true);
    // A click does not search again. The new kind applies at the next Search, and it also titles a
    // later saved listing even when the list shown came from another kind.
    connect(filters_, &QButtonGroup::idClicked, this, [this](int kinds) { kinds_ = kinds; });
    btnKensaku_ = new QPushButton(u"検索(&F)"_s, group);
    btnKensaku_->setObjectName(u"BtnKensaku"_s);
    btnKensaku_->setToolTip(u"左の指定に合うログの表示"_s);
    connect(btnKensaku_, &QPushButton::clicked, this, &TLogs::Search);
    gl->addWidget(btnKensaku_);
    btnSave_ = new QPushButton(u"保存(&S)"_s, group);
    btnSave_->setObjectName(u"BtnSave"_s);
    btnSave_->setToolTip(u"(マイ)ドキュメントに タイムカード訂正ログ.txt を作成"_s);
    // Saving stays off until a search lists at least one line.
    btnSave_->setEnabled(false);
    connect(btnSave_, &QPushButton::clicked, this, &TLogs::SaveListing);
    gl->addWidget(btnSave_);
    gl->addStretch();
    tl->addWidget(group);
    lbKosin_ = new QListWidget(teisei);
    lbKosin_->setObjectName(u"LBKosin"_s);
    lbKosin_->setFont(ListFont());
    tl->addWidget(lbKosin_, 1);
    tabs_->addTab(teisei, u"タイムカード訂正ログ"_s);

    auto* unyo = new QWidget;
    unyo->setObjectName(u"TabUnyo"_s);
    auto* ul = new QVBoxLayout(unyo);
    lbUnyo_ = new QListWidget(unyo);
    lbUnyo_->setObjectName(u"LBUnyo"_s);
    lbUnyo_->setFont(ListFont());
    ul->addWidget(lbUnyo_);
    tabs_->addTab(unyo, u"運用ログ"_s);

    auto* bar = new QStatusBar(this);
    auto* panel = new QWidget(bar);
    panel->setFixedSize(180, 28);
    auto* close = new QPushButton(u"閉じる(&C)"_s, panel);
    close->setObjectName(u"BtnClose"_s);
    close->setGeometry(3, 3, 85, 22);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* help = new QPushButton(u"ヘルプ(&H)"_s, panel);
    help->setObjectName(u"BtnHelp"_s);
    help->setToolTip(u"表示中のタブの解説ページへ"_s);
    help->setGeometry(91, 3, 85, 22);
    connect(help, &QPushButton::clicked, this, &TLogs::ShowHelp);
    bar->addWidget(panel);
    status_ = new QLabel(bar);
    status_->setObjectName(u"StsB1"_s);
    bar->addWidget(status_, 1);
    layout->addWidget(bar);
    // Switching tabs clears the status text, so a search count is never left under the operation
    // tab.
    connect(tabs_, &QTabWidget::currentChanged, status_, &QLabel::clear);

    // The log reports unreadable correction data through this handler for as long as the window
    // exists, and the box appears over this window.
    log_.SetDataErrorHandler([this] {
        services_.messages.Show(u"訂正ログのデータ異常。"_s, MsgKind::Error, MsgOk | MsgHelp,
                                kCorrectionLogHelp, this);
    });
    ReadSettings();
}

TLogs::~TLogs() {
    // The handler is removed before anything else, so the log cannot call into a window that is
    // being destroyed.
    log_.SetDataErrorHandler({});
    WriteSettings();
}

void TLogs::ReadSettings() {
    SettingsStore& st = services_.settings;
    // The position and size are stored under the SubWnd section with the LogL, LogT, LogW and LogH
    // keys.
    placement_ = new WindowPlacement(*this, st,
                                     {kSection, u"LogL"_s, u"LogT"_s, u"LogW"_s, u"LogH"_s});
}

void TLogs::WriteSettings() {
    placement_->Save();
}

QToolButton* TLogs::FilterButton(int kinds) const {
    return static_cast<QToolButton*>(filters_->button(kinds));
}

QString TLogs::ListingPath() const { return services_.documents + u'/' + kListingFileName; }

void TLogs::Prepare() {
    // Without a main window the default corner is counted from the origin.
    const QPoint main = mainWindow_ ? mainWindow_->frameGeometry().topLeft() : QPoint();
    // The default handed to Restore is the main window's corner moved 20 pixels right and down, at
    // the design size of 620 × 420.
    placement_->Restore(main + QPoint(20, 20), QSize(kDesignWidth, kDesignHeight));
    placement_->Fit();

    // The names are taken fresh from the board at each showing. 全員 is always at index 0, which
    // Search reads as every board name.
    cbName_->clear();
    cbName_->addItem(kAll);
    cbName_->addItems(BoardNames(s_));
    cbName_->setCurrentIndex(0);
    // The previous search's lines are dropped, and so are its Save button and count.
    lbKosin_->clear();
    btnSave_->setEnabled(false);
    status_->clear();

    lbUnyo_->clear();
    lbUnyo_->addItems(OperationLines(log_.Entries()));
    // The last line is selected, which is the latest entry in log order.
    if (lbUnyo_->count() > 0)
        lbUnyo_->setCurrentRow(lbUnyo_->count() - 1);

    if (showApplied_) {
        // The flag is cleared first, so only this showing jumps to the applied entries.
        showApplied_ = false;
        const int at = cbName_->findText(s_.card.Card().header.displayName);
        // When the buffered card's name is not on the board, 全員 stays selected, and the applied
        // entries of every board name are searched.
        if (at >= 0)
            cbName_->setCurrentIndex(at);
        // Both the button and kinds_ are set, because setChecked does not emit idClicked.
        tBtnZumi_->setChecked(true);
        kinds_ = kKindsApplied;
        // The tab first: changing it clears the status panel, which then shows the count.
        tabs_->setCurrentIndex(0);
        Search();
    }
}

void TLogs::ShowTab(LogTab tab) {
    // The corrections tab is index 0, and operations is index 1; Prepare may still switch to 0.
    tabs_->setCurrentIndex(tab == LogTab::Corrections ? 0 : 1);
    Prepare();
    show();
    raise();
    activateWindow();
}

void TLogs::ShowAppliedOfBufferedEmployee() {
    showApplied_ = true;
    Prepare();
    show();
    raise();
    activateWindow();
}

void TLogs::Search() {
    lbKosin_->clear();
    QStringList names;
    // Index 0 is 全員, which searches each board name in board order.
    if (cbName_->currentIndex() > 0)
        names << cbName_->currentText();
    else
        for (int i = 1; i < cbName_->count(); ++i)
            names << cbName_->itemText(i);
    QStringList lines;
    for (const QString& name : std::as_const(names))
        if (!ListCorrections(log_, s_, name, kinds_, &lines))
            break;
    lbKosin_->addItems(lines);
    if (lbKosin_->count() > 0)
        lbKosin_->setCurrentRow(lbKosin_->count() - 1);
    btnSave_->setEnabled(lbKosin_->count() > 0);
    // Example: " 件数：12 ( 14:05 の検索 )", with the time taken from the service clock.
    status_->setText(u" 件数："_s + QString::number(lbKosin_->count()) + u" ( "_s +
                     services_.clock.Now().toString(u"HH:mm"_s) + u" の検索 )"_s);
}

void TLogs::SaveListing() {
    QStringList lines;
    // The file gets the lines the list shows, not a fresh search. The title uses the current combo
    // text and kinds_, which may differ from the search shown.
    for (int i = 0; i < lbKosin_->count(); ++i)
        lines << lbKosin_->item(i)->text();
    const SaveResult r = SaveTextFile(
        ListingPath(),
        ListingFileLines(kinds_, cbName_->currentText(), services_.clock.Now(), lines));
    // A failed write shows the system's error text below the message.
    if (r.ok)
        services_.messages.Show(
            u"タイムカード訂正ログ.txt を（マイ）ドキュメントに出力しました。"_s,
            MsgKind::Information, MsgOk, kCorrectionLogHelp, this);
    else
        services_.messages.Show(
            u"タイムカード訂正ログ.txt を（マイ）ドキュメントに出力できません。\n\n"_s +
                SystemErrorText(r),
            MsgKind::Error, MsgOk, kCorrectionLogHelp, this);
}

void TLogs::ShowHelp() {
    // The help page follows the tab that is showing.
    services_.help.ShowHelp(tabs_->currentIndex() == 0 ? kCorrectionLogHelp : kOperationLogHelp);
}

void TLogs::keyPressEvent(QKeyEvent* event) {
    // The window is a plain QWidget, not a dialog, so Escape and F1 are handled here by hand.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_F1) {
        ShowHelp();
        return;
    }
    QWidget::keyPressEvent(event);
}
