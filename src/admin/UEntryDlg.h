// TEntryDlg: the one dialog of the four roster commands — group name, register or change an
// employee, delete an employee, register a sample.
#pragma once

#include "admin/Roster.h"
#include "ui/Messages.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

enum class EntryMode { GroupName = 0, Employee = 1, Delete = 2, Sample = 3 };

class TEntryDlg : public QDialog {
    Q_OBJECT
public:
    TEntryDlg(RecorderState& state, Roster& roster, MessageService* messages, HelpService* help,
              QWidget* mainWindow);

    // Sets the dialog up for the selected cell without showing it.
    void Prepare(EntryMode mode, int column, int row, const QDate& today);
    // Prepare, place below (or above) the cell at cellPoint, and run modally.
    int Run(EntryMode mode, int column, int row, const QDate& today, const QPoint& cellPoint,
            int workAreaBottom, int rowHeight);
    // The OK button: the mode's operation; closes only when the mode says so.
    void PressOk();
    bool Succeeded() const { return succeeded_; }

    QLineEdit* EditGroupName() const { return editGroupName_; }
    QLineEdit* EditName() const { return editName_; }
    QComboBox* KeyLBox() const { return keyLBox_; }
    QLineEdit* EditLName() const { return editLName_; }
    QLineEdit* EditMemoH() const { return editMemoH_; }
    QLabel* LbDelName() const { return lbDelName_; }
    QCheckBox* CBoxSaveFile() const { return cboxSaveFile_; }
    QLineEdit* MEdDe() const { return mEdDe_; }
    QLineEdit* MEdTai() const { return mEdTai_; }
    QWidget* Panel(EntryMode mode) const { return panels_[int(mode)]; }

protected:
    // The key list: typing a key's character selects that key's item.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The key list shows at most half a screen of keys at once.
    void FitKeyListToScreen();
    RecorderState& s_;
    Roster& roster_;
    MessageService* messages_;
    HelpService* help_;
    EntryMode mode_ = EntryMode::GroupName;
    int column_ = 0;
    int row_ = 0;
    QDate today_;
    bool succeeded_ = false;
    QWidget* panels_[4] = {};
    QLineEdit* editGroupName_;
    QLineEdit* editName_;
    QComboBox* keyLBox_;
    QLineEdit* editLName_;
    QLineEdit* editMemoH_;
    QLabel* lbDelName_;
    QCheckBox* cboxSaveFile_;
    QLineEdit* mEdDe_;
    QLineEdit* mEdTai_;
};
