// The five pages of the options dialog that are its own (the HTML output fills pages 6 and 7):
// their controls, their groups of choices, and which controls follow which.
#include "admin/USettei.h"

#include "ui/PathLabel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Every path label gets this fixed width, so a long path cannot stretch its page.
constexpr int kPathLabelWidth = 300;

// Controls are made without a parent; adding them to a layout gives them one. An empty hint leaves
// no tooltip.
QCheckBox* CheckBox(const QString& name, const QString& caption, const QString& hint = {}) {
    auto* c = new QCheckBox(caption);
    c->setObjectName(name);
    c->setToolTip(hint);
    return c;
}

QPushButton* Button(const QString& name, const QString& caption, const QString& hint) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setToolTip(hint);
    return b;
}

QLabel* Note(const QString& text) {
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    return l;
}

// A sunken panel groups a checkbox with its notes where no titled group box is used.
QFrame* Panel() {
    auto* p = new QFrame;
    p->setFrameShape(QFrame::StyledPanel);
    p->setFrameShadow(QFrame::Sunken);
    return p;
}
} // namespace

// Builds a titled box of radio buttons whose ids run 0, 1, ... in list order, so the checked id is
// the item's index; each button is named name_i, such as RG_Tetuya_2 for the third. The group is
// kept in groups_ under name, and the box goes back through box, which must not be null, for the
// caller to place.
QButtonGroup* TSettei::RadioGroup(const QString& name, const QString& caption,
                                  const QList<QString>& items, QWidget** box) {
    auto* g = new QGroupBox(caption);
    g->setObjectName(name);
    auto* v = new QVBoxLayout(g);
    // Parented to the box, the button group lives and dies with it.
    auto* group = new QButtonGroup(g);
    int i = 0;
    for (const QString& item : items) {
        auto* r = new QRadioButton(item);
        r->setObjectName(name + u'_' + QString::number(i));
        group->addButton(r, i++);
        v->addWidget(r);
    }
    groups_.insert(name, group);
    *box = g;
    return group;
}

QLabel* TSettei::PathLabel(const QString& name) {
    // The type is named with :: because this member function is also called PathLabel.
    auto* l = new ::PathLabel;
    l->setObjectName(name);
    l->setFixedWidth(kPathLabelWidth);
    return l;
}

void TSettei::ShowPath(QLabel* label, const QString& path) {
    // Only a label made by PathLabel may be passed: the cast is not checked.
    static_cast<::PathLabel*>(label)->SetPath(path);
}

