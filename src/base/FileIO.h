// Whole-file writes and reads. Every data file is written through a temporary file that
// replaces the old one only when it is complete, so a crash or a full disk never leaves a
// half-written file behind: the previous version stays.
#pragma once

#include <QByteArray>
#include <QString>
#include <QList>
#include <QStringList>
#include <functional>

class QRegularExpression;
#include <optional>
#include <utility>

struct SaveResult {
    SaveResult() = default;
    SaveResult(bool ok, QString error, QString system = {})
        : ok(ok), error(std::move(error)), system(std::move(system)) {}
    bool ok = true;
    QString error;  // the file's name, ": " and the system's text when ok is false
    QString system; // the system's text alone, where the writer knows it
    explicit operator bool() const { return ok; }
};

// The operating system's own words from a failed save, without the file name before them:
// the one text every message about a failed save shows.
QString SystemErrorText(const SaveResult& result);

// The durable writer, one step at a time, as the disk sees it. A step that changes a folder
// (a rename, a folder made, a file or folder removed) reaches the disk with the next sync of
// that folder; the bytes of a file with the next sync of that file. What no later sync covers
// is what a power cut may take back, each step on its own.
struct FileOp {
    enum class Kind {
        Write,      // path: a new file, bytes its whole content
        SyncFile,   // path: a file forced to the disk
        Rename,     // path renamed to to (a file or a folder, replacing a file there)
        SyncFolder, // path: a folder's entries forced to the disk
        MakeFolder, // path: a new folder
        Remove,     // path: a file, or a folder with all it holds
    };
    Kind kind = Kind::Write;
    QString path; // absolute
    QString to;   // Rename: the new name, absolute
    QByteArray bytes;
};
class FileOpRecorder {
public:
    virtual ~FileOpRecorder() = default;
    virtual void Record(const FileOp& op) = 0;
};
// For the life of this object every step of the writer below is told to the recorder, so
// that a test can replay a workload into the states a power cut may leave. The writer's one
// process-wide setting: nothing sets it but a test, and without one the writer only writes.
class RecordFileOps {
public:
    explicit RecordFileOps(FileOpRecorder& recorder);
    ~RecordFileOps();
    RecordFileOps(const RecordFileOps&) = delete;
    RecordFileOps& operator=(const RecordFileOps&) = delete;

private:
    FileOpRecorder* previous_;
};

// The system's words for an error number, as every message about a failed write shows them:
// the toolkit's (translated) texts, and one of ours where the system's would stay English
// and the user could not tell why (a disk mounted read-only).
QString SystemErrorText(int errorNumber);

// Writes bytes as the whole new content of path: a temporary "<name>.XXXXXX" beside it,
// written and synced, renamed into place, and the folder synced. So the old content stays
// until the new one is whole on the disk, and once this returns a power cut cannot bring the
// old content back. A link is followed: the file it leads to is replaced, keeping its rights.
SaveResult SaveFileBytes(const QString& path, const QByteArray& bytes);

// The folder steps of a write of several files, for the writers that rename or remove what
// they wrote staged (a month shift, a restore). They do not sync: the caller syncs the folder
// (SyncFolder) where the order of its steps must hold through a power cut. False, and the
// paths and the system's text in *error, when the step fails.
bool RenameFile(const QString& from, const QString& to, QString* error = nullptr);
bool RemoveFile(const QString& path, QString* error = nullptr);
// A folder with everything in it; true when it is gone (or was never there).
bool RemoveFolderTree(const QString& path, QString* error = nullptr);
// Makes a folder and any missing folder above it, each synced into the folder that holds it
// (a new folder is worth nothing until its parent knows it).
bool MakeFolders(const QString& path, QString* error = nullptr);

// Forces a folder's own entries to the disk: the files and folders made, renamed or removed
// in it. A rename reaches the disk only with its folder, so a power cut after this cannot
// bring back what the folder held before. False, and the system's text in *error, when it
// fails.
bool SyncFolder(const QString& path, QString* error = nullptr);

// A folder of files written whole, for records that are written once and never changed: the
// files go into "<parent>/.<name>.writing" first, each on the disk, the folder synced, then it
// is renamed to "<parent>/<name>" and the parent synced. A kill at any point leaves either no
// folder of that name or the whole one; a temporary folder left behind is removed by the next
// write of the same name. An existing folder of that name is never replaced: the write fails.
struct FolderFile {
    QString name; // a plain file name, no folder
    QByteArray bytes;
};
// Called after each step that changes the disk, with the step's name ("folder", "file <name>",
// "synced", "renamed"); false makes the write fail there, as a failing disk would. Tests also
// stop the write there by throwing, as a kill would.
using FolderStepHook = std::function<bool(const QString& step)>;
SaveResult SaveFolderWhole(const QString& parent, const QString& name,
                           const QList<FolderFile>& files, const FolderStepHook& step = {});
// The temporary folder SaveFolderWhole writes name into.
QString WritingFolderName(const QString& name);

// For a file the program makes again from its state at every change and that others read
// while it runs (the board's web page): the new content replaces the old one whole, so a
// reader sees the old file or the new one and never part of either, but it is left to the
// system's cache instead of being forced to the disk first. A power cut may cost the
// latest version; the next change writes it again. The file keeps its access rights; a new
// one is readable by everyone, as a page served to other machines must be.
SaveResult ReplaceFileBytes(const QString& path, const QByteArray& bytes);

// Removes what a writer of the program leaves when it is killed just before its rename: the
// full-size temporary "<name>.XXXXXX" of SaveFileBytes (QSaveFile), for the names that saved
// matches whole, and ".<name>.XXXXXX" of ReplaceFileBytes, for those that replaced matches
// whole. Only plain files of the folder itself; anything else stays. Returns the names
// removed.
QStringList RemoveWriterLeftovers(const QString& folder, const QRegularExpression& saved,
                                  const QRegularExpression& replaced);

// The largest file the program reads whole unless told otherwise: the largest file a backup
// may hold. Every data, text and template file of an installation is far smaller.
inline constexpr qint64 kReadFileMaxBytes = 16 * 1024 * 1024;

// Reads a whole file; nullopt (and the system's text in *error) when it cannot be read. A
// file of more than maxBytes is refused, with tooLarge (or a text of ours naming the limit) as
// its reason: unread when its size says so, else once it has brought one byte more than the
// limit (a pipe, a device, a file that grows). What it allocates follows what the file holds,
// never the limit.
std::optional<QByteArray> ReadFileBytes(const QString& path, QString* error = nullptr,
                                        qint64 maxBytes = kReadFileMaxBytes,
                                        const QString& tooLarge = {});

// Text files: code page 932 without byte-order mark, CR LF after every line.
QByteArray EncodeTextLines(const QStringList& lines);
SaveResult SaveTextFile(const QString& path, const QStringList& lines);
// Reads a text file through its byte-order mark, else as code page 932, and splits it into
// lines at CR LF, LF or CR. A final line break does not start another line.
std::optional<QStringList> ReadTextFile(const QString& path, QString* error = nullptr);
QStringList SplitLines(const QString& text);
