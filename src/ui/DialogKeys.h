// Enter in a dialog presses the dialog's default button, unless a push button has the focus.
// Qt makes every push button of a dialog an "auto default" one: once it has had the focus it
// takes Enter for itself, so Enter on a check box could open the key list instead of pressing
// OK. A button that has the focus still takes Enter, as on any desktop: a user who moved to
// キャンセル or いいえ and presses Enter must never get OK or はい.
#pragma once

class QWidget;

// Takes Enter away from every push button of the dialog that does not have the focus.
// Call it once the dialog's buttons exist (again when buttons are added later).
void KeepEnterForDefault(QWidget& dialog);
