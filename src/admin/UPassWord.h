// TPassWordDlg: asks for the admin password before admin mode (entry form), and in admin
// mode switches the password on or off and sets a new one (settings form).
#pragma once

#include "store/MasterFile.h"
#include "ui/Messages.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

class TPassWordDlg : public QDialog {
    Q_OBJECT
public:
    TPassWordDlg(TTCH& master, QString dataFolder, MessageService* messages, HelpService* help,
                 QWidget* mainWindow);

    // Entry form: true only when OK was pressed with the correct password.
    bool RunEntry();
    // Settings form: true when the stored password changed (set or removed).
    bool RunSettings();
    // The two forms without their modal loop, for driving them from outside.
    void PrepareEntry();
    void PrepareSettings();
    bool Verified() const { return !notVerified_; }
    bool Changed() const { return changed_; }
    void PressOk() { OnOk(); }

    QLineEdit* EdP() const { return edP_; }
    QLineEdit* EdN() const { return edN_; }
    QLineEdit* EdR() const { return edR_; }
    QCheckBox* CBoxPWsiyo() const { return cboxPWsiyo_; }

    void done(int r) override;

private:
    void Place();
    void OnOk();
    void SetGroupEnabled(bool on);

    TTCH& master_;
    QString dataFolder_;
    MessageService* messages_;
    HelpService* help_;
    QWidget* mainWindow_;
    QWidget* panelInpPW_;
    QWidget* panelPWkanri_;
    QLineEdit* edP_;
    QLineEdit* edN_;
    QLineEdit* edR_;
    QCheckBox* cboxPWsiyo_;
    QGroupBox* gBox_;
    bool entryForm_ = true;
    bool notVerified_ = true;
    bool changed_ = false;
    bool firstShowing_ = true;
    QString pending_;
};
