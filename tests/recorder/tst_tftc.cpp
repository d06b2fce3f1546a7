#include "admin/Password.h"
#include "admin/AdminCommands.h"
#include "admin/UAboutDlg.h"
#include "admin/UEntryDlg.h"
#include "admin/USettei.h"
#include "admin/UfCell.h"
#include "cards/ULogs.h"
#include "htmlout/UHtmlPages.h"
#include "calendar/CalendarCommands.h"
#include "calendar/CalenderGrid.h"
#include "calendar/UCalender.h"
#include "admin/UPassWord.h"
#include "cards/CardCommands.h"
#include "cards/CardGridView.h"
#include "cards/CorrectionLog.h"
#include "cards/UFdata.h"
#include "cards/UfTCR.h"
#include "store/MasterFile.h"
#include "support/Fakes.h"
#include "timeclock/BoardGrid.h"
#include "recorder/SystemServices.h"
#include "recorder/UeTC.h"
#include "timeclock/UYMSG.h"
#include "ui/Fonts.h"
#include "ui/IdleClose.h"
#include "ui/TimeChangeNotifier.h"
#include "base/DateTimeValue.h"
#include "base/Clock.h"
#include "base/Settings.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QElapsedTimer>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRawFont>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <sys/inotify.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

#include "support/TfTCFixture.h"

namespace {
bool Enabled(TfTC& w, const char16_t* name) {
    return w.Action(QString::fromUtf16(name))->isEnabled();
}

// The costly libraries of this process that a start must not load, from its memory map.
QStringList CostlyLibrariesLoaded() {
    QFile maps(u"/proc/self/maps"_s);
    if (!maps.open(QIODevice::ReadOnly))
        return {u"(no /proc/self/maps)"_s};
    const QByteArray text = maps.readAll();
    QStringList found;
    for (const char* lib : {"libQt6Multimedia.so", "libpulse.so", "libQt6Network.so",
                            "libgssapi_krb5.so", "libzip.so", "libcrypto.so", "pontrec_sound.so",
                            "pontrec_backup.so"})
        if (text.contains(lib))
            found << QString::fromLatin1(lib);
    return found;
}

// A short, silent PCM WAV file: 8 kHz, mono, 8 bits, 100 samples.
QByteArray SilentWav() {
    auto le32 = [](quint32 v) {
        const char b[] = {char(v & 0xff), char(v >> 8 & 0xff), char(v >> 16 & 0xff),
                          char(v >> 24 & 0xff)};
        return QByteArray(b, 4);
    };
    auto le16 = [](quint16 v) {
        const char b[] = {char(v & 0xff), char(v >> 8)};
        return QByteArray(b, 2);
    };
    const QByteArray samples(100, char(0x80));
    return "RIFF" + le32(36 + quint32(samples.size())) + "WAVEfmt " + le32(16) + le16(1) +
           le16(1) + le32(8000) + le32(8000) + le16(1) + le16(8) + "data" +
           le32(quint32(samples.size())) + samples;
}
} // namespace

// Records every window shown, by its class name.
class WindowShowRecorder : public QObject {
public:
    QStringList windows;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            windows << QString::fromLatin1(o->metaObject()->className());
        return false;
    }
};

class TestTfTC : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        RegisterFontSubstitutes();
    }
    void firstStart_clockInModeAndMasterWritten();
    void modeKeysAndEnabling();
    void adminByTabAndBack();
    void pendingRequestMarkedAtStart();
    void frameAtStart();
    void midnightTurnsTheDay();
    void dayTurnedWhileAsleep_data();
    void dayTurnedWhileAsleep();
    void clockSetBackOverMonthEnd();
    void monthShiftStoppedUntilKept();
    void unansweredBoxesClose();
    void idleBoardWindowsClose();
    void idleMenusClose();
    void boardForScreenReaders();
    void rareNameCharacterDrawn();
    void programServices();
    void soundModuleAtFirstSound();
    void backupWithoutItsModule();
    void windowsAtFirstUse();
    void calendarWindowAtFirstUse();
    void sidePanelCaptionsWhole();
    void passwordGuardsAdmin();
    void keyPreview();
    void windowSettingsRestored();
    void missingMasterEndsWithMessage();
    void punchesThroughKeys();
    void dragAndDoubleClick();
    void messageDialogLayouts();
    void cardWindowAndLog();
    void passwordDialog_entry();
    void passwordDialog_settings();
};

void TestTfTC::firstStart_clockInModeAndMasterWritten() {
    Fixture f;
    auto w = f.Start();
    QCOMPARE(w->CurrentMode(), Mode::ClockIn);
    QCOMPARE(w->ModeCaption()->text(), u" 出　勤"_s);
    QCOMPARE(w->Tabs()->currentIndex(), 0);
    QVERIFY(QFile::exists(f.Data(u"TC100.dat"_s)));
    TTCH m;
    LoadMaster(f.ctx.folders.data, m);
    QCOMPARE(m.year, quint16(2026));
    QCOMPARE(m.month, quint16(12));
    QCOMPARE(w->StatusPanel(0)->text(), u" 出勤 ： 0 　退勤 ： 0"_s);
    QCOMPARE(w->DayLabel()->text(), u"16"_s);
    QCOMPARE(w->WeekLabel()->text(), u"(水)"_s);
    QCOMPARE(QDir::currentPath(), QDir(f.ctx.folders.data).absolutePath());
    f.keyboard.numLock = true;
    QTRY_COMPARE(w->StatusPanel(2)->text(), u"Num Lock オン"_s);
}

void TestTfTC::modeKeysAndEnabling() {
    Fixture f;
    f.clock.Set(QDateTime(QDate(2026, 12, 16), QTime(11, 0)));
    auto w = f.Start();
    QCOMPARE(w->CurrentMode(), Mode::ClockOut);
    QCOMPARE(w->ModeCaption()->text(), u" 退　勤"_s);
    QCOMPARE(w->ModePanel()->palette().color(QPalette::Window), QColor(Qt::white));

    QTest::keyClick(w.get(), Qt::Key_F4);
    QCOMPARE(w->CurrentMode(), Mode::Inquiry);
    QCOMPARE(w->ModeCaption()->text(), u" 照　会"_s);
    QTest::keyClick(w.get(), Qt::Key_F2);
    QCOMPARE(w->CurrentMode(), Mode::ClockIn);
    QCOMPARE(w->ModePanel()->palette().color(QPalette::Window), QColor(0, 128, 0));
    QVERIFY(Enabled(*w, u"ActDel") && Enabled(*w, u"ActToKanri"));
    for (const char16_t* a : {u"ActGroup", u"ActShain", u"ActTeisei", u"ActOption", u"ActSetPW"})
        QVERIFY2(!Enabled(*w, a), qPrintable(QString::fromUtf16(a)));

    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(w->CurrentMode(), Mode::Admin);
    QCOMPARE(w->Tabs()->currentIndex(), 1);
    // F5 leaves the board's scroll bars as they are; only the tab adds them.
    QVERIFY(!w->Board()->ScrollBars());
    QCOMPARE(w->Board()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!Enabled(*w, u"ActDel") && !Enabled(*w, u"ActToKanri") &&
            !Enabled(*w, u"ActToKanriPW"));
    QVERIFY(Enabled(*w, u"ActOption") && Enabled(*w, u"ActSetPW") && Enabled(*w, u"ActCell"));
    // The selection (0, 0) is a heading: only the group command of the five cell commands.
    QVERIFY(Enabled(*w, u"ActGroup"));
    QVERIFY(!Enabled(*w, u"ActShain") && !Enabled(*w, u"ActTeisei") &&
            !Enabled(*w, u"ActDelShain") && !Enabled(*w, u"ActSample"));
    w->Board()->Select(2, 3);
    QVERIFY(!Enabled(*w, u"ActGroup") && Enabled(*w, u"ActShain") && Enabled(*w, u"ActSample"));
    for (const char16_t* a : {u"ActDe", u"ActTai", u"ActShokai", u"ActHelp", u"ActVer",
                              u"ActClose"})
        QVERIFY(Enabled(*w, a));
    // Employee keys do nothing in admin mode; F2 leaves it.
    QTest::keyClick(w.get(), Qt::Key_F2);
    QCOMPARE(w->CurrentMode(), Mode::ClockIn);
    QCOMPARE(w->Tabs()->currentIndex(), 0);
}

