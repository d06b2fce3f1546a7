/*
 * Writes and checks the archive folders of past months and of deleted cards. KeepMonths keeps each
 * month once: a folder that checks whole is left alone, and a damaged one is renamed aside and
 * rebuilt. MonthSnapshotFiles builds the month's files through ReadDataFiles (the master and each
 * card in use), CardsCsvLines (the CSV in board order) and WithSums (SHA256SUMS last).
 * KeepDeletedCard does the same for one card. CheckKeptFiles reads the sums list in full first,
 * then compares each listed file and flags any file the list does not name.
 */
#include "archive/Archive.h"

#include "archive/Sha256.h"

#include "cards/CardFiles.h"
#include "cards/CardGrid.h"
#include "store/ValueStream.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

// Any day of a month gives the same name, for example 2026-05-17 gives "2026-05";
// MonthOfFolderName reads it back as the first of that month.
QString MonthFolderName(const QDate& month) {
    return month.toString(u"yyyy-MM"_s);
}

QDate MonthOfFolderName(const QString& name) {
    // Exact names only: "$" would also take a name that ends in a line feed.
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(u"\\d{4}-\\d{2}"_s));
    if (!form.match(name).hasMatch())
        return {};
    // Only the shape is checked here: "2026-13" matches, but QDate(2026, 13, 1) is invalid, so
    // callers still see it as no month.
    return QDate(name.left(4).toInt(), name.mid(5, 2).toInt(), 1);
}

namespace {
QByteArray Sha256Hex(QByteArrayView bytes) { return Sha256(bytes).toHex(); }
} // namespace

bool IsCardFileName(const QString& name) {
    // TC1 followed by 01–09 or 10–99 gives TC101 to TC199, and TC20 followed by 0–8 gives TC200 to
    // TC208; "TC100.dat" fails both branches, so the master is never taken for a card.
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(u"TC(1(0[1-9]|[1-9]\\d)|20[0-8])\\.dat"_s));
    return re.match(name).hasMatch();
}

QByteArray Sha256SumsFile(const QList<FolderFile>& files) {
    QByteArray out;
    // The lines follow the order of files as given, so callers sort first; the name is written in
    // the local 8-bit file-name encoding.
    for (const FolderFile& f : files)
        out += Sha256Hex(f.bytes) + "  " +
               QFile::encodeName(f.name) + '\n';
    return out;
}

KeptFileChecks CheckKeptFiles(const QString& folder, KeptParts parts) {
    KeptFileChecks r;
    const QDir dir(folder);
    QString error;
    // The read error's text is not used; whether the file exists decides between Unreadable and
    // NoSums.
    const auto sums = ReadFileBytes(dir.filePath(kSumsFileName), &error);
    if (!sums) {
        r.sums = {QFileInfo::exists(dir.filePath(kSumsFileName)) ? FolderCheck::Unreadable
                                                                 : FolderCheck::NoSums,
                  kSumsFileName};
        return r;
    }
    // "<64 hex> <blank or *><name>": the two forms sha256sum writes (text and binary). The
    // whole list is read before any file: a list that is not ours checks nothing.
    static const QRegularExpression line(
        QRegularExpression::anchoredPattern(u"([0-9a-f]{64}) [ *]([^/\\\\]+)"_s));
    QList<std::pair<QString, QByteArray>> listed; // name, hash
    QSet<QString> names;
    // Blank lines, including the one after the final LF, are skipped rather than rejected.
    for (const QByteArray& raw : sums->split('\n')) {
        if (raw.isEmpty())
            continue;
        const auto m = line.match(QString::fromUtf8(raw));
        if (!m.hasMatch()) {
            r.sums = {FolderCheck::BadSums, kSumsFileName};
            return r;
        }
        const QString name = m.captured(2);
        // A list that names itself, "." or "..", or any name twice, is BadSums as a whole, and no
        // file is checked.
        if (name == kSumsFileName || name == u"."_s || name == u".."_s || names.contains(name)) {
            r.sums = {FolderCheck::BadSums, kSumsFileName};
            return r;
        }
        names.insert(name);
        listed.append({name, m.captured(1).toLatin1()});
    }
    // An empty list is BadSums too, so a folder with an empty sums file never counts as whole.
    if (listed.isEmpty()) {
        r.sums = {FolderCheck::BadSums, kSumsFileName};
        return r;
    }
    // A listed file that exists but cannot be read is Unreadable; one that is not there is
    // Missing.
    const auto absent = [&dir](const QString& name) {
        return FolderCheck{QFileInfo::exists(dir.filePath(name)) ? FolderCheck::Unreadable
                                                                 : FolderCheck::Missing,
                           name};
    };
    for (const auto& [name, hash] : std::as_const(listed)) {
        // With CardsOnly, any other listed file (the CSV) must only be a regular file; its bytes
        // are neither read nor hashed, and it is not put in files.
        if (parts == KeptParts::CardsOnly && name != kMasterFileName && !IsCardFileName(name)) {
            if (!QFileInfo(dir.filePath(name)).isFile())
                r.failed << absent(name);
            continue;
        }
        const auto bytes = ReadFileBytes(dir.filePath(name), &error);
        if (!bytes)
            r.failed << absent(name);
        else if (Sha256Hex(*bytes) != hash)
            r.failed << FolderCheck{FolderCheck::Mismatch, name};
        else
            r.files.insert(name, *bytes);
    }
    // Every other entry (hidden files and subfolders included) is Unlisted and is appended after
    // the listed failures.
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (name != kSumsFileName && !names.contains(name))
            r.failed << FolderCheck{FolderCheck::Unlisted, name};
    return r;
}

