/*
 * TKako is a dialog listing the kept months and, for the chosen month, its employees. Refresh
 * fills the month list from ListKeptMonths, and choosing a month reads it with ReadKeptMonth into
 * month_. The month's cards fill the employee list row for row, with unreadable cards appended as
 * unselectable rows. The buttons act either on the chosen card or on the whole month: a read-only
 * card view, a PDF, a print, or the month's CSV written out for the browse tool. kept_ and month_
 * are kept in step with the two lists, which lets a row index pick an entry.
 */
#include "archive/UKako.h"

#include "cards/CardFiles.h"
#include "cards/CardGridView.h"
#include "print/CardPdfExport.h"
#include "print/CardPrinter.h"
#include "timeclock/RecorderContext.h"
#include "ui/DialogKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
constexpr int kHelp = 530;
// Used only in the oldest-month line; nothing in this dialog deletes old months.
constexpr int kLegalYears = 5;

QString MonthName(const QDate& m) {
    return m.toString(u"yyyy年M月"_s);
}

// Below one MiB the size is given in whole KB rounded up, so 1 byte shows 1 KB and 1025 bytes
// shows 2 KB. From one MiB on, it is given in MB with one decimal.
QString SizeText(qint64 bytes) {
    if (bytes < 1024 * 1024)
        return QString::number((bytes + 1023) / 1024) + u" KB"_s;
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + u" MB"_s;
}
} // namespace

TKako::TKako(RecorderState& live, RecorderContext& ctx, std::function<CardPrinter&()> printer,
             std::function<WorkBasis()> basis,
             QWidget* parent)
    : QDialog(parent), live_(live), ctx_(ctx), printer_(std::move(printer)),
      basis_(std::move(basis)) {
    setObjectName(u"TKako"_s);
    setWindowTitle(u"過去のタイムカード"_s);
    months_ = new QTreeWidget;
    months_->setObjectName(u"MonthList"_s);
    months_->setHeaderLabels({u"月"_s, u"カード"_s, u"状態"_s});
    months_->setRootIsDecorated(false);
    months_->header()->setStretchLastSection(true);
    employees_ = new QListWidget;
    employees_->setObjectName(u"EmployeeList"_s);
    damage_ = new QLabel;
    damage_->setObjectName(u"DamageLabel"_s);
    damage_->setWordWrap(true);
    QPalette red = damage_->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    damage_->setPalette(red);
    oldest_ = new QLabel;
    oldest_->setObjectName(u"OldestLabel"_s);
    size_ = new QLabel;
    size_->setObjectName(u"SizeLabel"_s);
    size_->setWordWrap(true);

    show_ = new QPushButton(u"カードを表示(&V)"_s);
    cardPdf_ = new QPushButton(u"カードをPDFで保存(&S)..."_s);
    cardPrint_ = new QPushButton(u"カードを印刷(&C)..."_s);
    pdf_ = new QPushButton(u"月をPDFで保存(&P)..."_s);
    print_ = new QPushButton(u"月を印刷(&R)..."_s);
    browse_ = new QPushButton(u"縦覧で開く(&B)"_s);
    auto* close = new QPushButton(u"閉じる"_s);
    auto* help = new QPushButton(u"ヘルプ(&H)"_s);
    // The three card buttons and the three month buttons get object names, and UpdateButtons
    // enables them by group.
    for (auto [b, name] : {std::pair{show_, u"BtnShow"}, std::pair{cardPdf_, u"BtnCardPdf"},
                           std::pair{cardPrint_, u"BtnCardPrint"}, std::pair{pdf_, u"BtnPdf"},
                           std::pair{print_, u"BtnPrint"}, std::pair{browse_, u"BtnBrowse"}})
        b->setObjectName(QString::fromUtf16(name));
    connect(show_, &QPushButton::clicked, this, [this] { ShowCard(); });
    connect(cardPdf_, &QPushButton::clicked, this, &TKako::SaveCardPdf);
    connect(cardPrint_, &QPushButton::clicked, this, &TKako::PrintCard);
    connect(pdf_, &QPushButton::clicked, this, &TKako::SavePdf);
    connect(print_, &QPushButton::clicked, this, &TKako::Print);
    connect(browse_, &QPushButton::clicked, this, &TKako::OpenInBrowseTool);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [this] {
        if (ctx_.help)
            ctx_.help->ShowHelp(kHelp);
    });
    // Changing the month re-reads it, while changing the employee row only re-evaluates which
    // buttons apply.
    connect(months_, &QTreeWidget::currentItemChanged, this, &TKako::ChooseMonth);
    connect(employees_, &QListWidget::currentRowChanged, this, &TKako::UpdateButtons);
    connect(employees_, &QListWidget::itemDoubleClicked, this, [this] { ShowCard(); });

    auto* left = new QVBoxLayout;
    auto* monthsLabel = new QLabel(u"保管している月(&M)："_s);
    monthsLabel->setBuddy(months_);
    left->addWidget(monthsLabel);
    left->addWidget(months_, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(u"社員："_s));
    right->addWidget(employees_, 1);
    right->addWidget(damage_);
    // What is done with one card, under the employees; what is done with the month, below.
    auto* cardButtons = new QHBoxLayout;
    for (QPushButton* b : {show_, cardPdf_, cardPrint_})
        cardButtons->addWidget(b);
    cardButtons->addStretch(1);
    right->addLayout(cardButtons);
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {pdf_, print_, browse_})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(help);
    buttons->addWidget(close);
    auto* v = new QVBoxLayout(this);
    v->addLayout(lists, 1);
    v->addWidget(oldest_);
    v->addWidget(size_);
    v->addLayout(buttons);
    // Enter closes, as in the other windows of lists (Esc too); a card is shown by its
    // button or a double click.
    close->setDefault(true);
    KeepEnterForDefault(*this);
    resize(720, 480);
}

