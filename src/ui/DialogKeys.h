// Enter in a dialog presses the dialog's default button, whichever control has the focus.
// Qt makes every push button of a dialog an "auto default" one: once it has had the focus it
// takes Enter for itself, so Enter on a check box could open the key list instead of pressing
// OK. Space still presses the button that has the focus.
#pragma once

class QWidget;

// Takes Enter away from every push button of the dialog that is not its default button.
// Call it once the dialog's buttons exist (again when buttons are added later).
void KeepEnterForDefault(QWidget& dialog);
