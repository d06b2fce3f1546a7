// TAboutDlg: name, version, notice and home page of the program.
#pragma once

#include <QDialog>

class QLabel;

class TAboutDlg : public QDialog {
    Q_OBJECT
public:
    TAboutDlg(const QString& version, const QString& notice, const QString& homePage,
              QWidget* mainWindow);
    // Places the dialog 250 pixels right and 100 down from the main window's frame corner, when
    // there is a main window, then runs it modally.
    void ShowOver();

    QLabel* LbVersion() const { return lbVersion_; }
    QLabel* HpText() const { return hpText_; }
    QLabel* Icon() const { return icon_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* mainWindow_;
    QLabel* icon_;
    QLabel* lbVersion_;
    QLabel* hpText_;
};
