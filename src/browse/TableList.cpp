/*
 * Keeps the browse tool's list of table paths, reading it from and writing it to a list file, one
 * path per line. Entries stay sorted by file name, ignoring case, so that entry indexes match the
 * drop-down list. Read sorts with a stable sort, and Add inserts each new path at its sorted
 * place.
 */
#include "browse/TableList.h"

#include <QFileInfo>
#include <algorithm>

namespace {
// Only the file names take part, ignoring case. Entries whose names compare equal keep their file
// order under stable_sort.
bool NameLess(const TableEntry& a, const TableEntry& b) {
    return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
}
} // namespace

TableList TableList::Read(const QString& listFile) {
    TableList list;
    if (!QFileInfo::exists(listFile))
        return list;
    const auto lines = ReadTextFile(listFile);
    if (!lines)
        return list;
    // Blank lines are skipped, and so is any path that is not an existing regular file. The shown
    // name is the path's last component.
    for (const QString& path : *lines)
        if (!path.isEmpty() && QFileInfo(path).isFile())
            list.entries_ << TableEntry{QFileInfo(path).fileName(), path};
    // The drop-down list is sorted by name and the paths must stay aligned with it, also when
    // the file was edited by hand.
    std::stable_sort(list.entries_.begin(), list.entries_.end(), NameLess);
    return list;
}

SaveResult TableList::Write(const QString& listFile) const {
    QStringList lines;
    for (const TableEntry& e : entries_)
        lines << e.path;
    return SaveTextFile(listFile, lines);
}

int TableList::IndexOfName(const QString& name) const {
    for (int i = 0; i < Count(); ++i)
        if (entries_[i].name == name)
            return i;
    return -1;
}

int TableList::Add(const QString& path) {
    const TableEntry entry{QFileInfo(path).fileName(), path};
    // upper_bound puts a new entry after any entry whose name is equal ignoring case. For example,
    // adding "b.csv" to [A.csv, B.csv, c.csv] gives index 2.
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), entry, NameLess);
    const int index = int(at - entries_.begin());
    entries_.insert(index, entry);
    return index;
}

// An index out of range is ignored.
void TableList::Remove(int index) {
    if (index >= 0 && index < Count())
        entries_.removeAt(index);
}
