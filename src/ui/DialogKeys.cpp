#include "ui/DialogKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPushButton>

namespace {

// Enter or Return on the focused button presses that button. Without auto default the
// button would hand the key to its dialog, which presses the default button instead.
class FocusedButtonTakesEnter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || button->isDefault() || !button->hasFocus())
            return false;
        button->click();
        return true;
    }
};

} // namespace

void KeepEnterForDefault(QWidget& dialog) {
    // The default button itself needs no auto default: a dialog presses its default button
    // on Enter because it is the default. Without auto default no button can take the default
    // away from it by having had the focus.
    const QString name = QStringLiteral("focusedButtonTakesEnter");
    QObject* filter = dialog.findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
    if (!filter) {
        filter = new FocusedButtonTakesEnter(&dialog);
        filter->setObjectName(name);
    }
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->removeEventFilter(filter);
        b->installEventFilter(filter);
    }
}
