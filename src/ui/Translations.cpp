#include "ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

QString QtDialogsCatalogue() { return u":/translations/qtdialogs_ja.qm"_s; }

bool LoadQtTranslations(QCoreApplication& app) {
    // One file for the texts the programs show (qtbase), not the qt_ja bundle of every Qt
    // module: start-up reads only what it needs.
    auto* translator = new QTranslator(&app);
    const bool qt =
        translator->load(u"qtbase_ja"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (qt)
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    // Then what that catalogue lacks, from the program itself.
    auto* own = new QTranslator(&app);
    if (own->load(QtDialogsCatalogue()))
        QCoreApplication::installTranslator(own);
    else
        delete own;
    return qt;
}