void TKako::Refresh() {
    // kept_ keeps the same order as the tree's rows, so the row index found in ChooseMonth indexes
    // it directly.
    kept_ = ListKeptMonths(ctx_.folders.archive, live_);
    months_->clear();
    for (const KeptMonth& k : std::as_const(kept_)) {
        // The state column shows damage ahead of where the month is kept.
        auto* item = new QTreeWidgetItem(
            months_, {MonthName(k.month), QString::number(k.cards) + u"枚"_s,
                      k.damaged ? u"破損"_s : k.onCards ? u"タイムカード"_s : u"保管"_s});
        if (k.damaged)
            item->setForeground(2, QColor(192, 0, 0));
    }
    months_->resizeColumnToContents(0);
    oldest_->setText(
        kept_.isEmpty()
            ? u"保管している月はありません。"_s
            : u"最も古い月：%1　（記録の法定保存期間は%2年です。過去のタイムカードは自動では削除しません）"_s
                  .arg(MonthName(kept_.last().month), QString::number(kLegalYears)));
    size_->setText(u"保管データの大きさ：%1　（%2）"_s.arg(
        SizeText(ArchiveSize(ctx_.folders.archive)),
        QDir::toNativeSeparators(ctx_.folders.archive)));
    // Making the first row current fires currentItemChanged, which reads the newest month. With no
    // months, ChooseMonth is called directly to empty the employee list and disable the buttons.
    if (!kept_.isEmpty())
        months_->setCurrentItem(months_->topLevelItem(0));
    else
        ChooseMonth();
}

