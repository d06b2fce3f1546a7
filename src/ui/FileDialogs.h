// The file and folder choosers every window asks through, so that tests can script the
// answer. Each returns the chosen path, or an empty string when the user cancels.
#pragma once

#include <QString>

class QWidget;

// What a save dialog is opened with.
struct SaveFileRequest {
    QString title;
    QString folder; // where the dialog starts
    QString name;   // the proposed file name
    QString filter; // "label|pattern|label|pattern…", e.g. "ＣＳＶファイル(*.csv)|*.csv"
    int filterIndex = 1;   // the filter selected at first, counted from 1
    QString defaultSuffix; // added to a name typed without one, e.g. "csv"
};

// What a save dialog gave: the path (empty when cancelled) and the filter selected when the
// user accepted, counted from 1 as in SaveFileRequest.
struct SaveFileChoice {
    QString path;
    int filterIndex = 1;
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // Asks before an existing file is overwritten; the folder must exist.
    virtual QString SaveFileName(QWidget* parent, const SaveFileRequest& request) = 0;
    // As SaveFileName, with the filter the user left selected: for files written in more
    // than one form. A service that cannot tell reports the filter it was opened with.
    virtual SaveFileChoice SaveFileChosen(QWidget* parent, const SaveFileRequest& request) {
        return {SaveFileName(parent, request), request.filterIndex};
    }
    virtual QString OpenFileName(QWidget* parent, const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString FolderName(QWidget* parent, const QString& title, const QString& folder) = 0;
};

// The platform's dialogs through QFileDialog.
class QtFileDialogService : public FileDialogService {
public:
    QString SaveFileName(QWidget* parent, const SaveFileRequest& request) override;
    SaveFileChoice SaveFileChosen(QWidget* parent, const SaveFileRequest& request) override;
    QString OpenFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& filter) override;
    QString FolderName(QWidget* parent, const QString& title, const QString& folder) override;
};

// "label|pattern|…" as the name filters of QFileDialog: the pattern in parentheses after the
// label, unless the label already ends with it.
QStringList QtNameFilters(const QString& filter);
