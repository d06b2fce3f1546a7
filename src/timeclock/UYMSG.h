// TYMsg: the small modal dialog through which the punch engine asks and tells employees.
#pragma once

#include "timeclock/PunchEngine.h"
#include "ui/Messages.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

// How the engine's questions and notices reach the employee.
class PunchDialogService {
public:
    virtual ~PunchDialogService() = default;
    virtual bool Ask(const PunchMessage& m) = 0;
    virtual void Tell(const PunchMessage& m) = 0;
};

class TYMsg : public QDialog, public PunchDialogService {
    Q_OBJECT
public:
    TYMsg(HelpService* help, QWidget* mainWindow);

    // Lays the dialog out for a question or a notice without showing it.
    void PrepareQuestion(const PunchMessage& m);
    void PrepareInfo(const PunchMessage& m);

    bool Ask(const PunchMessage& m) override;
    void Tell(const PunchMessage& m) override;

    // A box nobody answers must not hold the shared PC: after this long a question closes
    // as not Yes (nothing is recorded) and a notice as OK.
    static constexpr int kAnswerTimeoutMs = 30000;
    void SetAnswerTimeout(int ms);
    int AnswerTimeout() const;

    QWidget* PanelYN() const { return panelYN_; }
    QWidget* PanelInfo() const { return panelInfo_; }
    QLabel* YNH() const { return ynh_; }
    QLabel* YNL1() const { return ynl1_; }
    QLabel* YNL2() const { return ynl2_; }
    QLabel* IH() const { return ih_; }
    QLabel* IL() const { return il_; }
    QPushButton* YesButton() const { return yes_; }
    QPushButton* OkButton() const { return ok_; }

private:
    void Place();
    // Shows the prepared box modally until it is answered or its time is up.
    int Run(int resultWhenUnanswered);
    HelpService* help_;
    QWidget* mainWindow_;
    QWidget* panelYN_;
    QWidget* panelInfo_;
    QLabel *ynh_, *ynl1_, *ynl2_, *ih_, *il_;
    QPushButton *yes_, *no_, *ok_;
    QTimer* unanswered_;
};
