// What the recorder's writers leave behind when the program is killed in the middle of a
// write or a restore, cleared at start-up from the folders that are the program's own. Only
// the exact names those writers make are touched.
#pragma once

#include <QString>
#include <QStringList>

struct Folders;

// The data folder (master file, cards, log, TCJ00.csv), the share folder (holidays, word
// lists), the folder of the copies taken before a restore, and the template's folder.
QStringList RemoveDataLeftovers(const Folders& folders);
// The folder of the board's HTML page and the save-all folder, both chosen in the options:
// the page's own temporary and those of the dated save-all files.
QStringList RemoveOutputLeftovers(const QString& htmlPage, const QString& saveAllFolder);