void TKako::ChooseMonth() {
    // No current item, or an index past kept_, gives an empty MonthCards.
    const int i = months_->currentItem() ? months_->indexOfTopLevelItem(months_->currentItem()) : -1;
    month_ = i >= 0 && i < kept_.size()
                 ? ReadKeptMonth(ctx_.folders.archive, live_, kept_[i].month)
                 : MonthCards{};
    employees_->clear();
    // Cards are added first, so employee rows 0 to n-1 match month_.cards; ChosenCard relies on
    // this.
    for (const KeptCard& k : std::as_const(month_.cards))
        employees_->addItem(KeptCardName(k));
    // A card that cannot be read costs only itself: listed, marked, and not to be chosen.
    for (const MonthCards::Unreadable& u : std::as_const(month_.unreadable)) {
        auto* item = new QListWidgetItem(u.file + u"　破損"_s, employees_);
        item->setForeground(QColor(192, 0, 0));
        // Enabled but not selectable, so the row shows with its tooltip but can never become the
        // chosen card.
        item->setFlags(Qt::ItemIsEnabled);
        item->setToolTip(u.why);
    }
    QStringList problems;
    if (month_.damaged)
        problems << u"破損："_s + month_.damage;
    // A reason already shown as the month's damage is not repeated.
    for (const MonthCards::Unreadable& u : std::as_const(month_.unreadable))
        if (!month_.damaged || u.why != month_.damage)
            problems << u.why;
    damage_->setText(problems.join(u'\n'));
    damage_->setVisible(!problems.isEmpty());
    // Row 0 is the first card when there is one. When only unreadable rows exist, ChosenCard still
    // gives null.
    if (employees_->count() > 0)
        employees_->setCurrentRow(0);
    UpdateButtons();
}

void TKako::UpdateButtons() {
    // Month actions need at least one card, and card actions need a current row that is a card.
    const bool any = !month_.cards.isEmpty();
    const bool one = ChosenCard() != nullptr;
    for (QPushButton* b : {show_, cardPdf_, cardPrint_})
        b->setEnabled(one);
    pdf_->setEnabled(any);
    print_->setEnabled(any);
    browse_->setEnabled(any);
}

QString TKako::MonthText() const {
    return month_.month.toString(u"yyyy年M月分"_s);
}

// Rows past the cards are the unreadable entries, and they give null just like no selection.
const KeptCard* TKako::ChosenCard() const {
    const int row = employees_->currentRow();
    if (row < 0 || row >= month_.cards.size())
        return nullptr;
    return &month_.cards[row];
}

