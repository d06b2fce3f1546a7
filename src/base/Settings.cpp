/*
 * Typed reads over a virtual value lookup, and the QSettings store that joins section and name
 * into a "section/name" key, which QSettings treats as a group and a key.
 */
#include "base/Settings.h"

#include <QSettings>

using namespace Qt::StringLiterals;

int SettingsStore::ReadInt(const QString& section, const QString& name, int def) const {
    const QVariant v = Value(section, name);
    if (!v.isValid())
        return def;
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok ? i : def;
}

bool SettingsStore::ReadBool(const QString& section, const QString& name, bool def) const {
    const QVariant v = Value(section, name);
    if (!v.isValid())
        return def;
    // Accepts "true", "1", "false" and "0" in any case, with surrounding blanks; "yes" or "2"
    // falls back to def.
    const QString s = v.toString().trimmed().toLower();
    if (s == u"true"_s || s == u"1"_s)
        return true;
    if (s == u"false"_s || s == u"0"_s)
        return false;
    return def;
}

QString SettingsStore::ReadString(const QString& section, const QString& name,
                                  const QString& def) const {
    const QVariant v = Value(section, name);
    // Any stored value is converted with toString, so a stored number comes back as its digits.
    return v.isValid() ? v.toString() : def;
}

struct QtSettingsStore::Impl {
    QSettings settings{u"Pontrec-Rodo"_s, u"Pontrec"_s};
};

QtSettingsStore::QtSettingsStore() : impl_(new Impl) {}
QtSettingsStore::~QtSettingsStore() {
    // Writes pending changes to the settings file before the QSettings object is destroyed.
    impl_->settings.sync();
    delete impl_;
}

QVariant QtSettingsStore::Value(const QString& section, const QString& name) const {
    return impl_->settings.value(section + u'/' + name);
}

void QtSettingsStore::SetValue(const QString& section, const QString& name,
                               const QVariant& value) {
    impl_->settings.setValue(section + u'/' + name, value);
}

void QtSettingsStore::Sync() { impl_->settings.sync(); }
