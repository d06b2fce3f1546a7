// TConditions: the window "社員の勤務条件": a row per employee on the board, in board order,
// with 入社日, 週所定労働日数, 週所定労働時間 and 管理監督者, read from and saved to
// Ledger/employees.csv. The list chooses the employee, the fields below it edit theirs; a
// value out of range is refused with the field's range before another employee is chosen or
// the file is saved. The lines of employees no longer on the board stay as they are.
#pragma once

#include "payroll/ConditionsInput.h"

#include <QDialog>

class HelpService;
class MessageService;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

inline constexpr int kConditionsHelp = 620;

class TConditions : public QDialog {
    Q_OBJECT
  public:
    // path: the file (WorkingConditionsPath of the data folder).
    TConditions(const RecorderState& state, MessageService& messages, HelpService* help,
                QString path, QWidget* mainWindow);

    // The file read and the rows shown, the first chosen; a line that cannot be read is
    // reported with its number. False when the file exists but cannot be read (told): the
    // window is then not to be shown, as saving it would replace what could not be read.
    bool Prepare();
    // Prepare, then the modal window.
    void ShowModal();
    // OK: the chosen employee's fields checked, then the file saved whole when anything
    // changed; the window stays open when a field is refused or the file cannot be written.
    void accept() override;

    QTreeWidget* List() const { return list_; }

  private:
    void ShowRow(int index);
    // The fields into the chosen row; false (told, the field focused) when one is refused.
    bool TakeFields();
    void FillItem(int index);

    const RecorderState& s_;
    MessageService& messages_;
    HelpService* help_;
    QString path_;
    WorkingConditions file_; // the file's lines as read
    QList<ConditionsRow> rows_;
    int current_ = -1;
    QTreeWidget* list_;
    QLabel* who_;
    QLineEdit* edHired_;
    QLineEdit* edDays_;
    QLineEdit* edHours_;
    QCheckBox* cbxManager_;
};
