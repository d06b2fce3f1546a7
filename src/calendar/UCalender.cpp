/*
 * A dialog showing a month grid in two modes. The employees' calendar has a close button and
 * closes itself when left idle. The holiday setting adds weekday toggles, the rule list editor and
 * OK/Cancel/Help. Edits go straight into the shared Holidays object; after each one, month_ is
 * recomputed and ShowMonth repaints the grid, which draws from month_ and holidays_. In holiday
 * mode, done() saves the changed parts on OK and stays open if a file cannot be written; on cancel
 * it reloads them from the files. Prepare must run before the dialog is shown, and ShowModal does
 * both.
 */
#include "calendar/UCalender.h"

#include "calendar/CalenderGrid.h"
#include "ui/DialogKeys.h"
#include "ui/IdleClose.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
QSpinBox* MakeSpin(const QString& name, int maximum, int value) {
    auto* s = new QSpinBox;
    s->setObjectName(name);
    // The day spin allows 31 for every month; AddRule rejects a day past the month's plain length.
    s->setRange(1, maximum);
    s->setValue(value);
    return s;
}

QPushButton* MakeButton(const QString& name, const QString& caption, const QString& hint = {}) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setToolTip(hint);
    // Without autoDefault, Enter only triggers the button made default for the mode in Prepare.
    b->setAutoDefault(false);
    return b;
}
} // namespace

TCalender::TCalender(Holidays& holidays, RecorderState& state, MessageService& messages,
                     HelpService& help, QWidget* parent)
    : QDialog(parent), holidays_(holidays), state_(state), messages_(messages), help_(help) {
    setObjectName(u"TCalender"_s);
    BuildLeftPanel();
    BuildRightPanel();
    BuildBottomPanel();
    auto* panels = new QHBoxLayout;
    panels->addWidget(leftPanel_, 0, Qt::AlignTop);
    panels->addWidget(rightPanel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panels);
    layout->addWidget(bottomPanel_);
    // The window takes the size of what is shown in each mode.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // "," and "." page the months wherever the focus is.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    KeepEnterForDefault(*this);

    // The month calendar is the employees' (F7, the day panel): left open it would take
    // every employee's key. It closes as its close button does.
    idleClose_ = new IdleClose(*this, [this] { accept(); });
    // The day turns under an open calendar (midnight): today's cell moves with it.
    todayWatch_ = new QTimer(this);
    // The timer runs only while the dialog is shown and checks once a second whether the
    // recorder's today has moved.
    todayWatch_->setObjectName(u"TodayWatch"_s);
    todayWatch_->setInterval(1000);
    connect(todayWatch_, &QTimer::timeout, this, &TCalender::FollowToday);
}

void TCalender::BuildLeftPanel() {
    leftPanel_ = new QWidget;
    // "&<" makes Alt+< the mnemonic, and the button shows as "<<".
    btnBef_ = MakeButton(u"BtnBef"_s, u"<&<"_s, u"先月へ"_s);
    btnAft_ = MakeButton(u"BtnAft"_s, u">&>"_s, u"来月へ"_s);
    pnlMonth_ = new QLabel;
    pnlMonth_->setObjectName(u"PnlMonth"_s);
    pnlMonth_->setAlignment(Qt::AlignCenter);
    pnlMonth_->setFrameShape(QFrame::Panel);
    pnlMonth_->setFrameShadow(QFrame::Sunken);
    pnlMonth_->setAutoFillBackground(true);
    QFont f = pnlMonth_->font();
    f.setBold(true);
    pnlMonth_->setFont(f);
    for (QPushButton* b : {btnBef_, btnAft_})
        b->setFixedWidth(40);
    auto* bar = new QHBoxLayout;
    bar->addWidget(btnBef_);
    bar->addWidget(pnlMonth_, 1);
    bar->addWidget(btnAft_);

    // The grid keeps month_ and holidays_ by reference and paints from them, so every change must
    // be followed by an update through ShowMonth.
    grid_ = new CalenderGrid(month_, holidays_);
    connect(grid_, &CalenderGrid::CellClicked, this, &TCalender::OnCellClicked);
    connect(btnBef_, &QPushButton::clicked, this, [this] {
        // The caption and grid are repainted only when the month actually moved.
        if (month_.PreviousMonth(holidays_))
            ShowMonth();
    });
    connect(btnAft_, &QPushButton::clicked, this, [this] {
        if (month_.NextMonth(holidays_))
            ShowMonth();
    });

    note_ = new QLabel(u"  曜日指定以外の休日を訂正するには、その日をクリックする。"_s);
    note_->setObjectName(u"LbNote"_s);
    note_->setWordWrap(true);
    // The note wraps at the grid's width, so it does not widen the left panel.
    note_->setMaximumWidth(grid_->width());

    closePanel_ = new QWidget;
    okBtnEnter_ = MakeButton(u"OKBtnEnter"_s, u"閉 じ る (Enter)"_s);
    connect(okBtnEnter_, &QPushButton::clicked, this, &QDialog::accept);
    auto* closeLayout = new QHBoxLayout(closePanel_);
    closeLayout->setContentsMargins(0, 4, 0, 0);
    closeLayout->addWidget(okBtnEnter_);

    auto* v = new QVBoxLayout(leftPanel_);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(bar);
    v->addWidget(grid_);
    v->addWidget(note_);
    v->addWidget(closePanel_);
}

