// Optional modules: the costly libraries that only rare commands need (the sound backend with
// Qt Multimedia and PulseAudio, ...) live in small shared modules beside the program and are
// loaded the first time a command needs them, so that a start does not pay for loading them.
//
// Adding a module:
//  1. In the floor that uses it, an interface: a class of pure virtual functions with
//     Q_DECLARE_INTERFACE(Name, "pontrec.Name/1") after it (see ui/Sound.h, SoundModule).
//  2. In a source file of its own, a QObject class that implements it, with
//     Q_PLUGIN_METADATA(IID "pontrec.Name/1") and Q_INTERFACES(Name) (see ui/SoundModule.cpp).
//     Only this file includes the costly library's headers.
//  3. In that floor's CMakeLists.txt: pontrec_module(name SOURCES ... LIBS ...), which builds
//     pontrec_name.so beside the programs and installs it where ProgramFolders() looks.
//  4. Where the command runs: modules.Load<Name>(u"name"_s) the first time it is needed. It
//     returns nullptr (and ErrorText() says why) when the module is missing or does not load;
//     the command then tells the user, or stays silent where the program is silent anyway.
// The ModuleLoader is made once by main() and handed in like the other services; tests make
// their own over the build folder.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class ModuleLoader {
public:
    // Looks for modules in these folders, in this order.
    explicit ModuleLoader(QStringList folders);

    // The folders of an installed or built program: its own folder (the build puts the
    // modules beside the programs), then the installed module folder relative to it
    // (<bindir>/../<libdir>/pontrec).
    static QStringList ProgramFolders();
    // The file name of a module: "pontrec_" + name + ".so".
    static QString FileName(const QString& name);

    // The module's object, loaded at the first call and kept until the program ends;
    // nullptr when no folder holds a module of that name that loads and offers Interface.
    template <class Interface> Interface* Load(const QString& name) {
        QObject* o = Instance(name, qobject_interface_iid<Interface*>());
        return o ? qobject_cast<Interface*>(o) : nullptr;
    }
    // The module's object when it offers the interface of that id.
    QObject* Instance(const QString& name, const char* interfaceId);
    // Why the last Load returned nullptr.
    QString ErrorText() const { return error_; }
    QStringList Folders() const { return folders_; }

private:
    QStringList folders_;
    QHash<QString, QObject*> loaded_;
    QString error_;
};
