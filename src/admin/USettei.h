// TSettei: the options dialog. Seven pages of settings over the options logic; pages 6 and 7
// belong to the HTML output, which fills them and follows the dialog through its signals.
#pragma once

#include "admin/Options.h"

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>

class FileDialogService;
class HelpService;
class MessageService;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class SoundService;

// What the dialog is handed beside the settings.
struct OptionsServices {
    MessageService& messages;
    HelpService& help;
    SoundService& sound;
    FileDialogService& files;
};

class TSettei : public QDialog {
    Q_OBJECT
public:
    // options: the settings it shows and changes, read and started before the dialog is
    // made. mainWindow places the dialog the first time it is shown.
    TSettei(Options& options, OptionsServices services, QWidget* mainWindow);

    Options& Logic() { return options_; }
    const Options& Logic() const { return options_; }
    // Pages 1..7; 6 and 7 are left empty for the HTML output to fill.
    QWidget* Page(int number) const;
    QTabWidget* PageCtrl() const { return pageCtrl_; }
    // The four paths as the browse buttons have left them in this showing.
    WorkingPaths& Working() { return working_; }
    // The help context of the page shown.
    int PageHelpContext() const;

    // The key list window (shown without waiting), when there is one.
    std::function<void()> showKeyList;

    // Every control from the stored settings, then Opened(); what each showing does.
    void Prepare();
    // Prepare, then modal. The result of QDialog::exec().
    int ShowModal();
    // OK: ApplyOptions, its messages over the dialog, Accepted(), closed.
    void PressOk();

    // The radio groups as the options name them, e.g. "RG_UseRan2"; items count from 0.
    int ItemIndex(const QString& group) const;
    void SetItemIndex(const QString& group, int item);

signals:
    void Opened();
    // After OK has applied the options of pages 1 to 5.
    void Accepted();
    void Cancelled();

protected:
    void done(int result) override;

private:
    // The pages and their controls (OptionsPages.cpp).
    QWidget* BuildKeysPage();
    QWidget* BuildQuickPage();
    QWidget* BuildUndoPage();
    QWidget* BuildCardFormPage();
    QWidget* BuildCardTextPage();
    QButtonGroup* RadioGroup(const QString& name, const QString& caption,
                             const QList<QString>& items, QWidget** box);
    QLabel* PathLabel(const QString& name);
    void ShowPath(QLabel* label, const QString& path);
    void FollowSound();
    void FollowSaveAll();
    void FollowHolidayMark();
    void OnPageChanged(int index);
    void BrowseSound(bool clockIn);
    // A WAV file the sound service cannot play is told with its reason, where it is chosen
    // and at 再生, instead of staying silent at every punch.
    bool Playable(const QString& wavPath);
    void PlaySound(const QString& wavPath);
    void BrowseSaveAllFolder();
    OptionsInput Input() const;
    void ShowReport(const ApplyReport& report);

    Options& options_;
    OptionsServices services_;
    QWidget* mainWindow_;
    bool firstShowing_ = true;
    WorkingPaths working_;
    QStringList shownMemo_, shownRemarks_;

    QTabWidget* pageCtrl_ = nullptr;
    QWidget* pages_[7] = {};
    QHash<QString, QButtonGroup*> groups_;
    QCheckBox* cbxUseNumLock_ = nullptr;
    QCheckBox* cbxNumLockSOn_ = nullptr;
    QCheckBox* cbxUseShift_ = nullptr;
    QCheckBox* cbxDblClick_ = nullptr;
    QCheckBox* cbxOtoPlay_ = nullptr;
    QWidget* gBoxOto_ = nullptr;
    QLabel* lbOtoFde_ = nullptr;
    QLabel* lbOtoFtai_ = nullptr;
    QSpinBox* edMinTorikesi_ = nullptr;
    QCheckBox* chkSaveAll_ = nullptr;
    QLabel* lbAllTCdirCaption_ = nullptr;
    QLabel* lbAllTCdir_ = nullptr;
    QPushButton* btnAllTCdir_ = nullptr;
    QCheckBox* cbxUseKyu_ = nullptr;
    QLabel* lbKyuChr_ = nullptr;
    QLineEdit* edKyuChr_ = nullptr;
    QPlainTextEdit* memoKyu_ = nullptr;
    QPlainTextEdit* memoMemo_ = nullptr;
};