void TestTfTC::adminByTabAndBack() {
    Fixture f;
    auto w = f.Start();
    QTest::keyClick(w.get(), Qt::Key_F4);
    QTabBar* bar = w->Tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(w->CurrentMode(), Mode::Admin);
    QVERIFY(w->Board()->AdminMode());
    QCOMPARE(w->Board()->SelectedColumn(), 0);
    QCOMPARE(w->Board()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    // Back to the mode the panel still shows.
    QCOMPARE(w->CurrentMode(), Mode::Inquiry);
    QVERIFY(!w->Board()->AdminMode());
    QCOMPARE(w->Board()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void TestTfTC::pendingRequestMarkedAtStart() {
    // An employee asks for 08:30 as today's first clock-in; the recorder is restarted.
    Fixture f;
    f.Register({Employee(101, 'A', 0, 1, u"青木"_s)});
    f.clock.Set(QDateTime(QDate(2026, 12, 16), QTime(8, 45)));
    auto w = f.Start();
    w->Cards()->SetCardWindowRunner([] {});
    QTest::keyClick(w.get(), Qt::Key_F4);
    QTest::keyClick(w.get(), Qt::Key_A); // the card in the buffer
    const int todayRow = w->State().calendar.prevDays + 16;
    w->Cards()->Log()->AddCorrectionEntry(kKindRequest, 2, todayRow, u"08:30"_s); // first clock-in
    w->close();
    w.reset();

    f.clock.Set(QDateTime(QDate(2026, 12, 16), QTime(9, 5)));
    auto again = f.Start();
    QCOMPARE(again->State().todayFlags[101], quint8(0x40));
    QTest::keyClick(again.get(), Qt::Key_F2);
    QTest::keyClick(again.get(), Qt::Key_A);
    // The real clock-in goes into the second pair: the request keeps column 1.
    CardBuffer b(f.ctx.folders.data);
    QVERIFY(b.LoadCard(101));
    QCOMPARE(b.Card().Current().Time(1, 16), quint16(0));
    QCOMPARE(b.Card().Current().Time(3, 16), quint16(10905));
}

void TestTfTC::sidePanelCaptionsWhole() {
    // At the default width every caption of both tabs shows whole.
    Fixture f;
    auto w = f.Start();
    QCOMPARE(w->Tabs()->width(), 161);
    for (int i = 0; i < 3; ++i)
        w->GroupHeader(i)->setChecked(true);
    for (Qt::Key tab : {Qt::Key_F2, Qt::Key_F5}) {
        QTest::keyClick(w.get(), tab);
        int checked = 0;
        for (QAbstractButton* b : w->Tabs()->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || b->text().isEmpty())
                continue;
            const int needed = b->fontMetrics().horizontalAdvance(b->text()) + 6;
            QVERIFY2(needed <= b->width(),
                     qPrintable(u"%1: %2 > %3"_s.arg(b->text()).arg(needed).arg(b->width())));
            ++checked;
        }
        QVERIFY(checked >= 5);
    }
}

void TestTfTC::programServices() {
    // The program's own context carries every real service, the sound among them.
    SystemServices services;
    const RecorderContext& ctx = services.Context();
    QVERIFY(ctx.clock && ctx.settings && ctx.messages && ctx.help && ctx.keyboard);
    QVERIFY(ctx.sound && ctx.files && ctx.fonts && ctx.launcher);
    ctx.sound->Play(QDir::temp().filePath(u"no-such-sound.wav"_s)); // silent, no failure
    QVERIFY(!ctx.version.isEmpty());
}

// A start loads no sound library; a clock-in with sounds on loads the sound module and opens
// the clock-in WAV file.
void TestTfTC::soundModuleAtFirstSound() {
    Fixture f;
    f.Register({Employee(101, 'A', 0, 1, u"青木"_s)});
    const QString wav = f.tmp.filePath(u"in.wav"_s);
    QFile file(wav);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(SilentWav()) > 0);
    file.close();
    f.settings.SetValue(u"Set"_s, u"Oto"_s, true);
    f.settings.SetValue(u"Set"_s, u"OFd"_s, wav);
    // Qt Multimedia reads the file only when there is a sound server to play it on: without
    // one, a private PulseAudio with a silent sink is started for this test.
    QTemporaryDir soundRuntime;
    QProcess server;
    const auto stopServer = qScopeGuard([&server] {
        qunsetenv("PULSE_SERVER");
        server.terminate();
        server.waitForFinished(5000);
    });
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!qEnvironmentVariableIsSet("PULSE_SERVER") &&
        !(runtime.size() && QFileInfo::exists(runtime + u"/pulse/native"_s))) {
        const QString pulse = QStandardPaths::findExecutable(u"pulseaudio"_s);
        if (pulse.isEmpty())
            QSKIP("no sound server, and no pulseaudio to start one (scripts/deps.sh installs it)");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_RUNTIME_DIR"_s, soundRuntime.path());
        env.insert(u"HOME"_s, soundRuntime.path());
        server.setProcessEnvironment(env);
        server.start(pulse, {u"-n"_s, u"--daemonize=no"_s, u"--exit-idle-time=-1"_s,
                             u"--load=module-null-sink"_s,
                             u"--load=module-native-protocol-unix"_s});
        const QString socket = soundRuntime.filePath(u"pulse/native"_s);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 10000);
        qputenv("PULSE_SERVER", QFile::encodeName(u"unix:"_s + socket));
    }
    SystemServices services({QStringLiteral(PONTREC_MODULE_BUILD_DIR)});
    f.ctx.sound = services.Context().sound;
    auto w = f.Start();
    QCOMPARE(CostlyLibrariesLoaded(), QStringList());

    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    const auto closeWatch = qScopeGuard([watch] { ::close(watch); });
    QVERIFY(inotify_add_watch(watch, QFile::encodeName(wav).constData(), IN_OPEN) >= 0);
    QTest::keyClick(w.get(), Qt::Key_A);
    QCOMPARE(w->State().punchState[101], quint8(1));
    QVERIFY(CostlyLibrariesLoaded().contains(u"pontrec_sound.so"_s));
    // The module reads the file on a thread of its own. The check is evaluated more than
    // once, so it remembers an event once read.
    bool opened = false;
    const auto sawOpen = [&] {
        alignas(inotify_event) char buffer[4096];
        opened = opened || ::read(watch, buffer, sizeof buffer) > 0;
        return opened;
    };
    QTRY_VERIFY_WITH_TIMEOUT(sawOpen(), 5000);
}

// Without its module the backup command says so, and the recorder goes on.
void TestTfTC::backupWithoutItsModule() {
    Fixture f;
    QTemporaryDir empty;
    ModuleLoader none({empty.path()});
    f.ctx.modules = &none;
    auto w = f.Start();
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(w->CurrentMode(), Mode::Admin);
    w->Action(u"ActBackup"_s)->trigger();
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY(f.messages.shown[0].text.startsWith(u"バックアップと復元の機能を読み込めません。"_s));
    QVERIFY(f.messages.shown[0].text.contains(u"pontrec_backup.so"_s));
    QCOMPARE(f.messages.shown[0].kind, MsgKind::Error);
    QVERIFY(w->isVisible());
}