QWidget* TSettei::BuildKeysPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);

    auto* keys = new QGroupBox(u" 各社員に割り当てるキーボードのキー "_s);
    auto* kh = new QHBoxLayout(keys);
    // The 47 named here is the base count of KeyCapacity.
    kh->addWidget(new QLabel(u"デフォルトで使用するキーは、４７個です。"_s), 1);
    QPushButton* itiran =
        Button(u"BtnItiran"_s, u"社員向けキーの一覧(&L)"_s, u"キーの使用状況を表示"_s);
    // While showKeyList is unset the button does nothing.
    connect(itiran, &QPushButton::clicked, this, [this] {
        if (showKeyList)
            showKeyList();
    });
    kh->addWidget(itiran);
    v->addWidget(keys);

    QFrame* numPanel = Panel();
    numPanel->setObjectName(u"PanelNumLock"_s);
    numPanel->setToolTip(u"普通は、Num Lock キーの押下げで、\nNum Lock のオフとオンを切り替える"_s);
    // The pad option and the Num Lock at start option share one panel; both boxes are kept in
    // members for reading back the input.
    cbxUseNumLock_ =
        CheckBox(u"CBxUseNumLock"_s, u" NumLock ＋ テンキー （１５個）を区別して使用する。(&A)"_s);
    cbxNumLockSOn_ =
        CheckBox(u"CBxNumLockSON"_s, u" 起動時に Num Lock がオフならオンにする。(&B)"_s);
    auto* nv = new QVBoxLayout(numPanel);
    nv->addWidget(cbxUseNumLock_);
    nv->addWidget(Note(u"※ 非推奨。NumLock がオフだと、「突然入力できない。」ということに。"_s));
    nv->addWidget(Note(u"※ 区別しないときは、テンキーも左の数字キーも、どちらも同じになる。"_s));
    nv->addWidget(cbxNumLockSOn_);
    v->addWidget(numPanel);

    QFrame* shiftPanel = Panel();
    shiftPanel->setObjectName(u"PanelShift"_s);
    cbxUseShift_ =
        CheckBox(u"CBxUseShift"_s, u" Shiftキー ＋ キー （４６個）を区別して使用する。(&C)"_s);
    auto* sv = new QVBoxLayout(shiftPanel);
    sv->addWidget(cbxUseShift_);
    sv->addWidget(Note(u"※ 非推奨。Shiftキーの押し加減による誤入力が発生しやすい。"_s));
    sv->addWidget(Note(u"※ 区別しないときは、Shiftキーは押しても押さなくとも同じになる。"_s));
    v->addWidget(shiftPanel);

    auto* mouse = new QGroupBox(u" マウスのダブルクリックによる入力 "_s);
    cbxDblClick_ = CheckBox(
        u"CBxDblClick"_s,
        u" 社員のセルをダブルクリックすれば、その社員の出退勤や照会の入力ができる。(&D)"_s);
    (new QVBoxLayout(mouse))->addWidget(cbxDblClick_);
    v->addWidget(mouse);
    v->addStretch(1);
    return page;
}

QWidget* TSettei::BuildQuickPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    QWidget* f1 = nullptr;
    // Id 0 is the first help page and id 1 the employee manual.
    RadioGroup(u"RG_ShainF1"_s, u" [Ｆ１]キーを押したときに表示するヘルプのページ "_s,
               {u" 先頭のページ(&A)"_s, u" 社員向けマニアルのページ(&B)"_s}, &f1);
    v->addWidget(f1);

    auto* sound = new QGroupBox(u" キー押下げ時の音 "_s);
    auto* sv = new QVBoxLayout(sound);
    cbxOtoPlay_ = CheckBox(
        u"CBxOtoPlay"_s, u" 社員が、出勤または退勤時に、割当てキーの押下げを音でも確認する。(&C)"_s,
        u"音は下記指定の音"_s);
    sv->addWidget(cbxOtoPlay_);
    auto* files = new QGroupBox(u" 音に用いる WAV ファイル "_s);
    files->setObjectName(u"GBoxOto"_s);
    // Kept in a member, unlike the page's other boxes, for use outside this builder.
    gBoxOto_ = files;
    auto* g = new QGridLayout(files);
    lbOtoFde_ = PathLabel(u"LbOtoFde"_s);
    lbOtoFtai_ = PathLabel(u"LbOtoFtai"_s);
    const QString browseHint = u"WAVファイルを開いてセットする"_s;
    QPushButton* setDe = Button(u"BtnSetOtoFde"_s, u"参照(&D)..."_s, browseHint);
    QPushButton* playDe = Button(u"BtnDePlay"_s, u"再生(&E)"_s, u"試聴"_s);
    QPushButton* setTai = Button(u"BtnSetOtoFtai"_s, u"参照(&F)..."_s, browseHint);
    QPushButton* playTai = Button(u"BtnTaiPlay"_s, u"再生(&G)"_s, u"試聴"_s);
    g->addWidget(new QLabel(u"出勤時の音 ："_s), 0, 0);
    g->addWidget(lbOtoFde_, 0, 1);
    g->addWidget(setDe, 0, 2);
    g->addWidget(playDe, 0, 3);
    g->addWidget(new QLabel(u"退勤時の音 ："_s), 1, 0);
    g->addWidget(lbOtoFtai_, 1, 1);
    g->addWidget(setTai, 1, 2);
    g->addWidget(playTai, 1, 3);
    sv->addWidget(files);
    v->addWidget(sound);
    v->addStretch(1);

    // toggled fires on every change of the box, including one made by code.
    connect(cbxOtoPlay_, &QCheckBox::toggled, this, &TSettei::FollowSound);
    connect(setDe, &QPushButton::clicked, this, [this] { BrowseSound(true); });
    connect(setTai, &QPushButton::clicked, this, [this] { BrowseSound(false); });
    // The play buttons play the working paths, so a file chosen with a browse button is heard
    // before OK commits it.
    connect(playDe, &QPushButton::clicked, this, [this] { PlaySound(working_.clockInSound); });
    connect(playTai, &QPushButton::clicked, this, [this] { PlaySound(working_.clockOutSound); });
    return page;
}

