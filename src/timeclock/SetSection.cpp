/*
 * Maps the "Set" section of the settings store onto two plain structs: Defaults builds the values
 * of an empty store, Read asks the store for each key with that default as its fallback, and Write
 * puts every field back under the same key. SetValues reads and writes its nested HtmlSettings
 * through HtmlSettings' own Read and Write, so the five HTML keys are handled in one place. Read
 * and Write must use identical key names, or a written value is never found again.
 */
#include "timeclock/SetSection.h"

#include "base/Folders.h"
#include "base/Settings.h"

#include <QDir>

using namespace Qt::StringLiterals;

// Only the page's path depends on the folder; every other field keeps its in-class initialiser.
// For example, documents "/home/u/Documents" gives "/home/u/Documents/Henkango.html".
HtmlSettings HtmlSettings::Defaults(const QString& documents) {
    HtmlSettings h;
    h.outputPath = QDir(documents).filePath(u"Henkango.html"_s);
    return h;
}

// Each read gets the matching default as its fallback, so a key the store lacks yields the same
// value Defaults would.
HtmlSettings HtmlSettings::Read(const SettingsStore& store, const QString& documents) {
    const HtmlSettings d = Defaults(documents);
    const QString& s = kSetSection;
    HtmlSettings h;
    h.output = store.ReadBool(s, u"Ho"_s, d.output);
    h.button = store.ReadBool(s, u"Hb"_s, d.button);
    h.automatic = store.ReadBool(s, u"Hau"_s, d.automatic);
    h.convertEncoding = store.ReadBool(s, u"Hec"_s, d.convertEncoding);
    // A damaged stored path is replaced by the default page path in documents, through
    // UsableFileSetting.
    h.outputPath = UsableFileSetting(store.ReadString(s, u"Hna"_s, d.outputPath), d.outputPath);
    return h;
}

// All five keys are written each time, including values equal to their defaults.
void HtmlSettings::Write(SettingsStore& store) const {
    const QString& s = kSetSection;
    store.SetValue(s, u"Ho"_s, output);
    store.SetValue(s, u"Hb"_s, button);
    store.SetValue(s, u"Hau"_s, automatic);
    store.SetValue(s, u"Hec"_s, convertEncoding);
    store.SetValue(s, u"Hna"_s, outputPath);
}

SetValues SetValues::Defaults(const QString& documents) {
    SetValues v;
    v.saveAllFolder = documents;
    v.html = HtmlSettings::Defaults(documents);
    return v;
}

SetValues SetValues::Read(const SettingsStore& store, const QString& documents) {
    const SetValues d = Defaults(documents);
    const QString& s = kSetSection;
    SetValues v;
    v.numLockAtStart = store.ReadBool(s, u"NLS"_s, d.numLockAtStart);
    v.sound = store.ReadBool(s, u"Oto"_s, d.sound);
    v.clockInSound = store.ReadString(s, u"OFd"_s, d.clockInSound);
    v.clockOutSound = store.ReadString(s, u"OFt"_s, d.clockOutSound);
    v.saveAll = store.ReadBool(s, u"ATsv"_s, d.saveAll);
    v.textExtension = store.ReadBool(s, u"ATI"_s, d.textExtension);
    // A damaged value starts with the default instead of a folder no one can find.
    v.saveAllFolder = UsableFolderSetting(store.ReadString(s, u"ATd"_s, d.saveAllFolder),
                                          d.saveAllFolder);
    // The HTML part is read by HtmlSettings::Read with the same documents folder, so d.html is not
    // consulted here; both come from the same Defaults.
    v.html = HtmlSettings::Read(store, documents);
    return v;
}

// Writes the seven keys of its own fields, then hands the five HTML keys to html.Write, giving the
// section's twelve keys.
void SetValues::Write(SettingsStore& store) const {
    const QString& s = kSetSection;
    store.SetValue(s, u"NLS"_s, numLockAtStart);
    store.SetValue(s, u"Oto"_s, sound);
    store.SetValue(s, u"OFd"_s, clockInSound);
    store.SetValue(s, u"OFt"_s, clockOutSound);
    store.SetValue(s, u"ATsv"_s, saveAll);
    store.SetValue(s, u"ATI"_s, textExtension);
    store.SetValue(s, u"ATd"_s, saveAllFolder);
    html.Write(store);
}