// A faulty sums file wins; otherwise the first failure is returned, and a default FolderCheck
// (Whole) when there is none.
FolderCheck KeptFileChecks::Whole() const {
    if (!sums.ok())
        return sums;
    return failed.isEmpty() ? FolderCheck{} : failed.first();
}

// A file's own failure is reported first; when the sums file is bad, every name gets the sums
// fault, because nothing was compared.
std::optional<FolderCheck> KeptFileChecks::Of(const QString& name) const {
    for (const FolderCheck& c : failed)
        if (c.file == name)
            return c;
    if (!sums.ok())
        return sums;
    return std::nullopt;
}

FolderCheck CheckKeptFolder(const QString& folder, QMap<QString, QByteArray>* files,
                            KeptParts parts) {
    KeptFileChecks checks = CheckKeptFiles(folder, parts);
    const FolderCheck whole = checks.Whole();
    // The bytes are handed out only when the folder checks whole, so a partly damaged folder
    // yields no files through this call.
    if (whole.ok() && files)
        *files = std::move(checks.files);
    return whole;
}

QString FolderCheckText(const FolderCheck& c) {
    switch (c.kind) {
    case FolderCheck::Whole:
        return {};
    case FolderCheck::NoSums:
        return u"SHA256SUMS がありません。"_s;
    case FolderCheck::BadSums:
        return u"SHA256SUMS の書式が正しくありません。"_s;
    case FolderCheck::Missing:
        return c.file + u" がありません。"_s;
    case FolderCheck::Mismatch:
        return c.file + u" のチェックサムが一致しません。"_s;
    case FolderCheck::Unlisted:
        return c.file + u" は SHA256SUMS にありません。"_s;
    case FolderCheck::Unreadable:
        // Unreadable falls through to the text after the switch.
        break;
    }
    return c.file + u" を読めません。"_s;
}

QStringList CardsCsvLines(const TTCH& master, const QList<CardRecord>& cards,
                          CardExportRange range) {
    // A state of its own (the recorder's is not touched): the master's months and layout,
    // and each card put into its buffer in turn, as the file of every card does it.
    auto scratch = std::make_unique<RecorderState>(QString());
    scratch->master = master;
    SetCalendarValues(*scratch, QDate(master.year, master.month, 1));
    CardGrid grid;
    BuildCardLayout(grid, *scratch);
    QStringList lines;
    for (const CardRecord& card : cards) {
        // The grid is refilled for each card in turn, and the empty string after each block
        // separates the blocks.
        scratch->card.Put(card);
        FillCardGrid(grid, *scratch);
        lines << CsvCardBlock(grid, *scratch, range);
        lines << QString();
    }
    return lines;
}

