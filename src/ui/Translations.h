// Qt's own texts in Japanese: the buttons and labels of the standard dialogs (open, save,
// folder, font, print, page set-up) and of the context menus of edits, from Debian's
// qt6-translations-l10n, and the texts of those dialogs that Qt's catalogue lacks from a small
// catalogue built into the programs.
#pragma once

#include <QString>

class QCoreApplication;

// Loads qtbase_ja from Qt's translations folder, then the programs' own catalogue, and
// installs them in the application (which owns them). Returns false when qtbase_ja is
// missing: the dialogs then stay in English but for the few texts of the own catalogue.
bool LoadQtTranslations(QCoreApplication& app);
// The resource path of the built-in catalogue.
QString QtDialogsCatalogue();
