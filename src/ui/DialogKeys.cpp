#include "ui/DialogKeys.h"

#include <QPushButton>

void KeepEnterForDefault(QWidget& dialog) {
    // The default button itself needs no auto default: a dialog presses its default button
    // on Enter because it is the default. Without auto default no button can take the default
    // away from it by getting the focus.
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        b->setAutoDefault(false);
}