// The card window, the file correction window, the log window and the administrator's
// dialogs are made at their first use, the about box decodes its picture when first shown;
// a window never used still writes its "SubWnd" values at exit, and the options their "Set"
// values, as when they were made at start-up.
void TestTfTC::windowsAtFirstUse() {
    Fixture f;
    f.Register({Employee(101, 'A', 0, 1, u"青木"_s)});
    f.settings.SetValue(u"Set"_s, u"Hb"_s, true); // read at start-up, written back at exit
    auto w = f.Start();
    QVERIFY(!w->findChild<TfTCR*>() && !w->findChild<TFdata*>());
    // The log window is a window of its own, not the main window's child.
    auto logWindows = [] {
        int n = 0;
        for (QWidget* t : QApplication::topLevelWidgets())
            n += qobject_cast<TLogs*>(t) != nullptr;
        return n;
    };
    QCOMPARE(logWindows(), 0);
    QVERIFY(!w->findChild<TSettei*>() && !w->findChild<TEntryDlg*>() &&
            !w->findChild<TfCell*>() && !w->findChild<TPassWordDlg*>() &&
            !w->findChild<TAboutDlg*>());
    // Made once, as children of the main window, when first asked for.
    TSettei* options = w->Admin()->OptionsDialog();
    QVERIFY(options && options->parent() == w.get() && !options->isVisible());
    QCOMPARE(w->Admin()->OptionsDialog(), options);
    QVERIFY(options->Page(6)->findChild<THtmlFilePage*>()); // the HTML output's pages in it
    QVERIFY(options->Logic().Set().html.button);
    for (QWidget* d : std::initializer_list<QWidget*>{
             w->Admin()->EntryDialog(), w->Admin()->CellDialog(), w->Admin()->PasswordDialog()})
        QVERIFY(d && d->parent() == w.get() && !d->isVisible());
    QCOMPARE(w->Admin()->EntryDialog(), w->findChild<TEntryDlg*>());
    QCOMPARE(w->findChildren<TEntryDlg*>().size(), 1);
    TLogs* logs = w->Cards()->LogWindow();
    QVERIFY(logs && !logs->isVisible());
    QCOMPARE(w->Cards()->LogWindow(), logs);
    QCOMPARE(logWindows(), 1);
    QList<int> shown;
    w->Cards()->SetCardWindowRunner([&] {
        TfTCR* card = w->Cards()->CardWindow();
        QVERIFY(card && card->Prepare());
        QVERIFY(!card->findChild<QAction*>(u"ActKosin"_s)->icon().isNull());
        shown << w->State().card.Card().header.employeeNo;
    });
    QTest::keyClick(w.get(), Qt::Key_F4);
    QTest::keyClick(w.get(), Qt::Key_A);
    QCOMPARE(shown, QList<int>{101});
    QCOMPARE(w->findChildren<TfTCR*>().size(), 1);
    QVERIFY(!w->findChild<TFdata*>());

    auto* about = w->Admin()->AboutDialog();
    QVERIFY(about && about->Icon()->pixmap().isNull());
    about->show();
    QVERIFY(!about->Icon()->pixmap().isNull());
    QCOMPARE(about->Icon()->size(), QSize(32, 32));
    about->close();

    w.reset();
    QCOMPARE(f.settings.Values().value(u"Set/Hb"_s), QVariant(true));
    QCOMPARE(f.settings.Values().value(u"Set/NLS"_s), QVariant(false));
    for (const char16_t* name : {u"SubWnd/TCRFH", u"SubWnd/TCRDi", u"SubWnd/FDTFH"})
        QVERIFY2(f.settings.Values().contains(QString::fromUtf16(name)),
                 qPrintable(QString::fromUtf16(name)));
}

// The calendar window is made when first shown, over the holidays loaded at start-up, and
// shows today's month as the window made at start-up did.
void TestTfTC::calendarWindowAtFirstUse() {
    Fixture f;
    auto w = f.Start();
    QVERIFY(!w->findChild<TCalender*>());
    TCalender* c = w->Calendar()->Calender();
    QVERIFY(c && c->parent() == w.get() && !c->isVisible());
    QCOMPARE(w->Calendar()->Calender(), c); // made once
    c->Prepare(CalenderMode::MonthCalendar, w->frameGeometry());
    QCOMPARE(c->Mode(), CalenderMode::MonthCalendar);
    QCOMPARE(c->Month().Caption(), u"2026年 12月"_s);
    QVERIFY(c->Month().IsCurrentMonth());
}

void TestTfTC::frameAtStart() {
    // The help command's caption follows the employee-manual option from the start.
    Fixture f;
    QDir().mkpath(f.ctx.folders.data);
    TTCH m;
    m.year = 2026;
    m.month = 12;
    m.employeeManualOnF1 = true;
    QVERIFY(SaveMaster(f.ctx.folders.data, m).ok);
    // Every widget gets its parent before it is shown: a start shows no window but the
    // main window.
    WindowShowRecorder shown;
    qApp->installEventFilter(&shown);
    auto w = f.Start();
    qApp->removeEventFilter(&shown);
    QCOMPARE(shown.windows, QStringList{u"TfTC"_s});
    QCOMPARE(w->Action(u"ActHelp"_s)->text(), u"社員向けマニアル(&H)"_s);
}

void TestTfTC::midnightTurnsTheDay() {
    // The running program watches the clock itself: its midnight timer turns the day, and a
    // watch on the wall clock being set is in place.
    Fixture f;
    f.clock.Set(QDateTime(QDate(2026, 12, 16), QTime(23, 59, 59, 900)));
    auto w = f.Start();
    QCOMPARE(w->State().calendar.today, QDate(2026, 12, 16));
    QVERIFY(w->findChild<TimeChangeNotifier*>());
    f.clock.Set(QDateTime(QDate(2026, 12, 17), QTime(0, 0, 0, 100)));
    QTRY_COMPARE_WITH_TIMEOUT(w->State().calendar.today, QDate(2026, 12, 17), 5000);
}

namespace {
QString DayPanelText(const QDate& d) {
    return d.day() < 10 ? u"  "_s + QString::number(d.day()) : QString::number(d.day());
}
} // namespace

void TestTfTC::dayTurnedWhileAsleep_data() {
    QTest::addColumn<QDate>("day");
    QTest::newRow("over midnight") << QDate(2026, 12, 16);
    QTest::newRow("over the month end") << QDate(2026, 12, 31);
}

void TestTfTC::dayTurnedWhileAsleep() {
    // The PC slept from 23:50 to 08:00: the wall clock jumped, the monotonic clock of the
    // timers did not, and no midnight timer has fired when the first key of the morning comes.
    QFETCH(QDate, day);
    Fixture f;
    CardRecord early = Employee(101, 'A', 0, 1, u"青木"_s);
    early.Current().Time(1, 2) = 10900; // moves to the previous month once at a month end
    f.Register({early, Employee(102, 'B', 0, 2, u"井上"_s)});
    f.clock.Set(QDateTime(day, QTime(9, 0)));
    auto w = f.Start();
    auto* watch = w->findChild<QTimer*>(u"DayCheckTimer"_s);
    QVERIFY(watch && watch->isActive());
    watch->stop(); // here only the key may turn the day
    QTest::keyClick(w.get(), Qt::Key_A); // in at 09:00
    f.clock.Set(QDateTime(day, QTime(18, 0)));
    QTest::keyClick(w.get(), Qt::Key_F3);
    QTest::keyClick(w.get(), Qt::Key_A); // out at 18:00
    QTest::keyClick(w.get(), Qt::Key_F2);
    f.clock.Set(QDateTime(day, QTime(23, 50)));
    const QDate next = day.addDays(1);
    f.clock.Set(QDateTime(next, QTime(8, 0))); // woken
    QTest::keyClick(w.get(), Qt::Key_A);

    QCOMPARE(w->State().calendar.today, next);
    QCOMPARE(w->DayLabel()->text(), DayPanelText(next));
    const bool monthEnded = next.day() == 1;
    CardBuffer b(f.ctx.folders.data);
    QVERIFY(b.LoadCard(101));
    const TTCB& yesterday = monthEnded ? b.Card().Previous() : b.Card().Current();
    QCOMPARE(yesterday.Time(1, day.day()), quint16(10900));
    QCOMPARE(yesterday.Time(2, day.day()), quint16(11800));
    QCOMPARE(yesterday.Time(3, day.day()), quint16(0)); // nothing more lands on yesterday
    QCOMPARE(b.Card().Current().Time(1, next.day()), quint16(10800));
    QCOMPARE(b.Card().Current().Time(3, next.day()), quint16(0));
    QCOMPARE(yesterday.Time(1, 2), quint16(10900)); // the cards moved once
    if (monthEnded)
        QCOMPARE(b.Card().Current().Time(1, 2), quint16(0));
    TTCH m;
    LoadMaster(f.ctx.folders.data, m);
    QCOMPARE(int(m.month), next.month());

    // The midnight timer comes hours late after the wake: it turns nothing a second time.
    const QByteArray card = f.Bytes(u"TC101.dat"_s), master = f.Bytes(u"TC100.dat"_s);
    w->OnMidnight();
    QCOMPARE(f.Bytes(u"TC101.dat"_s), card);
    QCOMPARE(f.Bytes(u"TC100.dat"_s), master);
    QCOMPARE(w->State().todayFlags[101], quint8(0x40));

    // Asleep again until the next morning: the watch on the wall clock turns the day with
    // no key pressed.
    f.clock.Set(QDateTime(next.addDays(1), QTime(7, 30)));
    watch->start(20);
    QTRY_COMPARE(w->DayLabel()->text(), DayPanelText(next.addDays(1)));
    QCOMPARE(w->State().todayFlags[101], quint8(0));
}