namespace {
QString FilePath(const RecorderState& s, const QString& name) {
    return QDir(s.card.Folder()).filePath(name);
}

// The sums go last, over the others in the order of their names.
QList<FolderFile> WithSums(QList<FolderFile> files) {
    // Sorting by name makes the sums list the same for the same files; the sums file is appended
    // after the hashing, so it is last and does not list itself.
    std::sort(files.begin(), files.end(),
              [](const FolderFile& a, const FolderFile& b) { return a.name < b.name; });
    files << FolderFile{kSumsFileName, Sha256SumsFile(files)};
    return files;
}

struct ReadCards {
    QList<FolderFile> files; // TC100.dat and the cards, as on disk
    QMap<int, CardRecord> decoded;
};
// The master must read, or the whole read fails. A card missing from disk is skipped, and a card
// that cannot be read fails everything. A card that reads but does not decode stays in files as it
// is, is named in undecoded, and is absent from decoded.
std::optional<ReadCards> ReadDataFiles(const RecorderState& s, const QList<int>& employees,
                                       QString* error, QStringList* undecoded) {
    ReadCards r;
    QString why;
    const auto master = ReadFileBytes(FilePath(s, kMasterFileName), &why);
    if (!master) {
        *error = kMasterFileName + u": "_s + why;
        return std::nullopt;
    }
    r.files << FolderFile{kMasterFileName, *master};
    for (const int n : employees) {
        const QString name = CardFileName(n);
        if (!QFileInfo::exists(FilePath(s, name)))
            continue; // removed meanwhile: the shift skips it too
        const auto bytes = ReadFileBytes(FilePath(s, name), &why);
        if (!bytes) {
            *error = name + u": "_s + why;
            return std::nullopt;
        }
        r.files << FolderFile{name, *bytes};
        try {
            CardRecord card;
            DecodeCard(*bytes, card);
            r.decoded.insert(n, card);
        } catch (const ValueReadError&) {
            if (undecoded)
                *undecoded << name;
        }
    }
    return r;
}
} // namespace

std::optional<QList<FolderFile>> MonthSnapshotFiles(const RecorderState& s, const QDate& month,
                                                    QString* error, QStringList* notInCsv) {
    const QDate current(s.master.year, s.master.month, 1);
    const QDate first(month.year(), month.month(), 1);
    // Only the master's month or the one before is accepted: with a master of 2026-05, 2026-05 and
    // 2026-04 pass and 2026-03 fails.
    if (first != current && first != current.addMonths(-1)) {
        *error = MonthFolderName(month) + u": タイムカードの月ではありません。"_s;
        return std::nullopt;
    }
    QList<int> inUse;
    for (int n = kFirstEmployeeNo; n <= kLastEmployeeNo; ++n)
        if (s.master.InUse(n))
            inUse << n;
    const auto read = ReadDataFiles(s, inUse, error, notInCsv);
    if (!read)
        return std::nullopt;
    QList<CardRecord> board;
    // The CSV follows BoardOrder and holds only the cards that decoded; numbers that are not on
    // the board are left out of it, though their files stay in the snapshot.
    for (const int n : BoardOrder(s))
        if (read->decoded.contains(n))
            board << read->decoded.value(n);
    // The month chosen decides which half of each card the CSV block takes.
    const CardExportRange range =
        first == current ? CardExportRange::CurrentMonth : CardExportRange::PreviousMonth;
    QList<FolderFile> files = read->files;
    files << FolderFile{MonthFolderName(month) + u".csv"_s,
                        EncodeCardFile(CardsCsvLines(s.master, board, range))};
    return WithSums(files);
}

KeepResult KeepMonths(const QString& archiveFolder, const RecorderState& s,
                      const QList<QDate>& months, const FolderStepHook& step) {
    KeepResult result;
    const QDir archive(archiveFolder);
    for (const QDate& month : months) {
        const QString name = MonthFolderName(month);
        if (QFileInfo::exists(archive.filePath(name))) {
            // Written before a shift that was cut short, or kept from a restored backup:
            // never written twice.
            const FolderCheck c = CheckKeptFolder(archive.filePath(name));
            if (c.ok()) {
                result.notes << u"過去のタイムカード %1 は保管済みです。"_s.arg(name);
                continue;
            }
            // One that is no longer whole does not keep the month: it is set aside (never
            // removed, and no longer read as the month), and the month is kept anew from the
            // cards, which still hold it.
            QString aside = name + u".破損"_s;
            // The first free name is used: "2026-04.破損", then "2026-04.破損-2", "-3" and so on.
            for (int i = 2; QFileInfo::exists(archive.filePath(aside)); ++i)
                aside = name + u".破損-"_s + QString::number(i);
            QString error;
            // A failed rename or folder sync stops all the remaining months with ok false; months
            // already written stay written.
            if (!RenameFile(archive.filePath(name), archive.filePath(aside)))
                error = QDir::toNativeSeparators(archive.filePath(name)) +
                        u" の名前を変更できません。"_s;
            else
                SyncFolder(archiveFolder, &error);
            if (!error.isEmpty()) {
                result.ok = false;
                result.error = u"過去のタイムカード %1 を保管できません："_s.arg(name) + error;
                return result;
            }
            result.notes << u"過去のタイムカード %1 は壊れていたため %2 に移し、タイムカードから保管し直します："_s
                                    .arg(name, aside) +
                                FolderCheckText(c);
        }
        QString error;
        QStringList notInCsv;
        // notInCsv collects the cards that are in the snapshot but not in its CSV; each one
        // becomes a note once the folder is saved.
        const auto files = MonthSnapshotFiles(s, month, &error, &notInCsv);
        if (files) {
            // The save error is turned into user text; any error ends the whole run at this month.
            if (const SaveResult r = SaveFolderWhole(archiveFolder, name, *files, step); !r)
                error = SystemErrorText(r);
        }
        if (!error.isEmpty()) {
            result.ok = false;
            result.error = u"過去のタイムカード %1 を保管できません："_s.arg(name) + error;
            return result;
        }
        for (const QString& card : std::as_const(notInCsv))
            result.notes << u"%1 を読めないため、過去のタイムカード %2 のCSVから外しました（カードのファイルは保管しました）。"_s
                                .arg(card, name);
    }
    return result;
}

