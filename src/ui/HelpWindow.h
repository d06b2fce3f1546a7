// The help viewer: one page per help context, shown in a window of its own.
#pragma once

#include "ui/Messages.h"

#include <QPointer>

class QTextBrowser;
class QWidget;

// The resource path of the page for a context; the first page when there is none.
QString HelpPagePath(int context);

class HelpWindowService : public HelpService {
public:
    explicit HelpWindowService(QString title = QStringLiteral(u"ポントレック ヘルプ"),
                               QWidget* parent = nullptr)
        : title_(std::move(title)), parent_(parent) {}
    ~HelpWindowService() override;
    void ShowHelp(int context) override;
    QWidget* Window() const;

private:
    QString title_;
    QWidget* parent_;
    QPointer<QWidget> window_;
    QTextBrowser* browser_ = nullptr;
};
