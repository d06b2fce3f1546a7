// The file and folder choosers: open, save and folder dialogs, each returning the chosen
// path or the empty text when the user cancels. Windows are handed one; tests a scripted fake.
#pragma once

#include <QString>

class QWidget;

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // filter in Qt's form, e.g. "サウンド (*.wav)"; start: a folder, or a folder and file name.
    virtual QString OpenFileName(QWidget* parent, const QString& caption, const QString& start,
                                 const QString& filter) = 0;
    virtual QString SaveFileName(QWidget* parent, const QString& caption, const QString& start,
                                 const QString& filter) = 0;
    // A folder chooser that can make new folders; start: the folder shown first.
    virtual QString FolderName(QWidget* parent, const QString& caption, const QString& start) = 0;
};

// The platform's dialogs through QFileDialog.
class QtFileDialogService : public FileDialogService {
public:
    QString OpenFileName(QWidget* parent, const QString& caption, const QString& start,
                         const QString& filter) override;
    QString SaveFileName(QWidget* parent, const QString& caption, const QString& start,
                         const QString& filter) override;
    QString FolderName(QWidget* parent, const QString& caption, const QString& start) override;
};
