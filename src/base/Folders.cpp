#include "base/Folders.h"

#include <QStandardPaths>

using namespace Qt::StringLiterals;

Folders Folders::From(const QString& documents, const QString& localAppData) {
    Folders f;
    f.documents = documents;
    f.product = documents + u"/Pontrec"_s;
    f.data = localAppData + u"/Pontrec Rodo/Pontrec/DAT"_s;
    f.share = localAppData + u"/Pontrec Rodo/Pontrec/Share"_s;
    return f;
}

Folders Folders::OfCurrentUser() {
    return From(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}
