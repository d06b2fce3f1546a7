// TJR's list of conversion tables (TCJ0H.dat beside the card file): opening a table file
// into the list, choosing, reloading and removing entries, opening one in its program, and
// the conversion table window it shows them in.
#include "browse/UTabulo.h"

#include "browse/UHHyo.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Gives the absolute folder of the file.
QString FolderOf(const QString& path) { return QFileInfo(path).absolutePath(); }
} // namespace

// The list file lives in the card file's folder. The items are added with signals blocked, and
// nothing is left selected. The run action stays disabled until an entry is chosen. The combo
// order equals tables_ order because Read sorts the entries.
void TJR::ReadTableList() {
    listFolder_ = FolderOf(cardPath_);
    tables_ = TableList::Read(listFolder_ + u"/TCJ0H.dat"_s);
    {
        const QSignalBlocker block(fileCBox_);
        for (const TableEntry& e : tables_.Entries())
            fileCBox_->addItem(e.name);
        fileCBox_->setCurrentIndex(-1);
    }
    actFileRun_->setEnabled(false);
}

// Blocking signals keeps the button's lambda from calling close on hyo_ again. closeEvent calls
// this while the window is already closing.
void TJR::ReleaseHyoButton() {
    const QSignalBlocker block(btnHenkanHyo_);
    btnHenkanHyo_->setChecked(false);
}

// The check is made with signals blocked, so the button's toggled lambda does not call
// ShowHyoWindow a second time.
void TJR::ShowHyoWindow() {
    {
        const QSignalBlocker block(btnHenkanHyo_);
        btnHenkanHyo_->setChecked(true);
    }
    hyo_->ShowBesideBrowse();
}

// The window is brought up only when the table is not usable, so its error list or no-table note
// is seen.
void TJR::LoadAndReveal(const QString& path) {
    hyo_->LoadTable(path);
    if (!hyo_->TableUsable())
        ShowHyoWindow();
}

void TJR::OpenTableFile() {
    const auto chosen = context_.files.OpenFile(u"時刻変換表のＣＳＶファイルを開く"_s,
                                                u"ＣＳＶファイル （*.csv）|*.csv"_s, dialogFolder_);
    if (!chosen)
        return;
    const QString path = *chosen;
    const QString name = QFileInfo(path).fileName();
    // A file whose name is already listed is not added again; its existing entry is selected.
    int index = tables_.IndexOfName(name);
    if (index < 0) {
        index = tables_.Add(path);
        // The combo item goes in at the index that Add returned, which keeps the combo and tables_
        // aligned.
        fileCBox_->insertItem(index, name);
    }
    fileCBox_->setCurrentIndex(index);
    actFileRun_->setEnabled(true);
    LoadAndReveal(path);
    openFolder_ = FolderOf(path);
}

void TJR::ChooseTable(int index) {
    if (index < 0 || index >= tables_.Count())
        return;
    fileCBox_->setCurrentIndex(index);
    actFileRun_->setEnabled(true);
    // A copy is taken, not a reference, because RemoveTableEntry below removes this entry from
    // tables_.
    const TableEntry entry = tables_.At(index);
    if (QFileInfo::exists(entry.path)) {
        LoadAndReveal(entry.path);
        return;
    }
    ShowMessage(entry.name + u"\nこのファイルはリストから削除します。\n途中で移動・削除等があったようです。"_s,
                MsgKind::Error, 750);
    RemoveTableEntry();
}

// The combo's current index is also the index into tables_. Both lose the entry, the selection is
// cleared, and THyo drops its table.
void TJR::RemoveTableEntry() {
    const int index = fileCBox_->currentIndex();
    if (index < 0)
        return;
    tables_.Remove(index);
    fileCBox_->removeItem(index);
    fileCBox_->setCurrentIndex(-1);
    actFileRun_->setEnabled(false);
    hyo_->ForgetTable();
}

void TJR::DeleteTableEntry() {
    const int index = fileCBox_->currentIndex();
    if (index < 0)
        return;
    const QString text =
        tables_.At(index).name + u"\n\nこのファイルをリストから削除しますか？"_s;
    if (context_.messages.Show(text, MsgKind::Confirmation, MsgYes | MsgNo | MsgHelp, 750, this) ==
        MsgYes)
        RemoveTableEntry();
}

void TJR::ReloadTable() {
    const QString path = hyo_->TablePath();
    const QFileInfo info(path);
    // An empty path or a missing file gives an invalid time, and then only a message is shown.
    const QDateTime modified = path.isEmpty() || !info.exists() ? QDateTime() : info.lastModified();
    if (!modified.isValid()) {
        ShowMessage(u"更新時刻が取得できませんでした。"_s, MsgKind::Information, 750);
        return;
    }
    const QDateTime loaded = hyo_->TableTime();
    // A table never loaded successfully has an invalid time, because LoadTable clears it on
    // failure, so it is always read again. Otherwise the table is read again only when the file is
    // newer; an equal time counts as not updated.
    if (!loaded.isValid() || modified > loaded) {
        hyo_->LoadTable(path);
        ShowMessage(u"再読み込み完了しました。"_s, MsgKind::Information, 750);
        if (!hyo_->TableUsable())
            ShowHyoWindow();
        return;
    }
    ShowMessage(u"更新（上書き保存など）されていません。"_s, MsgKind::Information, 750);
}

void TJR::RunTableFile() {
    const int index = fileCBox_->currentIndex();
    if (index < 0)
        return;
    const TableEntry& entry = tables_.At(index);
    context_.shell.OpenFile(entry.path, FolderOf(entry.path));
}
