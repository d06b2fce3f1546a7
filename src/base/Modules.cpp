/*
 * Finds, loads and caches plugin objects by module name. The folders are searched in order, and
 * the first file that yields an instance is kept for the program's life. Each request checks that
 * object against the interface id asked for and leaves a readable reason in error_ on any failure.
 */
#include "base/Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

using namespace Qt::StringLiterals;

ModuleLoader::ModuleLoader(QStringList folders) : folders_(std::move(folders)) {}

QStringList ModuleLoader::ProgramFolders() {
    const QString bin = QCoreApplication::applicationDirPath();
    return {bin, QDir::cleanPath(bin + u"/"_s + QStringLiteral(PONTREC_MODULE_SUBDIR))};
}

QString ModuleLoader::FileName(const QString& name) { return u"pontrec_"_s + name + u".so"_s; }

QObject* ModuleLoader::Instance(const QString& name, const char* interfaceId) {
    QObject* o = loaded_.value(name);
    if (!o) {
        QStringList tried;
        for (const QString& folder : folders_) {
            const QString path = QDir(folder).filePath(FileName(name));
            if (!QFileInfo(path).isFile())
                continue;
            // The loader lets go of the library when it is destroyed, but never unloads it:
            // the module's objects live until the program ends.
            QPluginLoader loader(path);
            o = loader.instance();
            if (o)
                break;
            tried << loader.errorString();
        }
        // A failure is not cached, so the next call searches the folders again.
        if (!o) {
            error_ = tried.isEmpty()
                         ? FileName(name) + u": not found in "_s + folders_.join(u", "_s)
                         : tried.join(u"\n"_s);
            return nullptr;
        }
        loaded_.insert(name, o);
    }
    // Cached objects are checked too, so a name loaded for one interface fails for another without
    // a reload.
    if (!o->qt_metacast(interfaceId)) {
        error_ = FileName(name) + u": does not offer "_s + QString::fromLatin1(interfaceId);
        return nullptr;
    }
    error_.clear();
    return o;
}