QWidget* TSettei::BuildUndoPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* box = new QGroupBox(u" 誤入力を取り消せる時間の指定 "_s);
    auto* bv = new QVBoxLayout(box);
    bv->addWidget(
        Note(u"社員が、出退勤時に誤って他人のキーを押した場合等に、以下の時間内であれば、"_s));
    bv->addWidget(Note(u"連続して[Ｄｅｌete]キーを押すことで、誤入力を取り消せます。"_s));
    edMinTorikesi_ = new QSpinBox;
    edMinTorikesi_->setObjectName(u"EdMin_Torikesi"_s);
    // The same range as the clamp in ApplyOptions, so the spin box value passes through unchanged.
    edMinTorikesi_->setRange(0, 59);
    // Input method off, so the minutes are typed as plain digits rather than composed.
    edMinTorikesi_->setAttribute(Qt::WA_InputMethodEnabled, false);
    auto* minutes = new QLabel(u"分59秒以内(&A)　（ 0分～59分）"_s);
    // The buddy lets the label's &A mnemonic move focus to the spin box.
    minutes->setBuddy(edMinTorikesi_);
    auto* h = new QHBoxLayout;
    h->addWidget(edMinTorikesi_);
    h->addWidget(minutes, 1);
    bv->addLayout(h);
    v->addWidget(box);
    v->addStretch(1);
    return page;
}

QWidget* TSettei::BuildCardFormPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    QWidget* pairs = nullptr;
    // Ids 0 and 1 stand for one pair and two pairs.
    RadioGroup(u"RG_UseRan2"_s, u" 出退勤欄の数 "_s,
               {u"出退勤欄は１組２列。１日２度の出勤はエラーとする。(&A)"_s,
                u"出退勤欄を２組４列使用する。(&B)"_s},
               &pairs);
    v->addWidget(pairs);
    QWidget* overnight = nullptr;
    // Ids 0 to 2 are the overnight rule values, the same range ApplyOptions clamps to.
    RadioGroup(u"RG_Tetuya"_s, u" 徹夜等で、翌日に退勤した場合の措置 "_s,
               {u"前日の欄に退勤時刻を記録する（自動）。(&C)"_s,
                u"当日の欄に退勤時刻を記録する（自動）。(&D)"_s,
                u"退勤時に当日の欄か前日の欄かを選択する。(&E)"_s},
               &overnight);
    v->addWidget(overnight);

    auto* files = new QGroupBox(u" タイムカードファイルの保存 "_s);
    auto* fv = new QVBoxLayout(files);
    auto* ext = new QHBoxLayout;
    ext->addWidget(new QLabel(u"照会・訂正でのファイル保存は、"_s));
    QWidget* extBox = nullptr;
    // Id 0 is .txt and id 1 is .csv.
    RadioGroup(u"ChkTCext"_s, u" 拡張子 "_s, {u".txt (&T)"_s, u".csv (&V)"_s}, &extBox);
    // RadioGroup has set extBox by now, so it is not null here.
    extBox->setToolTip(u"保存ダイアログで指定する拡張子"_s);
    ext->addWidget(extBox);
    ext->addWidget(new QLabel(u"をデフォルトとする。"_s));
    ext->addStretch(1);
    fv->addLayout(ext);
    chkSaveAll_ =
        CheckBox(u"ChkSaveAll"_s,
                 u" 終了時、全員のタイムカードを、日付のファイル名で下記フォルダに保存する。(&S)"_s,
                 u"例えば、３月５日なら、120305.csv を作成する"_s);
    fv->addWidget(chkSaveAll_);
    auto* folder = new QHBoxLayout;
    // Kept in members, unlike the page's other captions, for use outside this builder.
    lbAllTCdirCaption_ = new QLabel(u"保存フォルダ ："_s);
    lbAllTCdir_ = PathLabel(u"LbAllTCdir"_s);
    btnAllTCdir_ = Button(u"BtnAllTCdir"_s, u"参照(&U)..."_s, u"フォルダを選択してセットする"_s);
    folder->addWidget(lbAllTCdirCaption_);
    folder->addWidget(lbAllTCdir_);
    folder->addWidget(btnAllTCdir_);
    folder->addStretch(1);
    fv->addLayout(folder);
    v->addWidget(files);
    v->addStretch(1);

    connect(chkSaveAll_, &QCheckBox::toggled, this, &TSettei::FollowSaveAll);
    connect(btnAllTCdir_, &QPushButton::clicked, this, &TSettei::BrowseSaveAllFolder);
    return page;
}