void TCalender::BuildRightPanel() {
    rightPanel_ = new QWidget;
    auto* weekBox = new QGroupBox(u" 曜日で休日をセットする "_s);
    auto* weekRow = new QHBoxLayout(weekBox);
    for (int w = 1; w <= 7; ++w) {
        auto* b = new QToolButton;
        b->setObjectName(u"BtnWeek%1"_s.arg(w));
        b->setText(kWeekdayLetters.mid(w - 1, 1));
        b->setToolTip(u"休日と平日の切替ボタン"_s);
        b->setCheckable(true);
        b->setFixedSize(28, 28);
        // clicked, not toggled: setting the buttons from the data changes nothing.
        connect(b, &QToolButton::clicked, this, [this, w](bool holiday) {
            // ToggleWeekday may drop listed dates, so the month is recomputed before repainting.
            holidays_.ToggleWeekday(w, holiday);
            month_.ShowMonth(holidays_);
            ShowMonth();
        });
        weekdayButtons_[w - 1] = b;
        weekRow->addWidget(b);
    }

    auto* rulesBox = new QGroupBox(u" 祝日のリストで年間の休日をセットする "_s);
    auto* yearRow = new QHBoxLayout;
    const struct {
        const char16_t* name;
        const char16_t* caption;
        const char16_t* hint;
        int offset;
    } years[] = {
        {u"BtnLastYear", u"去年にセット", u"下の祝日のリストを使って去年の休日をセットする", -1},
        {u"BtnThisYear", u"今年にセット", u"下の祝日のリストを使って今年の休日をセットする", 0},
        {u"BtnNextYear", u"来年にセット", u"下の祝日のリストを使って来年の休日をセットする", 1},
    };
    for (const auto& y : years) {
        auto* b = new QToolButton;
        b->setObjectName(QString::fromUtf16(y.name));
        b->setText(QString::fromUtf16(y.caption));
        b->setToolTip(QString::fromUtf16(y.hint));
        const int offset = y.offset;
        connect(b, &QToolButton::clicked, this, [this, offset] {
            // The year comes from the recorder's today, not from the month shown, so offsets -1, 0
            // and 1 mean last, this and next year.
            holidays_.ApplyRulesToYear(state_.calendar.today.year(), offset);
            month_.ShowMonth(holidays_);
            ShowMonth();
        });
        yearRow->addWidget(b);
    }

    sijiLB_ = new QListWidget;
    sijiLB_->setObjectName(u"SijiLB"_s);
    sijiLB_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    sijiLB_->setFont(QFont(u"ＭＳ ゴシック"_s, 10));
    // Wide enough for 26 digit widths of the list font plus 24 pixels.
    sijiLB_->setMinimumWidth(sijiLB_->fontMetrics().horizontalAdvance(QString(26, u'0')) + 24);
    // Delete is enabled only after a row is clicked; ShowRules disables it again after each
    // rebuild.
    connect(sijiLB_, &QListWidget::itemClicked, this, [this] { btnDel_->setEnabled(true); });
    btnDel_ = MakeButton(u"BtnDel"_s, u"リストから削除"_s, u"選択した祝日をリストから削除する"_s);
    connect(btnDel_, &QPushButton::clicked, this, &TCalender::OnDeleteRules);

    radioBtn1_ = new QRadioButton;
    radioBtn1_->setObjectName(u"RadioBtn1"_s);
    ed1Month_ = MakeSpin(u"Ed1Month"_s, 12, 6);
    ed1Day_ = MakeSpin(u"Ed1Day"_s, 31, 15);
    cbxFurikae_ = new QCheckBox(u"日曜なら翌月曜も休日"_s);
    cbxFurikae_->setObjectName(u"CBxFurikae"_s);
    cbxFurikae_->setToolTip(u"振り替え休日の有無"_s);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(radioBtn1_);
    row1->addWidget(ed1Month_);
    row1->addWidget(new QLabel(u"月"_s));
    row1->addWidget(ed1Day_);
    row1->addWidget(new QLabel(u"日"_s));
    row1->addWidget(cbxFurikae_);
    row1->addStretch();

    radioBtn2_ = new QRadioButton;
    radioBtn2_->setObjectName(u"RadioBtn2"_s);
    ed2Month_ = MakeSpin(u"Ed2Month"_s, 12, 6);
    ddList1_ = new QComboBox;
    ddList1_->setObjectName(u"DDList1"_s);
    for (int n = 1; n <= 5; ++n)
        ddList1_->addItem(u"第 "_s + QString::number(n));
    ddList2_ = new QComboBox;
    ddList2_->setObjectName(u"DDList2"_s);
    for (int w = 0; w < 7; ++w)
        ddList2_->addItem(kWeekdayLetters.mid(w, 1) + u"曜日"_s);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(radioBtn2_);
    row2->addWidget(ed2Month_);
    row2->addWidget(new QLabel(u"月"_s));
    row2->addWidget(ddList1_);
    row2->addWidget(ddList2_);
    row2->addStretch();

    btnAdd_ = MakeButton(u"BtnAdd"_s, u"リストに追加"_s, u"上の祝日のリストに追加する"_s);
    connect(btnAdd_, &QPushButton::clicked, this, &TCalender::OnAddRule);
    // Only radioBtn1_ is connected. The two buttons are auto-exclusive siblings, so checking
    // radioBtn2_ unchecks radioBtn1_ and fires this with false.
    connect(radioBtn1_, &QRadioButton::toggled, this, [this](bool on) { ChooseEditorRow(on); });
    for (QSpinBox* s : {ed1Month_, ed1Day_, ed2Month_})
        connect(s, &QSpinBox::valueChanged, this, [this] { btnAdd_->setEnabled(true); });
    for (QComboBox* c : {ddList1_, ddList2_})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { btnAdd_->setEnabled(true); });

    auto* rulesLayout = new QVBoxLayout(rulesBox);
    rulesLayout->addLayout(yearRow);
    rulesLayout->addWidget(sijiLB_, 1);
    auto* delRow = new QHBoxLayout;
    delRow->addStretch();
    delRow->addWidget(btnDel_);
    rulesLayout->addLayout(delRow);
    rulesLayout->addLayout(row1);
    rulesLayout->addLayout(row2);
    auto* addRow = new QHBoxLayout;
    addRow->addStretch();
    addRow->addWidget(btnAdd_);
    rulesLayout->addLayout(addRow);

    auto* v = new QVBoxLayout(rightPanel_);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(weekBox);
    v->addWidget(rulesBox, 1);

    // Starts on the fixed-date row, with Delete and Add off until the user selects or edits
    // something.
    radioBtn1_->setChecked(true);
    ChooseEditorRow(true);
    btnDel_->setEnabled(false);
    btnAdd_->setEnabled(false);
}

