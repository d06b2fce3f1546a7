#include "ui/HintTiming.h"

#include <QApplication>
#include <QEvent>
#include <QProxyStyle>
#include <QWidget>

namespace {
// The platform's style, with the wake-up delay of hints changed.
class HintTimingStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return kHintWakeUpMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// How long a hint stays is the widget's own setting; every widget that keeps Qt's
// length-dependent default gets the program's time just before its hint shows.
class HintDurationFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->toolTipDuration() < 0)
                widget->setToolTipDuration(kHintShowMs);
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void SetUpHintTiming(QApplication& app) {
    QApplication::setStyle(new HintTimingStyle);
    app.installEventFilter(new HintDurationFilter(&app));
}
