/*
 * The monthly summary window. Prepare lists the months the cards keep and picks one, which runs
 * Summarize; Summarize builds a MonthSummary and fills the upper table. Selecting a row runs
 * ShowDays, which fills the day table and the explanation for that employee. summary_ and rules_
 * are the shared state that the CSV, PDF and print paths all write from, so what is saved is what
 * is shown. Prepare (or ShowModal) must run before the window is of use, because the constructor
 * leaves months_ empty.
 */
#include "payroll/UShukei.h"

#include "base/Clock.h"
#include "payroll/SummaryPrint.h"
#include "print/CardPrinter.h"
#include "ui/DialogKeys.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Foreground of every cell in a row whose Flagged() is true; SetRow applies it.
const QColor kFlagColor(255, 0, 0);

// Read-only table with whole-row single selection. The column count comes from headings, so the
// cells later given to SetRow for a row must not outnumber them.
QTableWidget* NewTable(const QString& name, const QStringList& headings) {
    auto* t = new QTableWidget;
    t->setObjectName(name);
    t->setColumnCount(int(headings.size()));
    t->setHorizontalHeaderLabels(headings);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    // One Tab stop: the arrow keys move within the table, Tab on to the next control.
    t->setTabKeyNavigation(false);
    return t;
}

// Right-aligns the columns from firstNumeric up to, but not including, the last one. For example,
// 5 cells with firstNumeric 1 right-align columns 1 to 3, while columns 0 and 4 keep the default
// alignment. An invalid QColor, such as QColor(), leaves the table's own text colour. New items
// replace whatever the cells held.
void SetRow(QTableWidget* t, int row, const QStringList& cells, const QColor& color,
            int firstNumeric) {
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        if (c >= firstNumeric && c < cells.size() - 1)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (color.isValid())
            item->setForeground(color);
        t->setItem(row, c, item);
    }
}
} // namespace