void TCalender::BuildBottomPanel() {
    bottomPanel_ = new QWidget;
    okBtn_ = MakeButton(u"OKBtn"_s, u"OK"_s);
    cancelBtn_ = MakeButton(u"CancelBtn"_s, u"キャンセル"_s);
    helpBtn_ = MakeButton(u"HelpBtn"_s, u"ヘルプ(&H)"_s, u"解説ページへ"_s);
    connect(okBtn_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpBtn_, &QPushButton::clicked, this, [this] { help_.ShowHelp(kHolidayHelpContext); });
    auto* h = new QHBoxLayout(bottomPanel_);
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch();
    h->addWidget(okBtn_);
    h->addWidget(cancelBtn_);
    h->addWidget(helpBtn_);
}

void TCalender::ChooseEditorRow(bool fixedDate) {
    for (QWidget* w : std::initializer_list<QWidget*>{ed1Month_, ed1Day_, cbxFurikae_})
        w->setEnabled(fixedDate);
    for (QWidget* w : std::initializer_list<QWidget*>{ed2Month_, ddList1_, ddList2_})
        w->setEnabled(!fixedDate);
}

void TCalender::Prepare(CalenderMode mode, const QRect& mainWindowFrame) {
    mode_ = mode;
    // Clearing here makes ChangedParts reflect only this session's edits, which is what done()
    // reloads on cancel.
    holidays_.ClearChanged();
    month_.Reset(state_.calendar.today, holidays_);
    ShowMonth();
    const bool holidayMode = mode == CalenderMode::HolidaySetting;
    // The holiday setting is the administrator's, who is at the PC and may take their time.
    idleClose_->SetOn(!holidayMode);
    setWindowTitle(holidayMode ? u"職場の休日の設定"_s : u"カレンダー"_s);
    rightPanel_->setVisible(holidayMode);
    bottomPanel_->setVisible(holidayMode);
    note_->setVisible(holidayMode);
    closePanel_->setVisible(!holidayMode);
    // Exactly one default button is set per mode, matching which panel is visible.
    okBtnEnter_->setDefault(!holidayMode);
    okBtn_->setDefault(holidayMode);
    if (holidayMode) {
        ShowWeekdayButtons();
        ShowRules();
        okBtn_->setFocus();
    } else {
        okBtnEnter_->setFocus();
    }
    // The dialog is placed relative to the main window only on its first showing; after that it
    // keeps where the user left it.
    if (firstShowing_) {
        firstShowing_ = false;
        move(mainWindowFrame.left() + 20, mainWindowFrame.top() + 30);
    }
}