void TestTfTC::clockSetBackOverMonthEnd() {
    // A time sync sets the clock back 7 minutes just after a month began: the cards keep both
    // months and the master its month, nothing is saved for the earlier date and nothing
    // cleared, a press goes into its own date's row; a clock far behind is refused with a box
    // and a log entry; and once right again the day is not turned a second time.
    Fixture f;
    CardRecord a = Employee(101, 'A', 0, 1, u"青木"_s);
    a.Current().Time(1, 30) = 10900; // November: the current month until midnight
    a.Current().Time(2, 30) = 11800;
    f.Register({a, Employee(102, 'B', 0, 2, u"井上"_s)});
    TTCH m;
    LoadMaster(f.ctx.folders.data, m);
    m.month = 11;
    QVERIFY(SaveMaster(f.ctx.folders.data, m).ok);
    const QString saveAll = f.tmp.filePath(u"all"_s);
    QVERIFY(QDir().mkpath(saveAll));
    f.settings.SetValue(u"Set"_s, u"ATsv"_s, true);
    f.settings.SetValue(u"Set"_s, u"ATd"_s, saveAll);
    const auto at = [&](int y, int mo, int d, int h, int mi) {
        f.clock.Set(QDateTime(QDate(y, mo, d), QTime(h, mi)));
    };
    at(2026, 11, 30, 23, 59);
    auto w = f.Start();
    for (const char16_t* timer : {u"DayCheckTimer", u"MidnightTimer"})
        w->findChild<QTimer*>(QString::fromUtf16(timer))->stop(); // the test turns the day
    at(2026, 12, 1, 0, 5);
    w->CheckTheDay();
    QVERIFY(QFileInfo::exists(saveAll + u"/261201.csv"_s));
    QTest::keyClick(w.get(), Qt::Key_F2);
    QTest::keyClick(w.get(), Qt::Key_A); // in at 00:05 on the 1st
    const QByteArray card = f.Bytes(u"TC101.dat"_s), master = f.Bytes(u"TC100.dat"_s);
    const QByteArray saved = [&] {
        QFile file(saveAll + u"/261201.csv"_s);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    at(2026, 11, 30, 23, 58);
    w->OnTimeChanged();
    QCOMPARE(f.Bytes(u"TC101.dat"_s), card);
    QCOMPARE(f.Bytes(u"TC100.dat"_s), master);
    QVERIFY(!QFileInfo::exists(saveAll + u"/261130.csv"_s));
    QCOMPARE(w->State().todayFlags[101], quint8(0x40));
    QCOMPARE(w->State().calendar.today, QDate(2026, 12, 1));
    QCOMPARE(w->DayLabel()->text(), u"30"_s); // the panel follows the clock
    at(2026, 11, 30, 23, 59);
    QTest::keyClick(w.get(), Qt::Key_B); // November 30th's row
    CardBuffer b(f.ctx.folders.data);
    QVERIFY(b.LoadCard(102));
    QCOMPARE(b.Card().Previous().Time(1, 30), quint16(12359));
    QCOMPARE(b.Card().Current().Time(1, 30), quint16(0));

    at(2026, 10, 15, 10, 0);
    w->CheckTheDay();
    QTest::keyClick(w.get(), Qt::Key_F3);
    QTest::keyClick(w.get(), Qt::Key_A);
    QCOMPARE(f.dialog.told.size(), 1);
    QCOMPARE(f.dialog.told[0].line1,
             u"パソコンの日付（2026/10/15）が、タイムカードの月（2026/11・2026/12）にないため、"
             u"記録しません。\nパソコンの日付を確認してください。"_s);
    QCOMPARE(f.Bytes(u"TC101.dat"_s), card);
    // The log keeps its entries in time order: this one is stamped with the PC's wrong date.
    const QStringList refused =
        w->Cards()->Log()->Entries().filter(u"を記録しませんでした"_s);
    QCOMPARE(refused.size(), 1);
    QVERIFY2(refused[0].endsWith(u"\t青木 さんの退勤を記録しませんでした：パソコンの日付 2026/10/15 "
                                 u"10:00 が、タイムカードの期間 2026/11/01〜2026/12/31 の外です。"_s),
             qPrintable(refused[0]));

    // Right again: no second turn of the day, no second save-all, and A clocks out.
    at(2026, 12, 1, 0, 10);
    w->CheckTheDay();
    QCOMPARE(w->DayLabel()->text(), u"  1"_s);
    QCOMPARE(w->State().todayFlags[101], quint8(0x40));
    QFile again(saveAll + u"/261201.csv"_s);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), saved);
    QTest::keyClick(w.get(), Qt::Key_A);
    QVERIFY(b.LoadCard(101));
    QCOMPARE(b.Card().Previous().Time(1, 30), quint16(10900));
    QCOMPARE(b.Card().Previous().Time(2, 30), quint16(11800));
    QCOMPARE(b.Card().Current().Time(1, 1), quint16(10005));
    QCOMPARE(b.Card().Current().Time(2, 1), quint16(10010));
    LoadMaster(f.ctx.folders.data, m);
    QCOMPARE(int(m.month), 12);
}

void TestTfTC::unansweredBoxesClose() {
    // Nobody answers a question at the shared PC: it closes by itself as not Yes, midnight
    // turns the day while it is up, and the next employee's key punches.
    Fixture f;
    const QDate day(2026, 12, 16);
    CardRecord in = Employee(101, 'A', 0, 1, u"青木"_s);
    in.header.cellState = true;
    in.header.punchState = 1;
    in.header.lastPunch = DateTimeToValue(QDateTime(day, QTime(9, 0)));
    in.Current().Time(1, 16) = 10900;
    f.Register({in, Employee(102, 'B', 0, 2, u"井上"_s)});
    f.clock.Set(QDateTime(day, QTime(23, 59, 59, 500)));
    auto w = f.Start();
    TYMsg* box = w->MessageDialog();
    QCOMPARE(box->AnswerTimeout(), 30000);
    box->SetAnswerTimeout(1500);
    w->SetPunchDialog(box);
    QTest::keyClick(w.get(), Qt::Key_F2);
    const QByteArray card = f.Bytes(u"TC101.dat"_s);

    // While the box is up the clock passes midnight; the day panel is watched meanwhile.
    QTimer::singleShot(100, w.get(),
                       [&] { f.clock.Set(QDateTime(day.addDays(1), QTime(0, 0, 0, 60))); });
    QStringList dayWhileUp;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, w.get(), [&] {
        if (box->isVisible())
            dayWhileUp << w->DayLabel()->text();
    });
    probe.start(10);
    QElapsedTimer up;
    up.start();
    QTest::keyClick(w.get(), Qt::Key_A); // a second clock-in today: the question
    probe.stop();
    QVERIFY2(up.elapsed() >= 1400, qPrintable(QString::number(up.elapsed())));
    QCOMPARE(box->YNL1()->text(), u"１度目の退勤の記録が無い、２度目の出勤でイイですか？。"_s);
    QCOMPARE(box->result(), int(QDialog::Rejected));
    QVERIFY2(dayWhileUp.contains(u"17"_s), qPrintable(dayWhileUp.join(u',')));
    QCOMPARE(w->State().calendar.today, day.addDays(1));
    QCOMPARE(f.Bytes(u"TC101.dat"_s), card); // nothing recorded

    // The next employee's key punches, on the new day.
    QTest::keyClick(w.get(), Qt::Key_B);
    CardBuffer b(f.ctx.folders.data);
    QVERIFY(b.LoadCard(102));
    QCOMPARE(b.Card().Current().Time(1, 17), quint16(10000));
    QCOMPARE(w->StatusPanel(0)->text(), u" 出勤 ： 2 　退勤 ： 0"_s);

    // A notice nobody reads closes as OK.
    box->SetAnswerTimeout(200);
    w->activateWindow(); // as the window system does when a box closes: F4 is a shortcut
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(w.get()));
    QTest::keyClick(w.get(), Qt::Key_F4); // no undo target in inquiry mode
    QTest::keyClick(w.get(), Qt::Key_Backspace);
    QCOMPARE(box->IL()->text(), u"出退勤の入力に連続してないと、取消せません。"_s);
    QCOMPARE(box->result(), int(QDialog::Accepted));
    QVERIFY(!box->isVisible());
}