QDialog* TKako::ShowCard() {
    const KeptCard* chosen = ChosenCard();
    if (!chosen)
        return nullptr;
    const KeptCard& k = *chosen;
    // The card as the card window lays it out, in a state of its own: nothing of it can be
    // changed, and the recorder's card buffer stays as it is.
    auto* dialog = new QDialog(this);
    dialog->setObjectName(u"KeptCardView"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(KeptCardName(k) + u" － "_s + MonthText() + u"（過去のタイムカード）"_s);
    // A state of its own, so the live recorder's buffer is untouched. Both are shared pointers
    // because the view still refers to the grid after this returns.
    auto scratch = std::make_shared<RecorderState>(QString());
    auto grid = std::make_shared<CardGrid>();
    PutKeptCard(*scratch, k, ctx_.clock->Now().date());
    BuildCardLayout(*grid, *scratch);
    FillCardGrid(*grid, *scratch);
    auto* view = new CardGridView(*grid, dialog);
    view->setObjectName(u"TCSG"_s);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->SetCardFont(kCardFontDefault);
    // The width the columns need sets the window's width below.
    const int width = FitCardColumns(*grid, *scratch);
    view->Reload();
    // Rows 1 to prevDays hold the previous month and the next daysInMonth rows the current one.
    // With 30 days before and 31 in the month, a current-month card selects row 31 and scrolls to
    // row 61.
    const auto [first, last] =
        k.range == CardExportRange::PreviousMonth
            ? std::pair{1, scratch->calendar.prevDays}
            : std::pair{scratch->calendar.prevDays + 1,
                        scratch->calendar.prevDays + scratch->calendar.daysInMonth};
    view->Select(1, first);
    view->ScrollRowToBottom(last);
    auto* v = new QVBoxLayout(dialog);
    auto* name = new QLabel(KeptCardName(k) + u"　"_s + k.card.header.legalName);
    v->addWidget(name);
    v->addWidget(view, 1);
    // The grid and its state live as long as the window that shows them.
    connect(dialog, &QObject::destroyed, dialog, [scratch, grid] {});
    dialog->resize(width, 640);
    dialog->show();
    return dialog;
}

CardPages TKako::Pages(const QList<KeptCard>& cards, const QDateTime& now) const {
    // One state and grid are reused for every card, each rebuilt from its card's own master, so
    // cards with different layouts can go into one set of pages.
    CardPages pages(now, basis_());
    auto scratch = std::make_unique<RecorderState>(QString());
    CardGrid grid;
    for (const KeptCard& k : cards) {
        PutKeptCard(*scratch, k, now.date());
        BuildCardLayout(grid, *scratch);
        FillCardGrid(grid, *scratch);
        pages.Add(*scratch, grid,
                  k.range == CardExportRange::PreviousMonth ? CardPdfMonth::Previous
                                                            : CardPdfMonth::Current);
    }
    return pages;
}

CardOutput TKako::Output(CardPrinter* printer) const {
    // No printer is passed for a PDF. now is taken once here, and the callers pass the same time
    // to Pages.
    return CardOutput{*ctx_.messages, PdfChooserOver(*ctx_.files), printer,
                      ctx_.folders.documents, ctx_.clock->Now(), basis_()};
}

bool TKako::SaveCardPdf() {
    const KeptCard* k = ChosenCard();
    if (!k)
        return false;
    const CardOutput out = Output(nullptr);
    // The name offered is the employee's display name followed by the month.
    return SaveCardPagesPdf(this, Pages({*k}, out.now), k->card.header.displayName + u" "_s + MonthText(),
                            QString(), out);
}

bool TKako::PrintCard() {
    const KeptCard* k = ChosenCard();
    if (!k)
        return false;
    const CardOutput out = Output(&printer_());
    return PrintCardPages(this, Pages({*k}, out.now), k->card.header.displayName + u" "_s + MonthText(),
                          QString(), out);
}

bool TKako::SavePdf() {
    // Month actions output every card in month_.cards, deleted employees included, and never the
    // unreadable ones.
    if (month_.cards.isEmpty())
        return false;
    const CardOutput out = Output(nullptr);
    return SaveCardPagesPdf(this, Pages(month_.cards, out.now), u"タイムカード "_s + MonthText(),
                            QString(), out);
}

bool TKako::Print() {
    if (month_.cards.isEmpty())
        return false;
    const CardOutput out = Output(&printer_());
    return PrintCardPages(this, Pages(month_.cards, out.now), u"タイムカード "_s + MonthText(),
                          QString(), out);
}

bool TKako::OpenInBrowseTool() {
    if (month_.cards.isEmpty())
        return false;
    BrowseFile f;
    // Writes the month to a fixed file name in the live data folder, replacing any earlier file
    // there, and the browse tool is pointed at that path.
    f.path = QFileInfo(QDir(live_.card.Folder()).filePath(u"TCJ00.csv"_s)).absoluteFilePath();
    // LastColumn gives 6 with two pairs and 4 otherwise, and days is the month's length.
    f.lastColumn = month_.LastColumn();
    f.days = month_.Days();
    f.firstName = month_.cards.first().card.header.displayName;
    f.saved = SaveFileBytes(f.path, MonthBrowseBytes(month_));
    // If the write fails, the error is shown and the browse tool is not started.
    if (!f.saved) {
        ctx_.messages->Show(QFileInfo(f.path).fileName() + u" の保存が出来ません。\n\n"_s +
                                SystemErrorText(f.saved),
                            MsgKind::Error, MsgOk | MsgHelp, kHelp, this);
        return false;
    }
    return StartBrowseTool(*ctx_.launcher, QCoreApplication::applicationDirPath(), f);
}
