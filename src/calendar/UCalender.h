// TCalender: the month calendar everybody may open (F7), and in admin mode the dialog that
// sets the workplace's holidays. It shows and edits the Holidays object it is given.
#pragma once

#include "calendar/CalenderMonth.h"
#include "calendar/Holidays.h"

#include <QDialog>

class CalenderGrid;
class HelpService;
class IdleClose;
class MessageService;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;
class QToolButton;
class QWidget;

enum class CalenderMode { MonthCalendar, HolidaySetting };

inline constexpr int kCalendarHelpContext = 170;
inline constexpr int kHolidayHelpContext = 180;

class TCalender : public QDialog {
    Q_OBJECT

  public:
    TCalender(Holidays& holidays, RecorderState& state, MessageService& messages, HelpService& help,
              QWidget* parent = nullptr);

    // Sets the window up for one showing in the given mode at today's month (the date of
    // the day routine); at the first showing it is placed by the main window's frame.
    void Prepare(CalenderMode mode, const QRect& mainWindowFrame);
    // Prepare, then modal. In holiday mode OK has saved the changes, any other way out
    // has reloaded the changed parts from the files.
    int ShowModal(CalenderMode mode, const QRect& mainWindowFrame);

    CalenderMode Mode() const { return mode_; }
    const CalenderMonth& Month() const { return month_; }
    CalenderGrid* Grid() const { return grid_; }
    // The month calendar closes by itself when nobody touches it (ui/IdleClose.h).
    IdleClose* IdleCloser() const { return idleClose_; }

  protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void BuildLeftPanel();
    void BuildRightPanel();
    void BuildBottomPanel();
    bool HandleKey(QKeyEvent* event);
    void ShowMonth();
    // Today's cell follows the recorder's day while the window is up.
    void FollowToday();
    void ShowWeekdayButtons();
    void ShowRules();
    void ChooseEditorRow(bool fixedDate);
    void OnCellClicked(int column, int row);
    void OnAddRule();
    void OnDeleteRules();
    void ShowSaveErrors(const HolidaysSaveResult& result);

    Holidays& holidays_;
    RecorderState& state_;
    MessageService& messages_;
    HelpService& help_;
    CalenderMonth month_;
    CalenderMode mode_ = CalenderMode::MonthCalendar;
    bool firstShowing_ = true;
    IdleClose* idleClose_ = nullptr;
    QTimer* todayWatch_ = nullptr;

    QWidget* leftPanel_ = nullptr;
    QWidget* rightPanel_ = nullptr;
    QWidget* bottomPanel_ = nullptr;
    QWidget* closePanel_ = nullptr;
    QPushButton* btnBef_ = nullptr;
    QPushButton* btnAft_ = nullptr;
    QLabel* pnlMonth_ = nullptr;
    CalenderGrid* grid_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* okBtnEnter_ = nullptr;
    QToolButton* weekdayButtons_[7] = {};
    QListWidget* sijiLB_ = nullptr;
    QPushButton* btnDel_ = nullptr;
    QPushButton* btnAdd_ = nullptr;
    QRadioButton* radioBtn1_ = nullptr;
    QRadioButton* radioBtn2_ = nullptr;
    QSpinBox* ed1Month_ = nullptr;
    QSpinBox* ed1Day_ = nullptr;
    QCheckBox* cbxFurikae_ = nullptr;
    QSpinBox* ed2Month_ = nullptr;
    QComboBox* ddList1_ = nullptr;
    QComboBox* ddList2_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QPushButton* helpBtn_ = nullptr;
};