void TestTfTC::idleBoardWindowsClose() {
    // The month calendar and an employee's card, left open at the shared PC, close by
    // themselves as their close buttons close them: a key press or a click in them gives them
    // their time anew, midnight turns the day under the calendar, which moves today with it,
    // the card keeps what was typed as a request, and the next employee's key punches.
    Fixture f;
    const QDate day(2026, 12, 16);
    f.Register({Employee(101, 'A', 0, 1, u"青木"_s), Employee(102, 'B', 0, 2, u"井上"_s)});
    f.clock.Set(QDateTime(day, QTime(23, 59, 59, 500)));
    auto w = f.Start();
    TCalender* calendar = w->Calendar()->Calender();
    QCOMPARE(calendar->IdleCloser()->IdleTime(), 60000);
    calendar->IdleCloser()->SetIdleTime(1500);

    QTimer::singleShot(100, w.get(),
                       [&] { f.clock.Set(QDateTime(day.addDays(1), QTime(0, 0, 0, 60))); });
    QStringList todayWhileUp;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, w.get(), [&] {
        if (calendar->isVisible())
            todayWhileUp << QString::number(calendar->Month().TodayCell());
    });
    probe.start(50);
    // A click on a day in the month calendar changes nothing but its time.
    QElapsedTimer clickedAt;
    QTimer::singleShot(700, calendar, [&] {
        QVERIFY(calendar->isVisible());
        QTest::mouseClick(calendar->Grid(), Qt::LeftButton, {},
                          calendar->Grid()->CellRect(3, 3).center());
        clickedAt.start();
    });
    // Should it never close by itself, the test is not left hanging: closed by hand, it fails.
    QTimer::singleShot(15000, calendar, [calendar] { calendar->reject(); });
    QElapsedTimer up;
    up.start();
    QTest::mouseClick(w->findChild<QWidget*>(u"DayPanel"_s), Qt::LeftButton);
    probe.stop();
    QVERIFY(!calendar->isVisible());
    QCOMPARE(calendar->result(), int(QDialog::Accepted));
    QVERIFY(clickedAt.isValid());
    QVERIFY2(clickedAt.elapsed() >= 1400 && up.elapsed() >= 2100,
             qPrintable(u"%1 %2"_s.arg(clickedAt.elapsed()).arg(up.elapsed())));
    QVERIFY2(todayWhileUp.contains(u"16"_s) && todayWhileUp.contains(u"17"_s),
             qPrintable(todayWhileUp.join(u',')));
    QCOMPARE(w->State().calendar.today, day.addDays(1));
    QCOMPARE(w->DayLabel()->text(), u"17"_s);

    // The holiday setting is the administrator's: it does not close by itself.
    calendar->Prepare(CalenderMode::HolidaySetting, w->frameGeometry());
    QVERIFY(!calendar->IdleCloser()->IsOn());
    calendar->Prepare(CalenderMode::MonthCalendar, w->frameGeometry());
    QVERIFY(calendar->IdleCloser()->IsOn());

    // An employee's card: 08:30 typed as the clock-in of the 17th, then left.
    f.clock.Set(QDateTime(day.addDays(1), QTime(9, 0)));
    TfTCR* card = w->Cards()->CardWindow();
    QCOMPARE(card->IdleCloser()->IdleTime(), 60000);
    card->IdleCloser()->SetIdleTime(600);
    QElapsedTimer typedAt;
    QTimer::singleShot(300, card, [&] {
        QVERIFY(card->isVisible());
        card->activateWindow();
        QTRY_VERIFY(card->isActiveWindow());
        QTest::keyClick(card->Grid(), Qt::Key_Right); // from the memo to the clock-in
        QTest::keyClick(card, Qt::Key_F2);
        QTRY_VERIFY(card->TimeEditor()->hasFocus());
        QTest::keyClicks(card->TimeEditor(), u"0830"_s);
        QTest::keyClick(card->TimeEditor(), Qt::Key_Return);
        typedAt.start();
    });
    QTimer::singleShot(15000, card, [card] { card->reject(); });
    w->activateWindow(); // as the window system does when a box closes: F4 is a shortcut
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(w.get()));
    QTest::keyClick(w.get(), Qt::Key_F4);
    QTest::keyClick(w.get(), Qt::Key_A);
    QVERIFY(!card->isVisible());
    QCOMPARE(card->result(), int(QDialog::Accepted)); // as by its close button
    QVERIFY(typedAt.isValid() && typedAt.elapsed() >= 550);
    QStringList requests; // kind 1, of the clock-in column of the 17th
    for (const QString& e : w->Cards()->Log()->Entries())
        if (e.startsWith(u"1012026/12/17 木2"_s))
            requests << e.mid(28);
    QCOMPARE(requests, QStringList{u"1\t[]\t08:30"_s});
    QCOMPARE(w->State().punchState[101], quint8(1)); // the request of today's clock-in

    // Opened by the administrator, the card stays as long as it takes.
    w->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(w.get()));
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(w->CurrentMode(), Mode::Admin);
    w->Board()->Select(0, 1);
    w->Cards()->SetCardWindowRunner([&] { QVERIFY(card->Prepare()); });
    w->Action(u"ActTeisei"_s)->trigger();
    QVERIFY(!card->IdleCloser()->IsOn());
    card->reject();

    // Back on the employees' side, the next key punches.
    QTest::keyClick(w.get(), Qt::Key_F2);
    QTest::keyClick(w.get(), Qt::Key_B);
    CardBuffer b(f.ctx.folders.data);
    QVERIFY(b.LoadCard(102));
    QCOMPARE(b.Card().Current().Time(1, 17), quint16(10900));
}

void TestTfTC::idleMenusClose() {
    // A menu opened at the board takes every key while it is up. Left, it closes after the
    // idle time with the sub-menu opened from it (a key in them gives them their time anew),
    // and the next employee's key punches. The administrator's menus stay open.
    Fixture f;
    f.Register({Employee(101, 'A', 0, 1, u"青木"_s), Employee(102, 'B', 0, 2, u"井上"_s)});
    auto w = f.Start();
    auto* idle = w->findChild<MenuIdleClose*>();
    QVERIFY(idle);
    QCOMPARE(idle->IdleTime(), 60000);
    idle->SetIdleTime(400);
    QVERIFY(!idle->Running());
    const auto openMenu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };

    QTest::keyClick(w.get(), Qt::Key_R, Qt::AltModifier);
    QMenu* rec = openMenu();
    QVERIFY(rec);
    QCOMPARE(rec->title(), u"タイムレコーダー(&R)"_s);
    QVERIFY(idle->Running());
    QElapsedTimer opened;
    opened.start();
    QTest::keyClick(rec, Qt::Key_A); // lost in the menu
    QCOMPARE(w->State().punchState[101], quint8(0));
    QElapsedTimer touched;
    QTimer::singleShot(250, rec, [&] {
        QTest::keyClick(rec, Qt::Key_K); // the sub-menu 割当てキーを押すと
        touched.start();
    });
    QTRY_VERIFY(touched.isValid());
    QVERIFY(openMenu() && openMenu() != rec);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), 5000);
    QVERIFY2(touched.elapsed() >= 350 && opened.elapsed() >= 600,
             qPrintable(u"%1 %2"_s.arg(touched.elapsed()).arg(opened.elapsed())));
    QTRY_VERIFY(!idle->Running());
    QTest::keyClick(w.get(), Qt::Key_A);
    QCOMPARE(w->State().punchState[101], quint8(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B);
    QCOMPARE(w->State().punchState[102], quint8(1));

    // On the administrator's side a menu left open stays.
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(w->CurrentMode(), Mode::Admin);
    QTest::keyClick(w.get(), Qt::Key_T, Qt::AltModifier);
    QVERIFY(openMenu());
    QSignalSpy timeUp(idle->findChild<QTimer*>(u"MenuIdleCloseTimer"_s), &QTimer::timeout);
    QVERIFY(timeUp.wait(5000));
    QVERIFY(openMenu());
    QVERIFY(idle->Running());
    openMenu()->close();
    QTRY_VERIFY(!idle->Running());
}

namespace {
// What a screen reader is told: each event's type, the child it names, and for a change of
// state whether it is the in/out (checked) state.
struct ToldEvent {
    QAccessible::Event type;
    int child;
    bool checkedChanged;
};
QList<ToldEvent> told;
} // namespace

