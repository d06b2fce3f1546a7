/*
 * The settings dialog for the summary rules. Prepare copies the stored WorkRules into the weekday
 * and month combo boxes, the check boxes and the RangeBox number fields. accept checks each number
 * field against its own range and only then passes Input()'s WorkRules to ShukeiSettings::Apply.
 * The combo boxes carry the stored number as item data, so Select and Input convert between values
 * and positions by data, not by index. The special-clause box enables either the plain yearly
 * limit or the two special-clause fields.
 */
#include "payroll/UShukeiSettei.h"

#include "payroll/ShukeiSettings.h"
#include "ui/DialogKeys.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Weekdays in the order of the calendar's buttons, Sunday first, with QDate's numbers.
constexpr std::pair<const char16_t*, int> kWeekdays[] = {
    {u"日曜日", 7}, {u"月曜日", 1}, {u"火曜日", 2}, {u"水曜日", 3},
    {u"木曜日", 4}, {u"金曜日", 5}, {u"土曜日", 6}};

// The item data is the QDate weekday number, so position 0 (Sunday) holds 7 and position 1
// (Monday) holds 1.
QComboBox* WeekdayBox(const QString& name) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    for (const auto& [text, day] : kWeekdays)
        box->addItem(QString::fromUtf16(text), day);
    return box;
}

// A number box that takes whatever number is typed, so that one out of the field's range can
// be refused by name instead of turned into another; its arrows keep within the range.
class RangeBox : public QSpinBox {
  public:
    // The range is first set to low..high so the size hints measure only the real range's numbers.
    // Those hints are kept, and the range is then widened so a typed out-of-range number stays as
    // typed. For example, with 1 to 744, typing 800 keeps 800, and InRange is false.
    RangeBox(const QString& name, const QString& caption, int low, int high, const QString& suffix)
        : caption_(caption), low_(low), high_(high) {
        setObjectName(name);
        setSuffix(suffix);
        setAlignment(Qt::AlignRight);
        setRange(low, high);
        hint_ = QSpinBox::sizeHint();
        minimumHint_ = QSpinBox::minimumSizeHint();
        setRange(-99999, 999999);
    }
    bool InRange() const { return value() >= low_ && value() <= high_; }
    // "「時間外の限度、月」は1～744の範囲で入力してください。"
    QString RangeText() const {
        return u"「%1」は%2～%3の範囲で入力してください。"_s.arg(caption_).arg(low_).arg(high_);
    }
    // As wide as the range's numbers need, not the numbers it takes to refuse them.
    QSize sizeHint() const override { return hint_; }
    QSize minimumSizeHint() const override { return minimumHint_; }
    // Steps are clamped to the real range. From 744, up stays at 744; from a typed 800, one step
    // down gives clamp(799, 1, 744) = 744.
    void stepBy(int steps) override { setValue(std::clamp(value() + steps, low_, high_)); }

  protected:
    // The arrows enable by the real range, not the widened one. At 800, up is disabled and down is
    // enabled.
    StepEnabled stepEnabled() const override {
        StepEnabled e = StepNone;
        if (value() < high_)
            e |= StepUpEnabled;
        if (value() > low_)
            e |= StepDownEnabled;
        return e;
    }

  private:
    QString caption_;
    int low_, high_;
    QSize hint_, minimumHint_;
};

// The minimum defaults to 1; only the count field passes 0.
RangeBox* HoursBox(const QString& name, const QString& caption, int max, const QString& suffix,
                   int min = 1) {
    return new RangeBox(name, caption, min, max, suffix);
}

// findData gives -1 for a value not among the items, and std::max turns that into the first item
// (Sunday for the weekdays, 1月 for the month).
void Select(QComboBox* box, int data) {
    box->setCurrentIndex(std::max(0, box->findData(data)));
}
} // namespace