QWidget* TSettei::BuildCardTextPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* marks = new QGroupBox(u" タイムカードのメモ欄に職場の休日を表示 "_s);
    auto* mv = new QVBoxLayout(marks);
    cbxUseKyu_ = CheckBox(u"CBxUseKyu"_s, u"休日なら文字を出す。(&A)"_s,
                          u"休日は「職場の休日の設定」で指定"_s);
    mv->addWidget(cbxUseKyu_);
    auto* ch = new QHBoxLayout;
    lbKyuChr_ = new QLabel(u"休日の文字(&B) ："_s);
    lbKyuChr_->setToolTip(u"定休、○ など"_s);
    edKyuChr_ = new QLineEdit;
    edKyuChr_->setObjectName(u"EdKyuChr"_s);
    // Only the width is capped; the length of the mark is not limited here.
    edKyuChr_->setMaximumWidth(120);
    lbKyuChr_->setBuddy(edKyuChr_);
    ch->addWidget(lbKyuChr_);
    ch->addWidget(edKyuChr_);
    ch->addStretch(1);
    mv->addLayout(ch);
    mv->addWidget(Note(u"※ 変更時、ユーザが入力したメモを除き、メモ欄に反映します。"_s));
    v->addWidget(marks);

    auto* words = new QGroupBox(u" タイムカードの記入用語のリスト "_s);
    words->setToolTip(u"タイムカードの照会と訂正で、入力時に\n[▼]ボタンで出る記入用語のリスト"_s);
    auto* wh = new QHBoxLayout(words);
    // Each list is a non-wrapping plain-text edit in its own titled box, placed side by side in
    // the word-list group; the edit is returned to be kept in a member.
    const auto list = [wh](const QString& name, const QString& caption) {
        auto* box = new QGroupBox(caption);
        auto* edit = new QPlainTextEdit;
        edit->setObjectName(name);
        // Without wrapping, each shown line is one line of the text, so a long word is never shown
        // as two.
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        (new QVBoxLayout(box))->addWidget(edit);
        wh->addWidget(box);
        return edit;
    };
    memoKyu_ = list(u"MemoKyu"_s, u" メモ欄 "_s);
    memoMemo_ = list(u"MemoMemo"_s, u" 備考欄 "_s);
    // Stretch factor 1 gives the word lists the page's spare height.
    v->addWidget(words, 1);

    connect(cbxUseKyu_, &QCheckBox::toggled, this, &TSettei::FollowHolidayMark);
    return page;
}