QString KeepLeavingMonths(const QString& archiveFolder, const RecorderState& s,
                          const MonthShift& shift, QStringList* notes,
                          const FolderStepHook& step) {
    // An empty string means every leaving month is kept.
    const KeepResult r = KeepMonths(archiveFolder, s, shift.leaving, step);
    if (notes)
        *notes << r.notes;
    return r.ok ? QString() : r.error;
}

QString DeletedFolderName(int employeeNo, const QString& displayName, const QDate& date) {
    QString name = displayName;
    // Control characters and the characters a file name cannot hold become "_": 105, "a:b" and
    // 2026-05-20 give "105_a_b_2026-05-20".
    for (QChar& c : name)
        if (c.unicode() < 0x20 || c == u'/' || c == u'\\' || c == u':' || c == u'*' ||
            c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|')
            c = u'_';
    // Never a hidden name, and the names of the folder's own files stay apart.
    if (name.startsWith(u'.'))
        name[0] = u'_';
    return QString::number(employeeNo) + u'_' + name + u'_' + date.toString(u"yyyy-MM-dd"_s);
}

DeletedFolderParts ReadDeletedFolderName(const QString& name) {
    // The day is read from any name that ends in it, the number only from one that starts so.
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        u"(?:(\\d+)_)?.*_(\\d{4}-\\d{2}-\\d{2})(-\\d+)?"_s));
    const QRegularExpressionMatch m = form.match(name);
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toInt(), QDate::fromString(m.captured(2), u"yyyy-MM-dd"_s)};
}

KeepResult KeepDeletedCard(const QString& archiveFolder, const RecorderState& s, int employeeNo,
                           const QDate& date, QString* folder, const FolderStepHook& step) {
    KeepResult result;
    QString error;
    QStringList undecoded;
    // When the read itself fails, error is already set, so read is dereferenced only after it
    // succeeded and the card decoded.
    const auto read = ReadDataFiles(s, {employeeNo}, &error, &undecoded);
    if (read && !read->decoded.contains(employeeNo))
        error = CardFileName(employeeNo) + u" を読めません。"_s;
    if (!error.isEmpty()) {
        result.ok = false;
        result.error = error;
        return result;
    }
    const CardRecord& card = read->decoded.value(employeeNo);
    const QDir deleted(QDir(archiveFolder).filePath(kDeletedFolderName));
    const QString base = DeletedFolderName(employeeNo, card.header.displayName, date);
    QString name = base;
    // Same-name folders get "-2", "-3" and so on, which ReadDeletedFolderName skips over when it
    // reads the date.
    for (int i = 2; QFileInfo::exists(deleted.filePath(name)); ++i)
        name = base + u'-' + QString::number(i);
    // One card's block of both months, as the card window exports it (without the empty
    // line that separates the blocks of a file of every card).
    QStringList lines = CardsCsvLines(s.master, {card}, CardExportRange::BothMonths);
    lines.removeLast();
    QList<FolderFile> files = read->files;
    files << FolderFile{name + u".csv"_s, EncodeCardFile(lines)};
    if (const SaveResult r = SaveFolderWhole(deleted.path(), name, WithSums(files), step); !r) {
        result.ok = false;
        result.error = SystemErrorText(r);
        return result;
    }
    // folder is set only after a successful save.
    if (folder)
        *folder = deleted.filePath(name);
    return result;
}

qint64 ArchiveSize(const QString& archiveFolder) {
    qint64 total = 0;
    // Sizes of files at every depth, hidden files included; directories themselves add nothing.
    QDirIterator it(archiveFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}