int TCalender::ShowModal(CalenderMode mode, const QRect& mainWindowFrame) {
    Prepare(mode, mainWindowFrame);
    return exec();
}

void TCalender::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    todayWatch_->start();
}

void TCalender::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // A spontaneous hide such as minimising leaves isVisible true, so the timer keeps running
    // then.
    if (!isVisible())
        todayWatch_->stop();
}

void TCalender::FollowToday() {
    // An invalid today or an unchanged day leaves the shown month alone.
    if (state_.calendar.today == month_.Today() || !state_.calendar.today.isValid())
        return;
    month_.FollowToday(state_.calendar.today, holidays_);
    ShowMonth();
}

void TCalender::ShowMonth() {
    pnlMonth_->setText(month_.Caption());
    QPalette pal = pnlMonth_->palette();
    // The current month's caption gets the tooltip background colour; other months get white.
    pal.setColor(QPalette::Window,
                 month_.IsCurrentMonth() ? pal.color(QPalette::ToolTipBase) : QColor(Qt::white));
    pnlMonth_->setPalette(pal);
    grid_->update();
}

void TCalender::ShowWeekdayButtons() {
    for (int w = 1; w <= 7; ++w)
        weekdayButtons_[w - 1]->setChecked(holidays_.IsWeeklyHoliday(w));
}

void TCalender::ShowRules() {
    sijiLB_->clear();
    sijiLB_->addItems(holidays_.HolidayRules());
    btnDel_->setEnabled(false);
}

void TCalender::OnCellClicked(int column, int row) {
    // Row 0 never toggles a date. Column 0 is weekday 1, so clicks on weekly-holiday columns are
    // ignored before any lookup.
    if (mode_ != CalenderMode::HolidaySetting || row < 1 || holidays_.IsWeeklyHoliday(column + 1))
        return;
    const int day = month_.DayOfCell(column, row);
    // -1 marks a cell outside the shown month.
    if (day == -1)
        return;
    if (holidays_.ToggleDate(month_.Year(), month_.Month(), day)) {
        month_.ShowMonth(holidays_);
        ShowMonth();
    }
}