void TestTfTC::boardForScreenReaders() {
    // A screen reader reads the board as a table: the groups are its column headers, each cell
    // says who sits there and whether they are in, "空き" where nobody does; the selected cell
    // is the focus, and a punch tells the reader of the cell's new state and name.
    // Without a platform's accessibility (offscreen) Qt passes no event on; the board reports
    // each one it hands over.
    const auto restore = qScopeGuard([] { told.clear(); });
    Fixture f;
    f.Register({Employee(101, 'A', 0, 1, u"山田 太郎"_s), Employee(102, 'B', 0, 3, u"井上"_s)});
    auto w = f.Start();
    BoardGrid* board = w->Board();
    const int columns = board->Columns();
    QVERIFY(columns >= 2 && board->Rows() >= 4);
    QObject::connect(board, &BoardGrid::AccessibleEventSent, board, [](int type, int child) {
        // The one state the board tells of is whether the employee is in.
        told << ToldEvent{QAccessible::Event(type), child, type == QAccessible::StateChanged};
    });

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(board);
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name), u"出退表示ボード"_s);
    QAccessibleTableInterface* grid = table->tableInterface();
    QCOMPARE(grid->columnCount(), columns);
    QCOMPARE(grid->rowCount(), board->Rows() - 1);
    QCOMPARE(table->childCount(), columns * board->Rows());
    const struct {
        int column, row; // on the board
        QAccessible::Role role;
        const char16_t* name;
    } cells[] = {
        {0, 0, QAccessible::ColumnHeader, u"営業"},
        {1, 0, QAccessible::ColumnHeader, u"空き"}, // a column without a group
        {0, 1, QAccessible::Cell, u"山田 太郎 退勤"},
        {0, 2, QAccessible::Cell, u"空き"},
        {0, 3, QAccessible::Cell, u"井上 退勤"},
    };
    for (const auto& c : cells) {
        QAccessibleInterface* cell = table->child(c.row * columns + c.column);
        QVERIFY(cell && cell->isValid());
        QCOMPARE(cell->role(), c.role);
        QCOMPARE(cell->text(QAccessible::Name), QString::fromUtf16(c.name));
        QCOMPARE(cell->parent(), table);
        QCOMPARE(table->indexOfChild(cell), c.row * columns + c.column);
        const QRect rect = board->CellRect(c.column, c.row);
        QCOMPARE(cell->rect(), QRect(board->viewport()->mapToGlobal(rect.topLeft()), rect.size()));
        QCOMPARE(table->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
        if (c.row == 0)
            continue;
        QCOMPARE(grid->cellAt(c.row - 1, c.column), cell);
        QAccessibleTableCellInterface* place = cell->tableCellInterface();
        QVERIFY(place);
        QCOMPARE(place->rowIndex(), c.row - 1);
        QCOMPARE(place->columnIndex(), c.column);
        QCOMPARE(place->columnHeaderCells(), QList<QAccessibleInterface*>{table->child(c.column)});
    }
    QAccessibleInterface* yamada = grid->cellAt(0, 0);
    QVERIFY(yamada->state().checkable && !yamada->state().checked);
    QVERIFY(!grid->cellAt(1, 0)->state().checkable);

    // The selected cell is the focus.
    board->setFocus();
    QTRY_VERIFY(board->hasFocus());
    told.clear();
    board->Select(0, 3);
    QVERIFY(table->focusChild());
    QCOMPARE(table->focusChild()->text(QAccessible::Name), u"井上 退勤"_s);
    QVERIFY(table->focusChild()->state().focused && !yamada->state().focused);
    QVERIFY(std::any_of(told.cbegin(), told.cend(), [&](const ToldEvent& e) {
        return e.type == QAccessible::Focus && e.child == 3 * columns;
    }));

    // A punch: the cell's state and name change, and the reader is told of both.
    told.clear();
    QTest::keyClick(w.get(), Qt::Key_A);
    QCOMPARE(w->State().punchState[101], quint8(1));
    QCOMPARE(yamada->text(QAccessible::Name), u"山田 太郎 出勤"_s);
    QVERIFY(yamada->state().checked);
    const auto toldOf = [](int child, QAccessible::Event type) {
        return std::any_of(told.cbegin(), told.cend(), [&](const ToldEvent& e) {
            return e.child == child && e.type == type &&
                   (type != QAccessible::StateChanged || e.checkedChanged);
        });
    };
    QTRY_VERIFY(toldOf(columns, QAccessible::StateChanged));
    QVERIFY(toldOf(columns, QAccessible::NameChanged));
    QVERIFY(!toldOf(3 * columns, QAccessible::StateChanged)); // the other cell stays
}

void TestTfTC::rareNameCharacterDrawn() {
    // 𠮷 (of 𠮷田) is in none of the IPA fonts: the board's font draws it from the Noto CJK
    // font behind them, not as the box of a missing glyph, and 田 stays in the IPA font.
    const TTCH m;
    const QFont font = BoardGrid::MakeFont(m.fontName, m.fontSize, m.fontStyle);
    QTextLayout layout(u"𠮷田"_s, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        QVERIFY(!run.glyphIndexes().contains(0));
        families << run.rawFont().familyName().toLower(); // the IPA fonts name themselves so
    }
    families.sort();
    QCOMPARE(families, QStringList({u"ipapgothic"_s, u"noto sans cjk jp"_s}));

    auto render = [&font](const QString& text) {
        QImage image(48, 48, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setFont(font);
        p.drawText(image.rect(), Qt::AlignCenter, text);
        return image;
    };
    const QImage yoshi = render(u"𠮷"_s);
    QVERIFY(yoshi != render(QString()));
    QVERIFY(yoshi != render(QString::fromUcs4(U"\U0002FFFD"))); // no font has this one
}

void TestTfTC::passwordGuardsAdmin() {
    Fixture f;
    {
        auto first = f.Start(); // writes TC100.dat
    }
    TTCH m;
    LoadMaster(f.ctx.folders.data, m);
    m.password = HashPassword(u"secret"_s);
    QVERIFY(SaveMaster(f.ctx.folders.data, m).ok);

    auto w = f.Start();
    QVERIFY(!w->Action(u"ActToKanri"_s)->isVisible());
    QVERIFY(w->Action(u"ActToKanriPW"_s)->isVisible());
    int asked = 0;
    bool answer = false;
    w->Admin()->SetPasswordPrompt([&] {
        ++asked;
        return answer;
    });
    QTabBar* bar = w->Tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(asked, 1);
    QCOMPARE(w->Tabs()->currentIndex(), 0);
    QCOMPARE(w->CurrentMode(), Mode::ClockIn);
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(asked, 2);
    QCOMPARE(w->CurrentMode(), Mode::ClockIn);
    answer = true;
    QTest::keyClick(w.get(), Qt::Key_F5);
    QCOMPARE(w->CurrentMode(), Mode::Admin);
    QCOMPARE(w->Tabs()->currentIndex(), 1);
}

void TestTfTC::keyPreview() {
    Fixture f;
    auto w = f.Start();
    QSignalSpy punch(w.get(), &TfTC::PunchKeyPressed);
    QSignalSpy undo(w.get(), &TfTC::UndoRequested);
    // Keys reach the recorder whichever control has the focus.
    w->Board()->setFocus();
    QTest::keyClick(w->Board(), Qt::Key_A);
    QTest::keyClick(w.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w.get(), Qt::Key_A, Qt::AltModifier);
    QTest::keyClick(w.get(), Qt::Key_5, Qt::KeypadModifier);
    QTest::keyClick(w.get(), Qt::Key_At);
    QTest::keyClick(w.get(), Qt::Key_Backspace);
    QCOMPARE(punch.size(), 4);
    QCOMPARE(punch[0][0].toInt(), 65);
    QCOMPARE(punch[1][0].toInt(), 65);
    QCOMPARE(punch[2][0].toInt(), 53); // pad 5 acts as the main 5 without the option
    QCOMPARE(punch[3][0].toInt(), 192);
    QCOMPARE(undo.size(), 1);
    QTest::keyClick(w.get(), Qt::Key_Delete);
    QCOMPARE(undo.size(), 2);
}

void TestTfTC::windowSettingsRestored() {
    Fixture f;
    {
        auto w = f.Start();
        w->resize(700, 500);
        w->move(40, 60);
        w->GroupHeader(0)->setChecked(false);
        w->Action(u"ActStsBarV"_s)->setChecked(false);
        w->close();
    }
    QCOMPARE(f.settings.ReadInt(u"Wnd"_s, u"fTCW"_s, 0), 700);
    QCOMPARE(f.settings.ReadBool(u"Wnd"_s, u"fTCP1"_s, false), true);
    QCOMPARE(f.settings.ReadBool(u"Wnd"_s, u"fTCP2"_s, false), true);
    {
        auto w = f.Start();
        QCOMPARE(w->size(), QSize(700, 500));
        QVERIFY(!w->GroupHeader(0)->isChecked());
        QVERIFY(!w->Action(u"ActStsBarV"_s)->isChecked());
        QVERIFY(!w->statusBar()->isVisible());
    }
    // A position far off screen, or garbage, comes back into the work area.
    f.settings.SetValue(u"Wnd"_s, u"fTCL"_s, 50000);
    f.settings.SetValue(u"Wnd"_s, u"fTCT"_s, u"junk"_s);
    auto w = f.Start();
    const QRect work = w->screen()->availableGeometry();
    QVERIFY(work.contains(w->frameGeometry().topLeft()));
    QVERIFY2(w->frameGeometry().right() <= work.right(),
             qPrintable(u"%1 in %2"_s.arg(w->frameGeometry().right()).arg(work.right())));
}

void TestTfTC::missingMasterEndsWithMessage() {
    Fixture f;
    QVERIFY(QDir().mkpath(f.ctx.folders.data));
    auto w = f.Start(false);
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown[0].text, u"専用フォルダ内にデータ無し。使用不可です。"_s);
    QCOMPARE(f.messages.shown[0].helpContext, 380);
    QCOMPARE(f.messages.shown[0].kind, MsgKind::Information);
    QVERIFY(!QFile::exists(f.Data(u"TC100.dat"_s)));
}

