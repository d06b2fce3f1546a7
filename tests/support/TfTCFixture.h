// A recorder over a temporary installation, with every outside seam faked.
#pragma once

#include "store/CardFile.h"
#include "store/MasterFile.h"
#include "support/Fakes.h"
#include "timeclock/UYMSG.h"
#include "recorder/UeTC.h"
#include "base/Clock.h"
#include "base/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

class ScriptedDialog : public PunchDialogService {
public:
    QList<bool> answers;
    QList<PunchMessage> asked, told;
    bool Ask(const PunchMessage& m) override {
        asked << m;
        return !answers.isEmpty() && answers.takeFirst();
    }
    void Tell(const PunchMessage& m) override { told << m; }
};

// One installation in a temporary folder, and the seams a window needs.
struct Fixture {
    QTemporaryDir tmp;
    ManualClock clock{QDateTime(QDate(2026, 12, 16), QTime(9, 0))};
    MemorySettingsStore settings;
    FakeMessages messages;
    FakeHelp help;
    FakeKeyboard keyboard;
    ScriptedDialog dialog;
    // The dialogs, the program start, the sound and the shell; a test that looks at them hands
    // in its own.
    FakeFileDialogs fileDialogs;
    FakeFontDialog fontDialog;
    FakeLauncher launcher;
    FakeSound sound;
    FakeShell shell;
    // The optional modules of this build (the backup commands load theirs at first use).
    ModuleLoader modules{{QStringLiteral(PONTREC_MODULE_BUILD_DIR)}};
    RecorderContext ctx;

    Fixture() {
        ctx.clock = &clock;
        ctx.settings = &settings;
        ctx.messages = &messages;
        ctx.help = &help;
        ctx.keyboard = &keyboard;
        ctx.files = &fileDialogs;
        ctx.fonts = &fontDialog;
        ctx.launcher = &launcher;
        ctx.sound = &sound;
        ctx.shell = &shell;
        ctx.modules = &modules;
        ctx.folders = Folders::From(tmp.filePath(u"docs"_s), tmp.filePath(u"local"_s));
        ctx.version = u"1.2.3"_s;
    }
    std::unique_ptr<TfTC> Start(bool expectOk = true) {
        auto w = std::make_unique<TfTC>(ctx);
        w->SetPunchDialog(&dialog);
        const bool ok = w->Start();
        if (ok != expectOk)
            qWarning("Start() returned %d", int(ok));
        if (ok) {
            w->show();
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w.get()))
                qWarning("window not active");
        }
        return w;
    }
    QString Data(const QString& name) const { return ctx.folders.data + u'/' + name; }
    // An installation of December 2026 with employees on the board.
    void Register(const QList<CardRecord>& cards, bool doubleClick = false) {
        QDir().mkpath(ctx.folders.data);
        TTCH m;
        m.year = 2026;
        m.month = 12;
        m.doubleClickInput = doubleClick;
        m.groupNames[0] = u"営業"_s;
        CardBuffer b(ctx.folders.data);
        for (const CardRecord& c : cards) {
            m.SetInUse(c.header.employeeNo, true);
            b.Put(c);
            QVERIFY(b.SaveCard().ok);
        }
        QVERIFY(SaveMaster(ctx.folders.data, m).ok);
    }
    QByteArray Bytes(const QString& name) const {
        QFile f(Data(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

inline CardRecord Employee(int n, int key, int column, int row, const QString& name) {
    CardRecord c;
    c.header.employeeNo = quint8(n);
    c.header.keyCode = quint16(key);
    c.header.column = column;
    c.header.row = row;
    c.header.displayName = name;
    return c;
}