void TCalender::OnAddRule() {
    // Add is disabled even if the rule is rejected, and it stays off until the next edit.
    btnAdd_->setEnabled(false);
    RuleEditor e;
    e.fixedDate = radioBtn1_->isChecked();
    e.ed1Month = ed1Month_->value();
    e.ed1Day = ed1Day_->value();
    e.furikae = cbxFurikae_->isChecked();
    e.ed2Month = ed2Month_->value();
    // Combo index 0 is "第 1" and Sunday, so adding 1 gives the 1-based values AddRule expects.
    e.nth = ddList1_->currentIndex() + 1;
    e.weekday = ddList2_->currentIndex() + 1;
    const auto index = holidays_.AddRule(e);
    if (!index)
        return;
    ShowRules();
    const int row = int(*index);
    // The list was just rebuilt from rules_ in the same order, so the index from AddRule is the
    // new rule's row.
    sijiLB_->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    btnDel_->setEnabled(true);
    // The row above the new one is scrolled to the top so the line is shown with its neighbour;
    // row 0 clamps to itself.
    sijiLB_->scrollToItem(sijiLB_->item(std::max(row - 1, 0)), QAbstractItemView::PositionAtTop);
}

void TCalender::OnDeleteRules() {
    QList<qsizetype> rows;
    for (const QListWidgetItem* item : sijiLB_->selectedItems())
        rows << sijiLB_->row(item);
    // DeleteRules sorts the rows, drops duplicates and removes from the bottom, so the selection
    // order does not matter.
    holidays_.DeleteRules(rows);
    ShowRules();
}

void TCalender::done(int result) {
    if (mode_ == CalenderMode::HolidaySetting) {
        if (result == QDialog::Accepted) {
            const HolidaysSaveResult saved = holidays_.SaveHolidays(state_);
            // Card errors are reported but still let the dialog close, since the holiday files
            // were written.
            if (!saved.ok())
                ShowSaveErrors(saved);
            if (!saved.fileError.isEmpty())
                return; // stays open: OK again, or cancel to go back to the files
        } else {
            // Only the parts edited in this session are reread, which discards those edits; the
            // marks in the cards were not touched.
            holidays_.LoadHolidays(holidays_.ChangedParts());
            holidays_.ClearChanged();
        }
    }
    // The employees' calendar closes with nothing to save.
    QDialog::done(result);
}

void TCalender::ShowSaveErrors(const HolidaysSaveResult& result) {
    QString text;
    if (!result.fileError.isEmpty()) {
        text = u"休日の設定を保存出来ません。\n\n"_s + result.fileError;
    } else {
        QStringList lines = result.marks.errors;
        // Cards that could not be read are listed by their file name.
        for (int n : result.marks.skipped)
            lines << CardFileName(n) + u": 読めません。"_s;
        text = u"タイムカードのメモ欄に休日を反映出来ません。\n\n"_s + lines.join(u'\n');
    }
    messages_.Show(text, MsgKind::Error, MsgOk | MsgHelp, kHolidayHelpContext, this);
}

bool TCalender::HandleKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Comma:
    // With Shift, the comma and period keys may arrive as '<' and '>', so both pairs page the
    // months.
    case Qt::Key_Less:
        if (month_.PreviousMonth(holidays_))
            ShowMonth();
        return true;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        if (month_.NextMonth(holidays_))
            ShowMonth();
        return true;
    case Qt::Key_F1:
        help_.ShowHelp(mode_ == CalenderMode::HolidaySetting ? kHolidayHelpContext
                                                             : kCalendarHelpContext);
        return true;
    default:
        return false;
    }
}

bool TCalender::eventFilter(QObject* watched, QEvent* event) {
    // Keys with Alt or Ctrl pass through so mnemonics such as Alt+H still work. Keys that
    // HandleKey does not take continue to the watched widget.
    if (event->type() == QEvent::KeyPress &&
        !(static_cast<QKeyEvent*>(event)->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
        return HandleKey(static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

void TCalender::keyPressEvent(QKeyEvent* event) {
    // This covers keys that reach the dialog itself, for example when no child has the focus.
    if (!(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) && HandleKey(event))
        return;
    QDialog::keyPressEvent(event);
}
