// Section "Set" of the settings store: the options kept outside the master record. Its keys
// are read and written here only; the options own the values and edit them, the HTML output
// reads its part of them.
#pragma once

#include <QString>

class SettingsStore;

inline const QString kSetSection = QStringLiteral("Set");

// The board's HTML output.
struct HtmlSettings {
    bool output = false;         // "Ho": HTML output at all
    bool button = false;         // "Hb": the main window's button "HTML（F6）"
    bool automatic = false;      // "Hau": a new page after every change of the board
    bool convertEncoding = true; // "Hec": the template's charset, else always code page 932
    QString outputPath;          // "Hna": the page's file

    bool ShowButton() const { return output && button; }
    bool AutoOutput() const { return output && automatic; }
    bool operator==(const HtmlSettings&) const = default;

    // The values of a store that has none: the page's file in `documents`.
    static HtmlSettings Defaults(const QString& documents);
    // Missing values take their defaults, and so does a damaged file setting.
    static HtmlSettings Read(const SettingsStore& store, const QString& documents);
    void Write(SettingsStore& store) const;
};

// The twelve values of the section.
struct SetValues {
    bool numLockAtStart = false; // "NLS"
    bool sound = false;          // "Oto"
    QString clockInSound;        // "OFd"
    QString clockOutSound;       // "OFt"
    bool saveAll = false;        // "ATsv"
    bool textExtension = true;   // "ATI": the card save dialog offers ".txt", else ".csv"
    QString saveAllFolder;       // "ATd"
    HtmlSettings html;           // "Ho", "Hb", "Hau", "Hec", "Hna"

    // The values of a store that has none: the folders start in the documents folder.
    static SetValues Defaults(const QString& documents);
    static SetValues Read(const SettingsStore& store, const QString& documents);
    void Write(SettingsStore& store) const;
    bool operator==(const SetValues&) const = default;
};