void TestTfTC::punchesThroughKeys() {
    Fixture f;
    f.Register({Employee(101, 'A', 0, 1, u"青木"_s), Employee(102, 192, 0, 2, u"井上"_s)});
    f.clock.Set(QDateTime(QDate(2026, 12, 16), QTime(8, 52, 10)));
    auto w = f.Start();
    QCOMPARE(w->StatusPanel(0)->text(), u" 出勤 ： 0 　退勤 ： 2"_s);
    QTest::keyClick(w.get(), Qt::Key_A);
    QTest::keyClick(w.get(), Qt::Key_At);
    QCOMPARE(w->StatusPanel(0)->text(), u" 出勤 ： 2 　退勤 ： 0"_s);
    CardRecord expected = Employee(101, 'A', 0, 1, u"青木"_s);
    expected.header.cellState = true;
    expected.header.punchState = 1;
    expected.header.lastPunch = DateTimeToValue(f.clock.Now());
    expected.Current().Time(1, 16) = 10852;
    QCOMPARE(f.Bytes(u"TC101.dat"_s), EncodeCard(expected));

    // Del takes the last punch back after the employee's Yes.
    f.clock.Advance(20000);
    f.dialog.answers = {true};
    QTest::keyClick(w.get(), Qt::Key_Delete);
    QCOMPARE(f.dialog.asked.last().header, u"井上 さんの 出勤 の入力について"_s);
    QCOMPARE(f.dialog.asked.last().line1, u"08:52 の入力を取り消しますか？"_s);
    QCOMPARE(w->StatusPanel(0)->text(), u" 出勤 ： 1 　退勤 ： 1"_s);

    // Clock-out mode, then inquiry mode clears the undo target.
    QTest::keyClick(w.get(), Qt::Key_F3);
    f.clock.Set(QDateTime(QDate(2026, 12, 16), QTime(17, 45)));
    QTest::keyClick(w.get(), Qt::Key_A);
    QCOMPARE(w->StatusPanel(0)->text(), u" 出勤 ： 0 　退勤 ： 2"_s);
    QTest::keyClick(w.get(), Qt::Key_F4);
    QTest::keyClick(w.get(), Qt::Key_Backspace);
    QCOMPARE(f.dialog.told.last().line1, u"出退勤の入力に連続してないと、取消せません。"_s);
    w->close();

    // Restarted, the board shows what is on disk.
    auto again = f.Start();
    QCOMPARE(again->State().punchState[101], quint8(0)); // out at 17:45: two pairs
    CardBuffer b(f.ctx.folders.data);
    QVERIFY(b.LoadCard(101));
    QCOMPARE(b.Card().Current().Time(2, 16), quint16(11745));
}

void TestTfTC::dragAndDoubleClick() {
    Fixture f;
    f.Register({Employee(101, 'A', 0, 1, u"青木"_s), Employee(102, 'B', 1, 1, u"井上"_s)}, true);
    auto w = f.Start();
    const QByteArray card102 = f.Bytes(u"TC102.dat"_s);
    const QByteArray master = f.Bytes(u"TC100.dat"_s);
    QTest::keyClick(w.get(), Qt::Key_F5);
    // Onto an occupied cell, or from a name to a heading: nothing.
    w->DropCell(0, 1, 1, 1);
    w->DropCell(0, 1, 3, 0);
    QCOMPARE(w->State().cellEmployee[0][1], 101);
    // A heading to an empty heading: the master file is rewritten.
    w->DropCell(0, 0, 2, 0);
    TTCH m;
    LoadMaster(f.ctx.folders.data, m);
    QCOMPARE(m.groupNames[2], u"営業"_s);
    QVERIFY(m.groupNames[0].isEmpty());
    // An employee to an empty cell: only that card changes.
    const QByteArray masterAfterHeading = f.Bytes(u"TC100.dat"_s);
    w->DropCell(0, 1, 3, 5);
    QCOMPARE(w->State().cellEmployee[3][5], 101);
    QCOMPARE(w->State().cellEmployee[0][1], 0);
    QCOMPARE(w->Board()->SelectedColumn(), 3);
    QCOMPARE(f.Bytes(u"TC100.dat"_s), masterAfterHeading);
    QCOMPARE(f.Bytes(u"TC102.dat"_s), card102);
    CardBuffer b(f.ctx.folders.data);
    QVERIFY(b.LoadCard(101));
    QCOMPARE(b.Card().header.column, 3);
    QCOMPARE(b.Card().header.row, 5);
    QCOMPARE(b.Card().header.keyCode, quint16('A'));
    QVERIFY(master != masterAfterHeading);

    // With the option, a double click punches for the selected employee.
    QTest::keyClick(w.get(), Qt::Key_F2);
    w->Board()->Select(1, 1);
    w->DoubleClickCell(1, 1);
    QCOMPARE(w->State().punchState[102], quint8(1));
    w->Board()->Select(2, 2);
    w->DoubleClickCell(2, 2); // an empty cell
    QVERIFY(f.dialog.asked.isEmpty() && f.dialog.told.isEmpty());
}

void TestTfTC::cardWindowAndLog() {
    Fixture f;
    f.Register({Employee(101, 'A', 0, 1, u"青木"_s), Employee(102, 'B', 0, 2, u"井上"_s)});
    auto w = f.Start();
    QList<int> shown; // the employee whose card the card window was run for
    w->Cards()->SetCardWindowRunner([&] {
        QVERIFY(w->Cards()->CardWindow()->Prepare());
        shown << w->State().card.Card().header.employeeNo;
    });
    auto operations = [&] {
        QStringList texts;
        for (const QString& e : w->Cards()->Log()->Entries())
            if (!OperationText(e).isEmpty())
                texts << OperationText(e);
        return texts;
    };
    QVERIFY(operations().contains(u"起動"_s));
    QVERIFY(QFile::exists(f.Data(u"TC300.dat"_s)));

    // Inquiry: the key opens the owner's card; nothing is written.
    const QByteArray card = f.Bytes(u"TC102.dat"_s);
    QTest::keyClick(w.get(), Qt::Key_F4);
    QTest::keyClick(w.get(), Qt::Key_B);
    QCOMPARE(shown, QList<int>{102});
    QCOMPARE(f.Bytes(u"TC102.dat"_s), card);

    // Correction of the selected cell; an empty cell is refused with the system's text.
    QTest::keyClick(w.get(), Qt::Key_F5);
    w->Board()->Select(0, 1);
    w->Action(u"ActTeisei"_s)->trigger();
    QCOMPARE(shown, (QList<int>{102, 101}));
    w->Board()->Select(3, 3);
    w->Action(u"ActTeisei"_s)->setEnabled(true); // reachable from the pop-up menu as well
    w->Action(u"ActTeisei"_s)->trigger();
    QCOMPARE(f.messages.Texts().last(), u"訂正するには、社員のセルをまず選択します。"_s);

    // A clock set by hand is logged.
    w->OnTimeChanged();
    QVERIFY(operations().contains(u"日時変更"_s));
    w->close();
    const QByteArray log = f.Bytes(u"TC300.dat"_s);
    QVERIFY(!log.isEmpty());
    w.reset();
    auto again = f.Start();
    QStringList texts;
    for (const QString& e : again->Cards()->Log()->Entries())
        texts << OperationText(e);
    QVERIFY(texts.contains(u"終了"_s));
    QVERIFY(texts.contains(u"日時変更"_s));
}

