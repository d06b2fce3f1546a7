// TLogs: the log window. Lists the correction history of the employees by kind, saves the
// listing as a text file in the documents folder, and lists the operation entries.
// A window of its own, shown without blocking the others.
#pragma once

#include "cards/CorrectionLog.h"

#include <QWidget>

class Clock;
class HelpService;
class MessageService;
class QButtonGroup;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class SettingsStore;
class WindowPlacement;

inline constexpr int kCorrectionLogHelp = 165;
inline constexpr int kOperationLogHelp = 340;

struct LogWindowServices {
    SettingsStore& settings;
    MessageService& messages;
    HelpService& help;
    const Clock& clock;
    QString documents; // the user's documents folder
};

enum class LogTab { Corrections, Operations };

class TLogs : public QWidget {
    Q_OBJECT
public:
    // mainWindow places the window the first time; it is not the window's owner.
    TLogs(RecorderState& state, CorrectionLog& log, LogWindowServices services,
          const QWidget* mainWindow = nullptr);
    ~TLogs() override;

    // ActTeiseiLog and ActUnyoLog: shows the window on that tab.
    void ShowTab(LogTab tab);
    // ActTCRLog of the card window: the applied corrections of the employee in the buffer.
    void ShowAppliedOfBufferedEmployee();
    // The opening of the window each time it is shown (without showing it).
    void Prepare();

    void Search();
    void SaveListing();
    // The kind set of the filter buttons.
    int Kinds() const { return kinds_; }

    QTabWidget* Tabs() const { return tabs_; }
    QComboBox* NameList() const { return cbName_; }
    QToolButton* FilterButton(int kinds) const;
    QPushButton* SearchButton() const { return btnKensaku_; }
    QPushButton* SaveButton() const { return btnSave_; }
    QListWidget* CorrectionList() const { return lbKosin_; }
    QListWidget* OperationList() const { return lbUnyo_; }
    QLabel* StatusText() const { return status_; }
    QString ListingPath() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ReadSettings();
    void WriteSettings();
    void ShowHelp();

    RecorderState& s_;
    CorrectionLog& log_;
    LogWindowServices services_;
    const QWidget* mainWindow_;
    int kinds_ = kKindsBoth;
    bool showApplied_ = false;
    WindowPlacement* placement_ = nullptr;

    QTabWidget* tabs_ = nullptr;
    QComboBox* cbName_ = nullptr;
    QButtonGroup* filters_ = nullptr;
    QToolButton* tBtnZen_ = nullptr;
    QToolButton* tBtnMi_ = nullptr;
    QToolButton* tBtnZumi_ = nullptr;
    QPushButton* btnKensaku_ = nullptr;
    QPushButton* btnSave_ = nullptr;
    QListWidget* lbKosin_ = nullptr;
    QListWidget* lbUnyo_ = nullptr;
    QLabel* status_ = nullptr;
};
