// TShukeiSettei: the dialog "集計の設定" of the payroll figures: the automatic break, the legal
// weekly rest day, the week's first day, and the 36 agreement's year, special clause and
// limits. OK (Enter) stores them at once; キャンセル (Esc) leaves them as they were. A number
// out of its field's range is refused with the range named, never changed to another.
#pragma once

#include "worktime/WorkRules.h"

#include <QDialog>

class HelpService;
class MessageService;
class QCheckBox;
class QComboBox;
class QSpinBox;
class ShukeiSettings;

inline constexpr int kShukeiSetteiHelp = 610;

class TShukeiSettei : public QDialog {
    Q_OBJECT
  public:
    TShukeiSettei(ShukeiSettings& settings, HelpService* help, MessageService* messages,
                  QWidget* mainWindow);

    // Every control set from the stored values.
    void Prepare();
    // Prepare, then the modal dialog; true after OK.
    bool ShowModal();
    // The values as the controls hold them.
    WorkRules Input() const;
    // OK: the values stored; a number out of its range refused (the box says the range, the
    // field gets the focus, the dialog stays).
    void accept() override;

  private:
    void FollowSpecialClause();

    ShukeiSettings& settings_;
    HelpService* help_;
    MessageService* messages_;
    QCheckBox* cbxKyukei_;
    QComboBox* cbHoteiKyujitu_;
    QComboBox* cbShuKiten_;
    QComboBox* cbNendoKiten_;
    QCheckBox* cbxTokubetu_;
    QSpinBox* edGetuJikan_;
    QSpinBox* edNenJikan_;
    QSpinBox* edGetuKyujitu_;
    QSpinBox* edHeikin_;
    QSpinBox* edTokuNen_;
    QSpinBox* edTokuKaisu_;
};