void TestTfTC::messageDialogLayouts() {
    TYMsg dlg(nullptr, nullptr);
    dlg.PrepareQuestion({u"青木 さんの 退勤 の入力について"_s, u"出勤の記録が無い、退勤でイイですか？。"_s,
                         u"[いいえ]なら、入力が無かったことにします。"_s});
    QCOMPARE(dlg.windowTitle(), u"問い合わせ"_s);
    QVERIFY(!dlg.PanelYN()->isHidden() && dlg.PanelInfo()->isHidden());
    QCOMPARE(dlg.YNH()->text(), u"青木 さんの 退勤 の入力について"_s);
    QCOMPARE(dlg.YNL2()->text(), u"[いいえ]なら、入力が無かったことにします。"_s);
    QVERIFY(dlg.YesButton()->isDefault());
    dlg.PrepareInfo({u"取消しの入力について"_s, u"出退勤の入力に連続してないと、取消せません。"_s, {}});
    QCOMPARE(dlg.windowTitle(), u"情報"_s);
    QVERIFY(dlg.PanelYN()->isHidden() && !dlg.PanelInfo()->isHidden());
    QCOMPARE(dlg.IL()->text(), u"出退勤の入力に連続してないと、取消せません。"_s);
    QCOMPARE(dlg.YNL1()->font().pixelSize(), 18);
    QVERIFY(dlg.YNL1()->font().bold());
}

void TestTfTC::passwordDialog_entry() {
    QTemporaryDir tmp;
    FakeMessages messages;
    TTCH m;
    m.password = ScramblePassword(u"Pass"_s, LegacyPasswordMask()); // an older installation's
    QCOMPARE(m.password.size(), 16);
    QVERIFY(SaveMaster(tmp.path(), m).ok);
    TPassWordDlg dlg(m, tmp.path(), &messages, nullptr, nullptr);

    dlg.PrepareEntry();
    dlg.EdP()->setText(u"pass"_s); // letter case matters
    dlg.PressOk();
    QCOMPARE(messages.Texts(), QStringList{u"パスワードが違います。"_s});
    QVERIFY(!dlg.Verified());

    dlg.PrepareEntry();
    dlg.EdP()->setText(u"Pass"_s);
    dlg.PressOk();
    QVERIFY(dlg.Verified());
    // The older form has been replaced by a hash, in memory and in the file.
    QVERIFY(IsHashedPassword(m.password));
    TTCH back;
    LoadMaster(tmp.path(), back);
    QCOMPARE(back.password, m.password);
    QCOMPARE(CheckPassword(u"Pass"_s, back.password, 0), PasswordCheck::Correct);
    QCOMPARE(CheckPassword(u"Ｐass"_s, back.password, 0), PasswordCheck::Wrong);

    dlg.PrepareEntry();
    dlg.EdP()->setText(u"Pass"_s);
    dlg.PressOk();
    QVERIFY(dlg.Verified());
}

void TestTfTC::passwordDialog_settings() {
    QTemporaryDir tmp;
    FakeMessages messages;
    TTCH m;
    TPassWordDlg dlg(m, tmp.path(), &messages, nullptr, nullptr);
    dlg.PrepareSettings();
    QVERIFY(!dlg.CBoxPWsiyo()->isChecked());
    dlg.CBoxPWsiyo()->setChecked(true);
    dlg.PressOk();
    dlg.EdN()->setText(u"abc"_s);
    dlg.EdR()->setText(u"abd"_s);
    dlg.PressOk();
    QCOMPARE(messages.Texts(),
             (QStringList{u"新パスワードが入力されていません。"_s, u"双方不一致です。"_s}));
    QVERIFY(m.password.isEmpty());
    dlg.EdR()->setText(u"abc"_s);
    dlg.PressOk();
    QVERIFY(dlg.Changed());
    QCOMPARE(messages.Texts().last(), u"新パスワードを登録しました。"_s);
    QVERIFY(IsHashedPassword(m.password));
    QVERIFY(!m.password.contains(u"abc"_s));
    TTCH back;
    LoadMaster(tmp.path(), back);
    QCOMPARE(back.password, m.password);

    dlg.PrepareSettings();
    QVERIFY(dlg.CBoxPWsiyo()->isChecked());
    dlg.CBoxPWsiyo()->setChecked(false);
    dlg.PressOk();
    QCOMPARE(messages.Texts().last(), u"今後は、パスワード無しの運用となります。"_s);
    LoadMaster(tmp.path(), back);
    QVERIFY(back.password.isEmpty());
}

void TestTfTC::monthShiftStoppedUntilKept() {
    // The archive cannot be written (a file stands where its folder belongs): the month does
    // not turn, a box and the log say why, a punch of the new month is refused with the same
    // words; once the archive can be written the next day check keeps October and turns.
    Fixture f;
    CardRecord a = Employee(101, 'A', 0, 1, u"青木"_s);
    a.Previous().Time(1, 5) = 10830;
    f.Register({a, Employee(102, 'B', 0, 2, u"井上"_s)});
    TTCH m;
    LoadMaster(f.ctx.folders.data, m);
    m.month = 11;
    QVERIFY(SaveMaster(f.ctx.folders.data, m).ok);
    QVERIFY(SaveFileBytes(f.ctx.folders.archive, "not a folder").ok);
    const QByteArray card = f.Bytes(u"TC101.dat"_s), master = f.Bytes(u"TC100.dat"_s);
    f.clock.Set(QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
    auto w = f.Start();
    for (const char16_t* timer : {u"DayCheckTimer", u"MidnightTimer"})
        w->findChild<QTimer*>(QString::fromUtf16(timer))->stop();
    QTRY_COMPARE(f.dialog.told.size(), 1);
    const QString why = f.dialog.told[0].line1;
    QVERIFY2(why.startsWith(u"タイムカードの月替わり（2026/12 へ）を止めています。\n過去のタイムカード 2026-10 を保管できません："_s),
             qPrintable(why));
    QCOMPARE(f.dialog.told[0].header, u"タイムカードの月替わり"_s);
    QVERIFY(w->Cards()->Log()->Entries().filter(u"を止めています。"_s).size() == 1);
    QCOMPARE(f.Bytes(u"TC101.dat"_s), card);
    QCOMPARE(f.Bytes(u"TC100.dat"_s), master);
    QTest::keyClick(w.get(), Qt::Key_F2);
    QTest::keyClick(w.get(), Qt::Key_A);
    QCOMPARE(f.dialog.told.size(), 2);
    QCOMPARE(f.dialog.told[1].line1, why);
    QCOMPARE(f.Bytes(u"TC101.dat"_s), card);
    // Tried again at every check, told once.
    w->CheckTheDay();
    QCOMPARE(f.dialog.told.size(), 2);
    QVERIFY(QFile::remove(f.ctx.folders.archive));
    w->CheckTheDay();
    QVERIFY(QFileInfo(f.ctx.folders.archive + u"/2026-10/TC101.dat"_s).isFile());
    QCOMPARE(w->State().master.month, quint16(12));
    QVERIFY(w->Cards()->Log()->Entries().filter(u"止めていた月替わりを行いました。"_s).size() == 1);
    f.clock.Set(QDateTime(QDate(2026, 12, 1), QTime(8, 1)));
    QTest::keyClick(w.get(), Qt::Key_A);
    CardBuffer b(f.ctx.folders.data);
    QVERIFY(b.LoadCard(101));
    QCOMPARE(b.Card().Current().Time(1, 1), quint16(10801));
    QCOMPARE(f.dialog.told.size(), 2);
}

QTEST_MAIN(TestTfTC)
#include "tst_tftc.moc"
