// TfTCR's editing of cells: the editors laid over a cell (a time field, and the lists of
// the memo and remarks columns), what leaving them does with the text, and the edit
// commands that work in an open editor or on the selected cell.
#include "cards/UfTCR.h"

#include "base/Helpers.h"
#include "cards/CardGridView.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

using namespace Qt::StringLiterals;

// Makes the three editors as hidden children of the grid's viewport, so their geometry uses the
// same coordinates as the grid's cell rectangles. The event filter installed here sees every key
// and focus change they receive.
void TfTCR::BuildCellEditors() {
    edHHMM_ = new QLineEdit(grid_->viewport());
    edHHMM_->setObjectName(u"EdHHMM"_s);
    // Any of the four digits may be left blank and shows as an underscore, which LeaveEditor turns
    // back into a space.
    edHHMM_->setInputMask(u"99:99;_"_s);
    edHHMM_->setAttribute(Qt::WA_InputMethodEnabled, false);
    boxKyu_ = new QComboBox(grid_->viewport());
    boxKyu_->setObjectName(u"BoxKyu"_s);
    boxMemo_ = new QComboBox(grid_->viewport());
    boxMemo_->setObjectName(u"BoxMemo"_s);
    for (QComboBox* box : {boxKyu_, boxMemo_}) {
        box->setEditable(true);
        // Typed text stays in the edit line; it is never added to the word list.
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    for (QWidget* editor : {static_cast<QWidget*>(edHHMM_), static_cast<QWidget*>(boxKyu_),
                            static_cast<QWidget*>(boxMemo_)}) {
        editor->hide();
        editor->installEventFilter(this);
    }
    // A selection in the time field changes what cut and copy can do.
    connect(edHHMM_, &QLineEdit::selectionChanged, this, &TfTCR::UpdateActions);
}

// Each call replaces both lists. The Memo editor takes the first list and the Remarks editor takes
// the second.
void TfTCR::SetWordLists(const QStringList& memoWords, const QStringList& remarksWords) {
    boxKyu_->clear();
    boxKyu_->addItems(memoWords);
    boxMemo_->clear();
    boxMemo_->addItems(remarksWords);
}

// Commits the open editor the way a loss of focus would. Does nothing when no editor is open.
void TfTCR::FinishTyping() {
    if (editing_)
        LeaveEditor();
}

// The cell must also lie at least partly inside the visible viewport, so an editor is never placed
// over a cell scrolled out of view.
bool TfTCR::CellEditable(int column, int row) const {
    if (!correction_.Editable(column, row))
        return false;
    return grid_->viewport()->rect().intersects(grid_->CellRect(column, row));
}

QWidget* TfTCR::OpenEditor() const {
    switch (editor_) {
    case Editor::Time:
        return edHHMM_;
    case Editor::Memo:
        return boxKyu_;
    case Editor::Remarks:
        return boxMemo_;
    case Editor::None:
        break;
    }
    return nullptr;
}

// Returns the edit line of the open editor: the time field itself, or the line inside a combo box.
// Returns null when no editor is open.
QLineEdit* TfTCR::EditorLine() const {
    if (editor_ == Editor::Time)
        return edHHMM_;
    auto* box = static_cast<QComboBox*>(OpenEditor());
    return box ? box->lineEdit() : nullptr;
}

bool TfTCR::EditorHasFocus() const {
    QWidget* e = OpenEditor();
    return editing_ && e && (e->hasFocus() || e->isAncestorOf(QApplication::focusWidget()));
}

// Opens an editor on the selected cell unless one is already open or the cell cannot be edited. It
// remembers the cell's text so that LeaveEditor writes only a real change.
void TfTCR::ActInpCell() {
    if (editing_)
        return;
    const int c = grid_->SelectedColumn(), r = grid_->SelectedRow();
    if (!CellEditable(c, r))
        return;
    editColumn_ = c;
    editRow_ = r;
    editOriginal_ = data_.Cell(c, r);
    // Column 1 gets the Memo list, the last column gets the Remarks list, and every other column
    // gets the time field.
    editor_ = c == 1 ? Editor::Memo : c == s_.LastColumn() ? Editor::Remarks : Editor::Time;
    QWidget* editor = OpenEditor();
    const QRect cell = grid_->CellRect(c, r);
    // Placed one pixel inside the cell and three pixels larger, so the editor covers the cell's
    // grid lines.
    editor->setGeometry(cell.x() + 1, cell.y() + 1, cell.width() + 3, cell.height() + 3);
    if (editor_ == Editor::Time) {
        edHHMM_->setText(editOriginal_);
        edHHMM_->setCursorPosition(0);
    } else {
        static_cast<QComboBox*>(editor)->setEditText(editOriginal_);
        // The input method is on for a word list only while it is open, and LeaveEditor turns it
        // off again. The time field never takes it.
        editor->setAttribute(Qt::WA_InputMethodEnabled, true);
    }
    editing_ = true;
    // Set at each opening; only Escape clears it.
    commit_ = true;
    editor->show();
    editor->raise();
    editor->setFocus();
    UpdateActions();
}

// Handles keys and focus for the open editor only. Other objects, and a closed editor, pass
// straight through.
bool TfTCR::eventFilter(QObject* watched, QEvent* event) {
    if (watched != OpenEditor() || !editing_)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int c = editColumn_, r = editRow_;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Return and Enter commit, then move down one row unless the edit was on the last row.
            LeaveEditor();
            if (r < data_.RowCount() - 1)
                grid_->Select(c, r + 1);
            return true;
        case Qt::Key_Escape:
            // Escape closes without writing, so the typed text is dropped.
            commit_ = false;
            LeaveEditor();
            return true;
        case Qt::Key_Tab: {
            const Editor was = editor_;
            LeaveEditor();
            // Tab commits and moves one column right from a time cell, except from the last
            // column. From the Memo column it moves to column 2, and from the Remarks column the
            // selection stays.
            if (was == Editor::Time && c < s_.LastColumn())
                grid_->Select(c + 1, r);
            else if (was == Editor::Memo)
                grid_->Select(2, r);
            return true;
        }
        default:
            break;
        }
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening a drop-down list or activating another window does not end editing. Any other
        // loss of focus commits.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            LeaveEditor();
    }
    return QDialog::eventFilter(watched, event);
}

