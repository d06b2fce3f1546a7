// Qt's own texts in Japanese: the buttons and labels of the standard dialogs (open, save,
// folder, font) and of the context menus of edits, from Debian's qt6-translations-l10n.
#pragma once

class QCoreApplication;

// Loads qtbase_ja from Qt's translations folder and installs it in the application (which
// owns it). Returns false when the file is missing: the dialogs then stay in English.
bool LoadQtTranslations(QCoreApplication& app);
