// The per-user settings store: sections of integer, boolean and text values.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QVariant Value(const QString& section, const QString& name) const = 0;
    virtual void SetValue(const QString& section, const QString& name, const QVariant& value) = 0;
    virtual void Sync() {}

    // Typed reads that fall back to the default when the value is missing or damaged.
    int ReadInt(const QString& section, const QString& name, int def) const;
    bool ReadBool(const QString& section, const QString& name, bool def) const;
    QString ReadString(const QString& section, const QString& name, const QString& def) const;
};

// The real store on QSettings, under "Pontrec-Rodo/Pontrec".
class QtSettingsStore : public SettingsStore {
public:
    QtSettingsStore();
    ~QtSettingsStore() override;
    QVariant Value(const QString& section, const QString& name) const override;
    void SetValue(const QString& section, const QString& name, const QVariant& value) override;
    void Sync() override;

private:
    struct Impl;
    Impl* impl_;
};

// An in-memory store, for tests and for running without a settings file.
class MemorySettingsStore : public SettingsStore {
public:
    QVariant Value(const QString& section, const QString& name) const override {
        return values_.value(section + u'/' + name);
    }
    void SetValue(const QString& section, const QString& name, const QVariant& value) override {
        values_.insert(section + u'/' + name, value);
    }
    const QHash<QString, QVariant>& Values() const { return values_; }

private:
    QHash<QString, QVariant> values_;
};