void TfTCR::LeaveEditor() {
    // leaving_ stops a second run while the editor is hidden and focus moves. editing_ is cleared
    // first so the event filter lets later events through.
    if (!editing_ || leaving_)
        return;
    leaving_ = true;
    editing_ = false;
    QWidget* editor = OpenEditor();
    QString text;
    if (editor_ == Editor::Time) {
        // An untouched field reads "__:__" and becomes empty. A partly typed "08:_5" becomes "08:
        // 5".
        text = edHHMM_->displayText().replace(u'_', u' ');
        if (text == u"  :  "_s)
            text.clear();
    } else {
        text = TrimBlanks(static_cast<QComboBox*>(editor)->currentText());
    }
    // The grid takes the focus before the editor goes, or the table would pass it on to
    // the next cell.
    grid_->setFocus();
    editor->hide();
    if (editor_ != Editor::Time)
        editor->setAttribute(Qt::WA_InputMethodEnabled, false);
    // Nothing is written when the text equals the cell's text at opening, so leaving without a
    // change keeps the cell's mark as it was.
    if (commit_ && text != editOriginal_) {
        const QString status = correction_.SetCorrection(editColumn_, editRow_, text);
        correction_.Recount();
        SetStatus(status);
    }
    // Cleared only here, after the text was read, because OpenEditor depends on it.
    editor_ = Editor::None;
    grid_->setFocus();
    grid_->viewport()->update();
    leaving_ = false;
    UpdateActions();
}

// Every change made without an editor ends here: the counts are taken again, the status is shown,
// and the grid is repainted.
void TfTCR::AfterChange(const QString& status) {
    correction_.Recount();
    SetStatus(status);
    grid_->viewport()->update();
    UpdateActions();
}

void TfTCR::ActCopy() {
    if (EditorHasFocus()) {
        QLineEdit* e = EditorLine();
        services_.clipboard.SetText(e->selectedText());
        return;
    }
    services_.clipboard.SetText(data_.Cell(grid_->SelectedColumn(), grid_->SelectedRow()));
}

void TfTCR::ActPaste() {
    const auto clip = services_.clipboard.Text();
    if (!clip)
        return;
    if (EditorHasFocus()) {
        QLineEdit* e = EditorLine();
        e->insert(*clip);
        return;
    }
    QString text = *clip;
    // Only the first line and its first tab-separated field are pasted, so "08:30\t17:00\r\n"
    // becomes "08:30". Text with neither character is pasted whole.
    text = text.left(text.indexOf(u'\r'));
    text = text.left(text.indexOf(u'\t'));
    const int c = grid_->SelectedColumn(), r = grid_->SelectedRow();
    if (!CellEditable(c, r))
        return;
    AfterChange(correction_.SetCorrection(c, r, text));
}

void TfTCR::ActDel() {
    if (EditorHasFocus()) {
        QLineEdit* e = EditorLine();
        e->del();
        return;
    }
    // Unlike typing and pasting, deleting is open to every cell that holds text, future
    // days included: after the clock was set back a time can stand there.
    const int c = grid_->SelectedColumn(), r = grid_->SelectedRow();
    AfterChange(correction_.SetCorrection(c, r, QString()));
}

void TfTCR::ActCut() {
    if (EditorHasFocus()) {
        QLineEdit* e = EditorLine();
        services_.clipboard.SetText(e->selectedText());
        e->del();
        return;
    }
    // With no editor focused, the cell's text goes to the clipboard, and then the cell is emptied
    // as ActDel does.
    ActCopy();
    ActDel();
}

// Brings the selected cell back to its stored text, clears its mark, and empties the status.
void TfTCR::ActModosu() {
    const int c = grid_->SelectedColumn(), r = grid_->SelectedRow();
    correction_.Modosu(c, r);
    grid_->RefreshCell(c, r);
    AfterChange(QString());
}
