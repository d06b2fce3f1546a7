// TfCell: the board cell settings — the number of board columns and rows, the board font,
// and the cell size, chosen by clicking the bottom-right corner of a sample cell.
#pragma once

#include "admin/CellSettings.h"

#include <QDialog>
#include <QFont>

class BoardGrid;
class FontDialogService;
class HelpService;
class MessageService;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The white sample area PBox: paints the sample cell and reports presses.
class CellSampleBox : public QWidget {
    Q_OBJECT
public:
    explicit CellSampleBox(QWidget* parent = nullptr);
    void SetSample(const QRect& cell, const QFont& font, int offset, const QString& text);

signals:
    void Pressed(const QPoint& at);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    QRect cell_;
    QFont font_;
    int offset_ = 2;
    QString text_;
};

class TfCell : public QDialog {
    Q_OBJECT
public:
    TfCell(RecorderState& state, BoardGrid& board, FontDialogService& fonts,
           MessageService& messages, HelpService* help, QWidget* mainWindow);

    // ActCell: sets the dialog up from the board and runs it modally; true after OK.
    bool Run();
    // The setting up of each showing, without the modal loop.
    void Prepare();
    // OK: the board takes the settings and TC100.dat is written; the dialog closes.
    void PressOk();
    // BtnFont.
    void ChooseFont();

    QSpinBox* UpDC() const { return upDC_; }
    QSpinBox* UpDR() const { return upDR_; }
    QLabel* LbCRon() const { return lbCRon_; }
    QLineEdit* EdNa() const { return edNa_; }
    CellSampleBox* PBox() const { return pBox_; }
    QPushButton* BtnFont() const { return btnFont_; }
    QPushButton* OkButton() const { return ok_; }
    // The sample cell's size, font and text offset as they stand.
    QSize SampleSize() const { return {cellWidth_, cellHeight_}; }
    const QFont& SampleFont() const { return font_; }
    int SampleOffset() const { return offset_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnSamplePressed(const QPoint& at);
    void UpdateSample();

    RecorderState& s_;
    BoardGrid& board_;
    FontDialogService& fonts_;
    MessageService& messages_;
    HelpService* help_;
    QWidget* mainWindow_;
    QSpinBox* upDC_;
    QSpinBox* upDR_;
    QLabel* lbCRon_;
    QPushButton* btnFont_;
    QLineEdit* edNa_;
    CellSampleBox* pBox_;
    QPushButton* ok_;
    QFont font_;
    int cellWidth_ = 64;
    int cellHeight_ = 24;
    int offset_ = 2;
    bool firstShowing_ = true;
};
