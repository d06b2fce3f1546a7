/*
 * Dialog for the board's cell settings: the number of board columns and rows, the board font, and
 * the cell size. Prepare copies the board's font, text offset and the master record's cell size
 * into working fields. The font button and clicks on the sample box change only those fields, and
 * UpdateSample repaints the sample and the whole-cell count from them. Nothing reaches the board
 * until PressOk has the geometry saved by ApplyBoardGeometry and then calls board_.ApplyGeometry;
 * Cancel drops the working fields, and the next Prepare reloads them.
 */
#include "admin/UfCell.h"

#include "timeclock/BoardGrid.h"
#include "ui/DialogKeys.h"
#include "ui/FontDialog.h"
#include "ui/Messages.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Used by the help button and by the error message PressOk shows when saving fails.
constexpr int kHelpContext = 140;

// Packs the font style as bold 1, italic 2, underline 4, strike-out 8, so a bold italic font gives
// 3; ChooseFont and PressOk both use this packing for the master record.
quint8 StyleBits(const QFont& f) {
    return quint8((f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0) |
                  (f.strikeOut() ? 8 : 0));
}

// The size in whole points the master keeps, also for a font given in pixels.
int PointSizeOf(const QFont& f, const QWidget* w) {
    // pointSizeF is not positive for a font set in pixels, so the pixel size is converted instead:
    // 16 px at 96 dpi gives 16 × 72 / 96 = 12 points. Without a widget 96 dpi is assumed; the dpi
    // is clamped so it is never divided by zero, and the result is never below 1.
    if (f.pointSizeF() > 0)
        return std::max(1, qRound(f.pointSizeF()));
    const int dpi = w ? w->logicalDpiY() : 96;
    return std::max(1, qRound(f.pixelSize() * 72.0 / std::max(1, dpi)));
}

// The input method is switched off, so digits typed go straight into the count box.
QSpinBox* CountBox(const QString& name) {
    auto* b = new QSpinBox;
    b->setObjectName(name);
    b->setAttribute(Qt::WA_InputMethodEnabled, false);
    return b;
}
} // namespace

CellSampleBox::CellSampleBox(QWidget* parent) : QWidget(parent) {
    setObjectName(u"PBox"_s);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setMinimumSize(400, 140);
    setToolTip(u"クリックで一目瞭然"_s);
}

// Only stores the values; update() schedules the repaint rather than painting now.
void CellSampleBox::SetSample(const QRect& cell, const QFont& font, int offset,
                              const QString& text) {
    cell_ = cell;
    font_ = font;
    offset_ = offset;
    text_ = text;
    update();
}

// The clip keeps a long sample text inside the cell, and save/restore lifts that clip before the
// frame is drawn. The frame is drawn one pixel smaller so a 1-pixel pen stays within the cell's
// width and height.
void CellSampleBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(cell_, Qt::white);
    p.save();
    p.setClipRect(cell_);
    p.setFont(font_);
    p.setPen(Qt::black);
    p.drawText(cell_.adjusted(offset_, 0, 0, 0),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text_);
    p.restore();
    p.setPen(QColor(192, 192, 192));
    p.setBrush(Qt::NoBrush);
    p.drawRect(cell_.adjusted(0, 0, -1, -1));
}

// Reports every press, inside the cell or not; OnSamplePressed decides whether it counts.
void CellSampleBox::mousePressEvent(QMouseEvent* e) {
    emit Pressed(e->position().toPoint());
}

