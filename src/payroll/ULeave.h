// TLeave: the window "年次有給休暇": the employees (the board's, then the deleted ones) with
// those who need 時季指定 above them; for the employee chosen the grants and the days taken;
// a day taken added or cancelled, a grant corrected or marked 出勤率8割未満; the ledger of
// every employee printed, saved as PDF or as CSV. The journal is read anew after every change
// and whenever the window opens: what it shows is what the file holds.
#pragma once

#include "payroll/LeaveBook.h"

#include <QDialog>
#include <functional>

class CardPrinter;
class Clock;
class FileDialogService;
class MessageService;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;

inline constexpr int kLeaveHelp = 610;

struct LeaveServices {
    MessageService& messages;
    FileDialogService* files;
    Clock& clock;
    QString folder;      // where the CSV file and a PDF are proposed: the documents folder
    QString journalPath; // Ledger/leave.csv
};

class TLeave : public QDialog {
    Q_OBJECT
  public:
    TLeave(RecorderState& state, LeaveServices services, QWidget* mainWindow);

    void SetConditions(LeaveConditionsOf conditions) { conditions_ = std::move(conditions); }
    void SetPunchedDay(PunchedDayOf punched) { punched_ = std::move(punched); }
    // The deleted employees known elsewhere (the archive's cards), with their names.
    void SetDeletedEmployees(std::function<QList<LeaveEmployee>()> deleted) {
        deleted_ = std::move(deleted);
    }
    void SetCardPrinter(CardPrinter* printer) { printer_ = printer; }

    // The journal read, the employees listed, the first chosen.
    void Prepare();
    int ShowModal();
    // The journal read again, the employee chosen kept.
    void Refresh();

    // "追加": the day of the date, kind and hours fields; true when written. A date is typed
    // as "2025/02/10" (ParseLeaveDate).
    bool AddDay();
    // "取り消す": the day selected in the days taken; true when written.
    bool CancelDay();
    // "付与を訂正": the grant selected, on the date and with the days of the fields.
    bool CorrectGrant();
    // "出勤率8割未満": no grant on the grant selected.
    bool MarkBelowEighty();
    bool Print();
    bool SavePdf();
    bool SaveCsv();

    QComboBox* EmployeeBox() const { return employees_; }
    QTableWidget* GrantTable() const { return grants_; }
    QTableWidget* TakenTable() const { return takings_; }
    QLabel* DutyLabel() const { return duty_; }
    QLabel* InfoLabel() const { return info_; }
    QLabel* NoteLabel() const { return note_; }
    const QList<LeaveEmployee>& Employees() const { return list_; }

  private:
    void ShowEmployee();
    void GrantChosen();
    void KindChosen();
    int CurrentEmployee() const;
    std::optional<LeaveConditions> ConditionsOf(int employeeNo) const;
    QList<NamedLeaveLedger> AllLedgers() const;
    // Writes one line of the journal; tells the failure.
    bool Append(const LeaveEntry& entry);
    bool Refuse(const QString& why);
    QString FileStem() const;
    bool SaveAs(const QString& kind, const QString& suffix, const QString& filter,
                const std::function<SaveResult(const QString& path, int filter)>& write);

    RecorderState& s_;
    LeaveServices services_;
    LeaveConditionsOf conditions_;
    PunchedDayOf punched_;
    std::function<QList<LeaveEmployee>()> deleted_;
    CardPrinter* printer_ = nullptr;

    QList<LeaveEntry> entries_;
    bool journalRead_ = false;
    QList<LeaveEmployee> list_;
    LeaveLedger ledger_;
    bool hasLedger_ = false;

    QLabel* duty_;
    QComboBox* employees_;
    QLabel* info_;
    QLabel* note_;
    QTableWidget* grants_;
    QTableWidget* takings_;
    QLineEdit* date_;
    QComboBox* kind_;
    QSpinBox* hours_;
    QLineEdit* grantDate_;
    QSpinBox* grantDays_;
    QLineEdit* reason_;
};
