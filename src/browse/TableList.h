// The browse tool's list of conversion tables (file TCJ0H.dat beside the card file): full
// paths, kept in the order of their file names as the drop-down list shows them.
#pragma once

#include "base/FileIO.h"

#include <QList>
#include <QString>

struct TableEntry {
    QString name; // file name, as the drop-down list shows it
    QString path; // full path
};

class TableList {
public:
    // Reads the list file; entries whose file no longer exists are dropped. A missing or
    // unreadable list gives an empty list.
    static TableList Read(const QString& listFile);
    // One full path per line, code page 932, CR LF.
    SaveResult Write(const QString& listFile) const;

    int Count() const { return int(entries_.size()); }
    const TableEntry& At(int index) const { return entries_[index]; }
    const QList<TableEntry>& Entries() const { return entries_; }
    // Index of the entry with this file name, or −1.
    int IndexOfName(const QString& name) const;
    // Adds a path under its file name at its sorted place and returns the index.
    int Add(const QString& path);
    void Remove(int index);

private:
    QList<TableEntry> entries_;
};