// OK's accepted signal reaches the overridden accept, so the range checks run for OK and for Enter
// alike.
TShukeiSettei::TShukeiSettei(ShukeiSettings& settings, HelpService* help, MessageService* messages,
                             QWidget* mainWindow)
    : QDialog(mainWindow), settings_(settings), help_(help), messages_(messages) {
    setObjectName(u"TShukeiSettei"_s);
    setWindowTitle(u"集計の設定"_s);

    auto* work = new QGroupBox(u" 労働時間の集計 "_s);
    cbxKyukei_ = new QCheckBox(u" 出退勤が１組の日は、休憩を自動で差し引く。(&B)"_s);
    cbxKyukei_->setObjectName(u"CBxKyukei"_s);
    cbxKyukei_->setToolTip(
        u"残る労働が6時間を超えれば45分、8時間を超えれば60分。拘束が6:00～6:45、8:45～9:00の"
        u"日は、労働が6時間・8時間になるだけを差し引きます（労働基準法第34条の最低限）"_s);
    cbHoteiKyujitu_ = WeekdayBox(u"CBHoteiKyujitu"_s);
    cbShuKiten_ = WeekdayBox(u"CBShuKiten"_s);
    auto* wf = new QFormLayout(work);
    wf->addRow(cbxKyukei_);
    wf->addRow(u"法定休日（週１日）(&K) ："_s, cbHoteiKyujitu_);
    wf->addRow(u"週の起算日(&W) ："_s, cbShuKiten_);
    wf->addRow(new QLabel(u"※ 法定休日の日付の労働は「休日」に、１日8時間・週40時間を超えた分は"
                          u"「時間外」に数えます。"_s));

    auto* agreement = new QGroupBox(u" 36協定 "_s);
    cbNendoKiten_ = new QComboBox;
    cbNendoKiten_->setObjectName(u"CBNendoKiten"_s);
    for (int m = 1; m <= 12; ++m)
        cbNendoKiten_->addItem(u"%1月"_s.arg(m), m);
    cbxTokubetu_ = new QCheckBox(u" 特別条項を設けている。(&T)"_s);
    cbxTokubetu_->setObjectName(u"CBxTokubetu"_s);
    const QString hours = u" 時間"_s;
    // 31 * 24 = 744 hours, all the hours of a 31-day month; 366 * 24 below is 8784.
    edGetuJikan_ = HoursBox(u"EdGetuJikan"_s, u"時間外の限度、月"_s, 31 * 24, hours);
    edNenJikan_ = HoursBox(u"EdNenJikan"_s, u"時間外の限度、年"_s, 366 * 24, hours);
    edGetuKyujitu_ = HoursBox(u"EdGetuKyujitu"_s, u"時間外と休日労働、月"_s, 31 * 24, hours);
    edHeikin_ = HoursBox(u"EdHeikin"_s, u"時間外と休日労働、2～6か月平均"_s, 31 * 24, hours);
    edTokuNen_ = HoursBox(u"EdTokuNen"_s, u"特別条項の時間外の限度、年"_s, 366 * 24, hours);
    // The count field alone goes from 0, up to 11.
    edTokuKaisu_ = HoursBox(u"EdTokuKaisu"_s, u"月の限度を超えられる回数、年"_s, 11, u" 回"_s, 0);
    auto* af = new QFormLayout(agreement);
    af->addRow(u"協定の起算月(&M) ："_s, cbNendoKiten_);
    af->addRow(u"時間外の限度、月(&1) ："_s, edGetuJikan_);
    af->addRow(u"時間外の限度、年(&2) ："_s, edNenJikan_);
    af->addRow(u"時間外と休日労働、月(&3) ："_s, edGetuKyujitu_);
    af->addRow(u"時間外と休日労働、2～6か月平均(&4) ："_s, edHeikin_);
    af->addRow(cbxTokubetu_);
    af->addRow(u"特別条項の時間外の限度、年(&5) ："_s, edTokuNen_);
    af->addRow(u"月の限度を超えられる回数、年(&6) ："_s, edTokuKaisu_);
    af->addRow(new QLabel(u"※ 限度と平均は超えたとき、月の時間外と休日労働はその時間に達したとき、"
                          u"月次集計に印が付きます。"_s));
    // Keeps the enabled fields in step when the box is clicked; Prepare calls FollowSpecialClause
    // itself.
    connect(cbxTokubetu_, &QCheckBox::toggled, this, &TShukeiSettei::FollowSpecialClause);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"BtnOK"_s);
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(u"キャンセル"_s, QDialogButtonBox::RejectRole);
    cancel->setObjectName(u"BtnCancel"_s);
    QPushButton* helpButton = buttons->addButton(u"ヘルプ(&H)"_s, QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The lambda checks help_, which may be null, before use; messages_ gets the same check in
    // accept.
    connect(helpButton, &QPushButton::clicked, this, [this] {
        if (help_)
            help_->ShowHelp(kShukeiSetteiHelp);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(work);
    layout->addWidget(agreement);
    layout->addWidget(buttons);
    // The dialog is fixed to its size hint, which the narrow RangeBox hints keep small.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    KeepEnterForDefault(*this);
}

// With the special clause, the plain yearly limit is disabled and the two special-clause fields
// are enabled; without it, the reverse. A disabled field still keeps its value and is checked and
// stored.
void TShukeiSettei::FollowSpecialClause() {
    const bool special = cbxTokubetu_->isChecked();
    edNenJikan_->setEnabled(!special);
    edTokuNen_->setEnabled(special);
    edTokuKaisu_->setEnabled(special);
}

// setValue on the widened range keeps a stored value even when it lies outside the field's real
// range; OK then refuses it.
void TShukeiSettei::Prepare() {
    const WorkRules& r = settings_.Rules();
    cbxKyukei_->setChecked(r.autoBreak);
    Select(cbHoteiKyujitu_, r.restDay);
    Select(cbShuKiten_, r.weekStart);
    Select(cbNendoKiten_, r.agreementStartMonth);
    cbxTokubetu_->setChecked(r.specialClause);
    edGetuJikan_->setValue(r.limits.monthOvertime);
    edNenJikan_->setValue(r.limits.yearOvertime);
    edGetuKyujitu_->setValue(r.limits.monthWithHoliday);
    edHeikin_->setValue(r.limits.averageWithHoliday);
    edTokuNen_->setValue(r.limits.specialYearOvertime);
    edTokuKaisu_->setValue(r.limits.monthsOverAllowed);
    // setChecked emits toggled only when the state changes, so the enabled states are set here
    // explicitly.
    FollowSpecialClause();
    cbxKyukei_->setFocus();
}

bool TShukeiSettei::ShowModal() {
    Prepare();
    return exec() == Accepted;
}

// Reads every control, disabled ones included; the combo boxes give their item data, not their
// positions.
WorkRules TShukeiSettei::Input() const {
    WorkRules r;
    r.autoBreak = cbxKyukei_->isChecked();
    r.restDay = cbHoteiKyujitu_->currentData().toInt();
    r.weekStart = cbShuKiten_->currentData().toInt();
    r.agreementStartMonth = cbNendoKiten_->currentData().toInt();
    r.specialClause = cbxTokubetu_->isChecked();
    r.limits.monthOvertime = edGetuJikan_->value();
    r.limits.yearOvertime = edNenJikan_->value();
    r.limits.monthWithHoliday = edGetuKyujitu_->value();
    r.limits.averageWithHoliday = edHeikin_->value();
    r.limits.specialYearOvertime = edTokuNen_->value();
    r.limits.monthsOverAllowed = edTokuKaisu_->value();
    return r;
}

void TShukeiSettei::accept() {
    // A value typed into a spin box and not yet taken is taken now.
    for (QSpinBox* box : findChildren<QSpinBox*>())
        box->interpretText();
    // The fields in the order of the dialog, a disabled one too: what it holds is stored.
    for (QSpinBox* field :
         {edGetuJikan_, edNenJikan_, edGetuKyujitu_, edHeikin_, edTokuNen_, edTokuKaisu_}) {
        // The cast holds because all six fields were made by HoursBox as RangeBox.
        const auto* box = static_cast<const RangeBox*>(field);
        if (box->InRange())
            continue;
        // Only the first out-of-range field in dialog order is reported. It gets the focus with
        // its text selected, the dialog stays open, and nothing is stored.
        if (messages_)
            messages_->Show(box->RangeText(), MsgKind::Error, MsgOk, kShukeiSetteiHelp, this);
        field->setFocus();
        field->selectAll();
        return;
    }
    settings_.Apply(Input());
    QDialog::accept();
}