// Only builds and wires the widgets; basis is not called until Prepare or Summarize.
TShukei::TShukei(RecorderState& state, ShukeiServices services, std::function<WorkBasis()> basis,
                 QWidget* mainWindow)
    : QDialog(mainWindow), s_(state), services_(std::move(services)), basis_(std::move(basis)) {
    setObjectName(u"TShukei"_s);
    setWindowTitle(u"月次集計"_s);

    monthBox_ = new QComboBox;
    monthBox_->setObjectName(u"CBMonth"_s);
    auto* monthLabel = new QLabel(u"集計する月(&M) ："_s);
    monthLabel->setBuddy(monthBox_);
    auto* top = new QHBoxLayout;
    top->addWidget(monthLabel);
    top->addWidget(monthBox_);
    top->addStretch(1);

    table_ = NewTable(u"SG"_s, SummaryHeadings());
    days_ = NewTable(u"DaySG"_s, DayDetailHeadings());
    explanation_ = new QLabel;
    explanation_->setObjectName(u"LbKyotei"_s);
    explanation_->setWordWrap(true);
    explanation_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    note_ = new QLabel;
    note_->setObjectName(u"LbNote"_s);
    note_->setWordWrap(true);
    note_->setStyleSheet(u"color: red"_s);

    auto* csv = new QPushButton(u"CSVで保存(&C)..."_s);
    csv->setObjectName(u"BtnCsv"_s);
    auto* print = new QPushButton(u"印刷(&P)..."_s);
    print->setObjectName(u"BtnPrint"_s);
    auto* close = new QPushButton(u"閉じる"_s);
    close->setObjectName(u"BtnClose"_s);
    // As the default button, Close is what Enter presses, so Enter leaves the window rather than
    // saving or printing.
    close->setDefault(true);
    auto* help = new QPushButton(u"ヘルプ(&H)"_s);
    connect(csv, &QPushButton::clicked, this, &TShukei::SaveCsv);
    connect(print, &QPushButton::clicked, this, &TShukei::Print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { services_.help.ShowHelp(kShukeiHelp); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(csv);
    buttons->addWidget(print);
    buttons->addStretch(1);
    buttons->addWidget(help);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The stretch factors 3 and 2 share the spare height between the summary table and the day
    // table in that ratio.
    layout->addWidget(table_, 3);
    layout->addWidget(note_);
    layout->addWidget(new QLabel(u"選んだ社員の日ごとの内訳："_s));
    layout->addWidget(days_, 2);
    layout->addWidget(explanation_);
    layout->addLayout(buttons);
    resize(900, 640);
    KeepEnterForDefault(*this);

    // The signals are connected only after every widget exists. Prepare blocks this one while it
    // refills the box and then calls Summarize once itself.
    connect(monthBox_, &QComboBox::currentIndexChanged, this, &TShukei::Summarize);
    // Summarize blocks the table's signals while refilling it and calls ShowDays directly, so this
    // connection serves the user's own row changes.
    connect(table_, &QTableWidget::itemSelectionChanged, this, &TShukei::ShowDays);
}

void TShukei::Prepare() {
    // An empty basis_ gives the default WorkBasis.
    const WorkBasis basis = basis_ ? basis_() : WorkBasis{};
    // The combo box mirrors months_ index for index; Summarize relies on this when it reads
    // months_[index].
    months_ = RecorderCardMonths(s_, basis.earlier).MonthsKept();
    // Without the blocker, clear and each addItem would fire currentIndexChanged and run Summarize
    // against a half-built list.
    const QSignalBlocker block(monthBox_);
    monthBox_->clear();
    for (const YearMonth& m : months_)
        monthBox_->addItem(YearMonthText(m));
    // The previous month: the one whose wages are being made.
    monthBox_->setCurrentIndex(std::max(0, int(months_.indexOf(CardYearMonth(s_.calendar, true)))));
    // Called directly because the blocker swallowed the index change.
    Summarize();
    table_->setFocus();
}

int TShukei::ShowModal() {
    Prepare();
    return exec();
}

void TShukei::Summarize() {
    const int index = monthBox_->currentIndex();
    // No months (index -1) leaves the tables and the previous summary as they were.
    if (index < 0 || index >= months_.size())
        return;
    // The basis is asked for again on every summary, so rules changed since Prepare take effect.
    // rules_ keeps the ones used, so ShowDays and Print explain with the same rules.
    const WorkBasis basis = basis_ ? basis_() : WorkBasis{};
    rules_ = basis.rules;
    CardMonths source = RecorderCardMonths(s_, basis.earlier);
    summary_ =
        SummarizeMonth(s_, source, months_[index], rules_, services_.clock.Now(), basis.conditions);
    // clearContents and setRowCount would otherwise emit selection changes and run ShowDays
    // against a table that is half filled.
    const QSignalBlocker block(table_);
    table_->clearContents();
    table_->setRowCount(int(summary_.rows.size()));
    for (int r = 0; r < summary_.rows.size(); ++r) {
        const SummaryRow& row = summary_.rows[r];
        SetRow(table_, r, SummaryCells(row), row.Flagged() ? kFlagColor : QColor(), 1);
    }
    table_->resizeColumnsToContents();
    // The unreadable names are joined with an ideographic space. The note is hidden when the list
    // is empty.
    note_->setText(summary_.unreadable.isEmpty()
                       ? QString()
                       : u"読めないカードがあるため、次の社員の集計は不完全です：%1"_s.arg(
                             summary_.unreadable.join(u"　"_s)));
    note_->setVisible(!summary_.unreadable.isEmpty());
    // The signals are still blocked here, so ShowDays below is what fills the day table. With no
    // rows, it empties that table.
    if (!summary_.rows.isEmpty())
        table_->selectRow(0);
    ShowDays();
}

// currentRow can still point at a row when nothing is selected, so a selection is required as
// well; otherwise the day table and the explanation are emptied.
void TShukei::ShowDays() {
    const int r = table_->currentRow();
    const bool shown = r >= 0 && r < summary_.rows.size() && table_->selectionModel() &&
                       table_->selectionModel()->hasSelection();
    days_->clearContents();
    if (!shown) {
        days_->setRowCount(0);
        explanation_->clear();
        return;
    }
    const EmployeeMonth& work = summary_.rows[r].work;
    days_->setRowCount(int(work.days.size()));
    for (int d = 0; d < work.days.size(); ++d)
        SetRow(days_, d, DayDetailCells(work.days[d], work.manager), QColor(), 1);
    days_->resizeColumnsToContents();
    // The explanation is the display name, an ideographic space, then AgreementExplanation for the
    // row's work under rules_.
    explanation_->setText(summary_.rows[r].displayName + u"　"_s +
                          AgreementExplanation(work, rules_));
}

// Taken from summary_.month, the month actually summed, so a file name always matches its
// contents.
QString TShukei::FileStem() const {
    return u"月次集計 "_s + YearMonthText(summary_.month);
}

// For example, kind "CSV" with suffix "csv" gives the title 月次集計を、CSVで保存 and the proposed name
// FileStem() plus ".csv", in services_.folder.
SaveFileRequest TShukei::Request(const QString& kind, const QString& suffix,
                                 const QString& filter) const {
    SaveFileRequest request;
    request.title = u"月次集計を、"_s + kind + u"で保存"_s;
    request.folder = services_.folder;
    request.name = FileStem() + u"."_s + suffix;
    request.filter = filter;
    request.defaultSuffix = suffix;
    return request;
}

// Returns false when there is no file dialog service or the dialog returns an empty path
// (cancelled); otherwise Write's result.
bool TShukei::SaveAs(const QString& kind, const QString& suffix, const QString& filter,
                     const std::function<SaveResult(const QString& path)>& write) {
    if (!services_.files)
        return false;
    const QString path = services_.files->SaveFileName(this, Request(kind, suffix, filter));
    return !path.isEmpty() && Write(path, write);
}

// Only the file name, not the full path, appears in both messages.
bool TShukei::Write(const QString& path,
                    const std::function<SaveResult(const QString& path)>& write) {
    const QString name = QFileInfo(path).fileName();
    // A SaveResult that tests false is a failure: it is shown with SystemErrorText and nothing
    // else is reported.
    if (const SaveResult r = write(path); !r) {
        services_.messages.Show(name + u" に保存出来ません。\n\n"_s + SystemErrorText(r),
                                MsgKind::Error, MsgOk, kShukeiHelp, this);
        return false;
    }
    QString text = u"月次集計\n\n"_s + name + u" 作成完。"_s;
    // The success message adds the count of incomplete rows. For example, 2 rows whose
    // Incomplete() is true add the line with 2.
    const auto incomplete = std::count_if(summary_.rows.cbegin(), summary_.rows.cend(),
                                          [](const SummaryRow& row) { return row.Incomplete(); });
    if (incomplete > 0)
        text += u"\n\n不完全な行が%1行あります（注記を参照）。"_s.arg(incomplete);
    services_.messages.Show(text, MsgKind::Information, MsgOk, kShukeiHelp, this);
    return true;
}

// Returns false without a file dialog service, on cancel, or when the Shift_JIS question is
// cancelled.
bool TShukei::SaveCsv() {
    if (!services_.files)
        return false;
    // Shift_JIS first: what payroll programs read, and the default.
    const QList<SummaryCsvEncoding> encodings{SummaryCsvEncoding::ShiftJis,
                                              SummaryCsvEncoding::Utf8};
    QString filter;
    // Builds pipe-separated name|pattern pairs in list order: the Shift_JIS name|*.csv|the UTF-8
    // name|*.csv.
    for (SummaryCsvEncoding e : encodings)
        filter += (filter.isEmpty() ? QString() : u"|"_s) + SummaryCsvFilterName(e) + u"|*.csv"_s;
    const SavedFileChoice choice =
        services_.files->SaveFileAndFilter(this, Request(u"CSV"_s, u"csv"_s, filter));
    if (choice.path.isEmpty())
        return false;
    // filterIndex is read as 1-based, so 1 gives Shift_JIS and 2 gives UTF-8. Any other value, 0
    // included, falls back to the first encoding.
    SummaryCsvEncoding encoding = encodings.value(choice.filterIndex - 1, encodings.first());
    if (encoding == SummaryCsvEncoding::ShiftJis) {
        if (const QStringList lost = NamesShiftJisLoses(summary_); !lost.isEmpty()) {
            const int answer = services_.messages.Show(
                u"Shift_JISでは、次の社員の名前の文字が「〓」に変わります：\n%1\n\n"_s
                u"代わりにUTF-8で保存しますか？\n"_s
                u"（はい：UTF-8で保存、いいえ：Shift_JISのまま保存）"_s.arg(lost.join(u"　"_s)),
                MsgKind::Confirmation, MsgYes | MsgNo | MsgCancel, kShukeiHelp, this);
            // Yes switches to UTF-8 and No keeps Shift_JIS; Cancel, or any other answer, returns
            // without writing.
            if (answer == MsgYes)
                encoding = SummaryCsvEncoding::Utf8;
            else if (answer != MsgNo)
                return false;
        }
    }
    // The encoding is captured as finally chosen. this is captured so the file is written from the
    // current summary_.
    return Write(choice.path, [this, encoding](const QString& path) {
        return SaveSummaryCsv(path, summary_, encoding);
    });
}

bool TShukei::Print() {
    // Without a printer given through SetCardPrinter, nothing happens and the result is false.
    if (!printer_)
        return false;
    const SummaryPages pages(summary_, rules_, services_.clock.Now());
    const PrintOutcome result =
        printer_->Print(this, pages, PrintJob{FileStem(), services_.folder, u"月次集計の印刷"_s});
    // With no printer, the same pages are offered as a PDF. Only Yes proceeds, and the lambda's
    // reference to pages stays valid because SaveAs finishes within this scope.
    if (result.result == PrintOutcome::NoPrinter) {
        if (services_.messages.Show(u"使用できるプリンターがありません。\n\n"_s
                                    u"印刷の代わりに、PDFファイルに保存しますか？"_s,
                                    MsgKind::Confirmation, MsgYes | MsgNo, kShukeiHelp,
                                    this) != MsgYes)
            return false;
        return SaveAs(u"PDF"_s, u"pdf"_s, u"ＰＤＦファイル(*.pdf)|*.pdf"_s,
                      [&pages](const QString& path) { return SaveFileBytes(path, pages.Pdf()); });
    }
    if (result.result == PrintOutcome::Failed) {
        services_.messages.Show(u"月次集計を印刷出来ません。\n\n"_s + result.error, MsgKind::Error,
                                MsgOk, kShukeiHelp, this);
        return false;
    }
    // Any outcome other than NoPrinter, Failed or Printed, such as a cancelled print dialog,
    // returns false without a message.
    return result.result == PrintOutcome::Printed;
}