TfCell::TfCell(RecorderState& state, BoardGrid& board, FontDialogService& fonts,
               MessageService& messages, HelpService* help, QWidget* mainWindow)
    : QDialog(mainWindow), s_(state), board_(board), fonts_(fonts), messages_(messages),
      help_(help), mainWindow_(mainWindow) {
    setObjectName(u"TfCell"_s);
    setWindowTitle(u"セルの表示の設定"_s);

    auto* counts = new QGroupBox(u" セルの数の指定 "_s);
    counts->setToolTip(u"横はグループ数、縦は最大グループの人数を目安にする"_s);
    upDC_ = CountBox(u"UpD_C"_s);
    upDR_ = CountBox(u"UpD_R"_s);
    auto* across = new QLabel(u"横(&A)"_s);
    across->setBuddy(upDC_);
    auto* down = new QLabel(u"列 × 縦(&B)"_s);
    down->setBuddy(upDR_);
    lbCRon_ = new QLabel;
    lbCRon_->setObjectName(u"LbCRon"_s);
    lbCRon_->setToolTip(u"下記の大きさのセルが見える数"_s);
    auto* cl = new QVBoxLayout(counts);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(across);
    row1->addWidget(upDC_);
    row1->addWidget(down);
    row1->addWidget(upDR_);
    row1->addWidget(new QLabel(u"行"_s));
    row1->addStretch(1);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(new QLabel(u"下の大きさで無欠のセル ："_s));
    row2->addWidget(lbCRon_);
    row2->addStretch(1);
    cl->addLayout(row1);
    cl->addLayout(row2);

    auto* look = new QGroupBox(u" 表示用のフォントと、セルの大きさの指定 "_s);
    btnFont_ = new QPushButton(u"フォント(&F)..."_s);
    btnFont_->setObjectName(u"BtnFont"_s);
    btnFont_->setToolTip(u"フォントの名前、大きさ等を指定"_s);
    // Enter goes to OK as the default button, not to the font button.
    btnFont_->setAutoDefault(false);
    edNa_ = new QLineEdit(u"苗字 文字"_s);
    edNa_->setObjectName(u"EdNa"_s);
    edNa_->setToolTip(u"下に表示される例"_s);
    edNa_->setAttribute(Qt::WA_InputMethodEnabled, true);
    edNa_->installEventFilter(this);
    auto* note = new QLabel(u"セルの大きさは、枠の右下隅をクリックして指定する。"_s);
    note->setToolTip(u"クリックで一目瞭然"_s);
    pBox_ = new CellSampleBox;
    auto* ll = new QVBoxLayout(look);
    auto* row3 = new QHBoxLayout;
    row3->addWidget(btnFont_);
    row3->addWidget(new QLabel(u"による"_s));
    row3->addWidget(edNa_, 1);
    row3->addWidget(new QLabel(u"のサンプル。"_s));
    ll->addLayout(row3);
    ll->addWidget(note);
    ll->addWidget(pBox_, 1);

    auto* buttons = new QDialogButtonBox;
    ok_ = buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
    ok_->setDefault(true);
    QPushButton* cancel = buttons->addButton(u"キャンセル"_s, QDialogButtonBox::RejectRole);
    cancel->setAutoDefault(false);
    QPushButton* helpButton = buttons->addButton(u"ヘルプ(&H)"_s, QDialogButtonBox::HelpRole);
    helpButton->setAutoDefault(false);

    connect(btnFont_, &QPushButton::clicked, this, &TfCell::ChooseFont);
    connect(edNa_, &QLineEdit::textChanged, this, &TfCell::UpdateSample);
    connect(pBox_, &CellSampleBox::Pressed, this, &TfCell::OnSamplePressed);
    // OK runs PressOk instead of accept, so the dialog closes only after the settings have been
    // saved.
    connect(ok_, &QPushButton::clicked, this, &TfCell::PressOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(helpButton, &QPushButton::clicked, this, [this] {
        if (help_)
            help_->ShowHelp(kHelpContext);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(counts);
    layout->addWidget(look, 1);
    layout->addWidget(buttons);
    KeepEnterForDefault(*this);
}

bool TfCell::eventFilter(QObject* watched, QEvent* event) {
    // The sample name may be typed through the input method; once it is left, the keys go
    // back to plain keys.
    if (watched == edNa_ && event->type() == QEvent::FocusOut) {
        if (QInputMethod* im = QGuiApplication::inputMethod()) {
            im->commit();
            im->hide();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Runs on each showing, so values left by a cancelled showing never carry over. Each range is set
// before its value, so the stored count is not clamped to the previous bounds.
void TfCell::Prepare() {
    font_ = board_.BoardFont();
    cellWidth_ = s_.master.cellWidth;
    cellHeight_ = s_.master.cellHeight;
    offset_ = board_.TextOffset();

    const CellCountBounds b = CellCountBoundsFor(s_);
    upDC_->setRange(b.minColumns, b.maxColumns);
    upDC_->setValue(s_.master.boardColumns);
    upDR_->setRange(b.minRows, b.maxRows);
    upDR_->setValue(s_.master.boardRows);
    UpdateSample();

    // Only the first showing is sized and placed 30 pixels right of and below the main window's
    // corner; later showings keep the place the dialog was left at.
    if (firstShowing_ && mainWindow_) {
        adjustSize();
        move(mainWindow_->frameGeometry().topLeft() + QPoint(30, 30));
        firstShowing_ = false;
    }
    upDC_->setFocus();
}

// True only when PressOk has saved the settings and accepted.
bool TfCell::Run() {
    Prepare();
    return exec() == Accepted;
}

void TfCell::UpdateSample() {
    // The sample cell is drawn at kSampleLeft/kSampleTop with the working size. The count label is
    // worked out from the board viewport's size as it stands now.
    pBox_->SetSample(QRect(kSampleLeft, kSampleTop, cellWidth_, cellHeight_), font_, offset_,
                     edNa_->text());
    const QWidget* area = board_.viewport();
    lbCRon_->setText(WholeCellsText(area->width(), area->height(), cellWidth_, cellHeight_));
}

void TfCell::OnSamplePressed(const QPoint& at) {
    int w = 0, h = 0;
    // A press that SampleCellAt does not turn into a size is ignored and leaves the sample
    // unchanged.
    if (!SampleCellAt(at.x(), at.y(), &w, &h))
        return;
    cellWidth_ = w;
    cellHeight_ = h;
    // The text offset depends on the cell height, so it is worked out again for the new height.
    offset_ = BoardGrid::TextOffsetFor(font_, cellHeight_);
    UpdateSample();
}

void TfCell::ChooseFont() {
    const std::optional<QFont> chosen = fonts_.ChooseFont(font_, this);
    // If the font dialog is cancelled, the font and the sample stay as they were.
    if (!chosen)
        return;
    // The sample shows the font exactly as the board will draw it from the master record.
    font_ = BoardGrid::MakeFont(chosen->family(), PointSizeOf(*chosen, this), StyleBits(*chosen));
    offset_ = BoardGrid::TextOffsetFor(font_, cellHeight_);
    UpdateSample();
}

void TfCell::PressOk() {
    // Takes in text still being typed in the count boxes, so value() reflects what is shown.
    upDC_->interpretText();
    upDR_->interpretText();
    BoardGeometry g;
    g.columns = upDC_->value();
    g.rows = upDR_->value();
    g.cellWidth = cellWidth_;
    g.cellHeight = cellHeight_;
    g.fontName = font_.family();
    g.fontSize = font_.pointSize();
    g.fontStyle = StyleBits(font_);
    if (const SaveResult r = ApplyBoardGeometry(s_.master, s_.card.Folder(), g); !r) {
        messages_.Show(r.error, MsgKind::Error, MsgOk, kHelpContext, this);
        return; // the board keeps its settings; the dialog stays open
    }
    // Reached only after the save has succeeded, so the board and the saved file agree.
    board_.ApplyGeometry();
    accept();
}
