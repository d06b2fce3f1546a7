#include "base/Helpers.h"
#include "base/Settings.h"
#include "ui/DisplayChoice.h"
#include "ui/HelpWindow.h"
#include "ui/IdleClose.h"
#include "ui/HintTiming.h"
#include "ui/KeyMap.h"
#include "ui/MessageBox.h"
#include "ui/PathLabel.h"
#include "ui/SingleInstance.h"
#include "ui/Sound.h"
#include "base/Modules.h"
#include "ui/TimeChangeNotifier.h"
#include "ui/FileDialogs.h"
#include "ui/Fonts.h"
#include "ui/Translations.h"
#include "ui/WavFile.h"
#include "ui/WindowPlacement.h"
#include "support/WavFiles.h"

#include <atomic>
#include <cstring>
#include <ctime>
#include <csignal>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QDir>
#include <QRegularExpression>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QTranslator>
#include <QRadioButton>
#include <QTreeView>
#include <QTabWidget>
#include <QGroupBox>
#include <QDialog>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QToolButton>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QThread>
#include <QToolTip>
#include <QUuid>

using namespace Qt::StringLiterals;

class TestUi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void modules_data();
    void modules();
    void keyMap_data();
    void keyMap();
    void helpPages();
    void singleInstance();
    void singleInstance_otherSilent_data();
    void singleInstance_otherSilent();
    void singleInstance_killedOwnerLetsGo();
    void timeChange();
    void messageBox_titleAndPlace();
    void messageBox_longTextWrapsInsideWorkArea();
    void hintTiming();
    void menuOverflowIcon();
    void placement_restoreThenSaveIsIdentity();
    void placement_fitsAndKeepsWhatWasNotUsed();
    void wavCheck_data();
    void wavCheck();
    void standardDialogsSpeakJapanese();
    void qtDialogsFullyJapanese();
    void pathLabel();
    void displayChoice_data();
    void displayChoice();
    void displayEnvironment();
    void chosenPlatform_data();
    void chosenPlatform();
    void idleClose();
    void uiFontHasJapanese();
};

namespace {
QString UniqueName() { return u"pontrec-test-"_s + QUuid::createUuid().toString(QUuid::Id128); }

class RecordingHelp : public HelpService {
public:
    QList<int> contexts;
    void ShowHelp(int context) override { contexts << context; }
};
} // namespace

// A module is taken from the first folder that holds it; a missing or damaged one gives
// nullptr and says why, and the program goes on.
void TestUi::modules_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("fileInFirstFolder"); // empty: none
    QTest::addColumn<bool>("buildFolderToo");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("error");
    QTest::newRow("built module") << u"sound"_s << QByteArray() << true << true << QString();
    QTest::newRow("missing") << u"nosuch"_s << QByteArray() << true << false
                             << u"pontrec_nosuch.so: not found"_s;
    QTest::newRow("damaged, a good one further on")
        << u"sound"_s << QByteArray("not a library") << true << true << QString();
    QTest::newRow("damaged only") << u"sound"_s << QByteArray("not a library") << false << false
                                  << u"pontrec_sound.so"_s;
}

void TestUi::modules() {
    QFETCH(QString, name);
    QFETCH(QByteArray, fileInFirstFolder);
    QFETCH(bool, buildFolderToo);
    QFETCH(bool, loads);
    QFETCH(QString, error);
    QTemporaryDir first;
    if (!fileInFirstFolder.isEmpty()) {
        QFile f(first.filePath(ModuleLoader::FileName(name)));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(fileInFirstFolder) > 0);
    }
    QStringList folders{first.path()};
    if (buildFolderToo)
        folders << QStringLiteral(PONTREC_MODULE_BUILD_DIR);
    ModuleLoader modules(folders);
    SoundModule* m = modules.Load<SoundModule>(name);
    QCOMPARE(m != nullptr, loads);
    QVERIFY2(modules.ErrorText().contains(error), qPrintable(modules.ErrorText()));
    if (loads) {
        QVERIFY(modules.ErrorText().isEmpty());
        QCOMPARE(modules.Load<SoundModule>(name), m); // loaded once
        QVERIFY(m->CreateSound() != nullptr);
    }
}

void TestUi::keyMap_data() {
    QTest::addColumn<uint>("scan"); // xkb key code: evdev + 8; 0 when the platform gives none
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("vk");
    QTest::newRow("A by position") << 38u << int(Qt::Key_A) << false << 65;
    QTest::newRow("Shift+1 prints ! but is key 49") << 10u << int(Qt::Key_Exclam) << false << 49;
    QTest::newRow("@ key whatever a US layout prints") << 34u << int(Qt::Key_BracketLeft) << false
                                                       << 192;
    QTest::newRow("yen key") << 132u << int(Qt::Key_yen) << false << 220;
    QTest::newRow(": key") << 48u << int(Qt::Key_Apostrophe) << false << 186;
    QTest::newRow("pad 5 with NumLock") << 84u << int(Qt::Key_5) << true << 101;
    QTest::newRow("pad 5 without NumLock") << 84u << int(Qt::Key_Clear) << true << 0;
    QTest::newRow("pad . without NumLock is Del") << 91u << int(Qt::Key_Delete) << true << 0;
    QTest::newRow("pad /") << 106u << int(Qt::Key_Slash) << true << 111;
    QTest::newRow("Backspace") << 22u << int(Qt::Key_Backspace) << false << 8;
    QTest::newRow("no scan code: @") << 0u << int(Qt::Key_At) << false << 192;
    QTest::newRow("no scan code: pad 7") << 0u << int(Qt::Key_7) << true << 103;
    QTest::newRow("no scan code: F2") << 0u << int(Qt::Key_F2) << false << 0;
}

void TestUi::keyMap() {
    QFETCH(uint, scan);
    QFETCH(int, qtKey);
    QFETCH(bool, keypad);
    QFETCH(int, vk);
    QCOMPARE(VirtualKeyOf(scan, qtKey, keypad), vk);
}

void TestUi::helpPages() {
    QCOMPARE(HelpPagePath(90), u":/help/90.html"_s);
    QCOMPARE(HelpPagePath(4711), u":/help/0.html"_s); // a missing page: the first page
    HelpWindowService help;
    help.ShowHelp(4711);
    auto* browser = help.Window()->findChild<QTextBrowser*>();
    QVERIFY(browser);
    QVERIFY(browser->toPlainText().contains(u"ポントレック"_s));
    help.ShowHelp(170);
    QVERIFY(browser->toPlainText().contains(u"月間カレンダー"_s));
    // Esc closes the viewer, wherever its focus is; the next help opens it again.
    QWidget* viewer = help.Window();
    QCOMPARE(viewer->windowTitle(), u"ポントレック ヘルプ"_s);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    viewer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    browser->setFocus();
    QTest::keyClick(browser, Qt::Key_Escape);
    QVERIFY(!viewer->isVisible());
    help.ShowHelp(90);
    QVERIFY(viewer->isVisible());
    QCOMPARE(help.Window(), viewer);
}

void TestUi::singleInstance() {
    // The running instance answers from its own event loop, as a recorder that works does.
    const QString name = UniqueName();
    QThread thread;
    auto* first = new SingleInstance(name);
    first->moveToThread(&thread);
    connect(&thread, &QThread::finished, first, &QObject::deleteLater);
    std::atomic<bool> activated = false;
    connect(first, &SingleInstance::ActivationRequested, first, [&] { activated = true; },
            Qt::DirectConnection);
    thread.start();
    const auto stop = qScopeGuard([&thread] {
        thread.quit();
        thread.wait();
    });
    SingleInstance::Start firstStart = SingleInstance::Start::OtherSilent;
    QMetaObject::invokeMethod(first, [&] { firstStart = first->Acquire(); },
                              Qt::BlockingQueuedConnection);
    QCOMPARE(firstStart, SingleInstance::Start::Alone);
    // Only this user may ask the running recorder to come forward.
    const QFileInfo socket(SingleInstance::SocketPath(name));
    QVERIFY(socket.exists());
    QCOMPARE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                     QFile::WriteOther),
             QFile::Permissions());
    SingleInstance second(name);
    QCOMPARE(second.Acquire(), SingleInstance::Start::OtherShown);
    QTRY_VERIFY(activated);
}

// A recorder killed outright leaves its lock file behind; the next start runs all the same,
// while the killed one would have been refused as long as it lived.
void TestUi::singleInstance_killedOwnerLetsGo() {
    const QString name = UniqueName();
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        SingleInstance owner(name);
        const char c = owner.Acquire() == SingleInstance::Start::Alone ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
    ::close(ready[0]);
    QCOMPARE(c, 'y');
    {
        SingleInstance second(name);
        QCOMPARE(second.Acquire(200), SingleInstance::Start::OtherSilent);
    }
    QVERIFY(QFileInfo::exists(SingleInstance::LockPath(name)));
    ::kill(child, SIGKILL);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(QFileInfo::exists(SingleInstance::LockPath(name)));
    SingleInstance next(name);
    QCOMPARE(next.Acquire(200), SingleInstance::Start::Alone);
    QFile::remove(SingleInstance::LockPath(name));
}

// A recorder that holds the lock but does not answer (hung, or its listener gone): a second
// start must not run beside it, and must not end without a word either.
void TestUi::singleInstance_otherSilent_data() {
    QTest::addColumn<bool>("listening");
    QTest::newRow("lock held, nobody listens") << false;
    QTest::newRow("listener that never answers") << true;
}

void TestUi::singleInstance_otherSilent() {
    QFETCH(bool, listening);
    const QString name = UniqueName();
    QLockFile held(SingleInstance::LockPath(name));
    QVERIFY(held.tryLock(0));
    // A socket that takes connections into its queue but never accepts them.
    const int hung = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const auto closeHung = qScopeGuard([hung, name] {
        ::close(hung);
        QFile::remove(SingleInstance::SocketPath(name));
    });
    if (listening) {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(SingleInstance::SocketPath(name));
        QVERIFY(size_t(path.size()) < sizeof addr.sun_path);
        std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
        QVERIFY(::bind(hung, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0);
        QVERIFY(::listen(hung, 4) == 0);
    }
    SingleInstance second(name);
    QCOMPARE(second.Acquire(300), SingleInstance::Start::OtherSilent);
    QVERIFY(SingleInstance::SilentOtherText().contains(u"起動を中止"_s));
}

void TestUi::timeChange() {
    TimeChangeNotifier notifier;
    QVERIFY(notifier.IsActive());
    QSignalSpy spy(&notifier, &TimeChangeNotifier::TimeChanged);
    // Setting the wall clock to what it already says is a set all the same; it needs the
    // right to set the clock, which not every machine running the tests gives.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (clock_settime(CLOCK_REALTIME, &now) != 0)
        QSKIP("no right to set the clock here");
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.size(), 1);
    // Armed again: the next set is told as well.
    clock_gettime(CLOCK_REALTIME, &now);
    QVERIFY(clock_settime(CLOCK_REALTIME, &now) == 0);
    QVERIFY(spy.wait(5000));
}

void TestUi::messageBox_titleAndPlace() {
    RecordingHelp help;
    QWidget window;
    window.setWindowTitle(u"ログ"_s);
    window.setGeometry(100, 100, 600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The recorder's boxes carry its name, whatever the window's title is.
    CenteredMessageService recorder(&help);
    auto box = recorder.Make(u"訂正ログのデータ異常。"_s, MsgKind::Error, MsgOk | MsgHelp, 165,
                             &window);
    QCOMPARE(box->windowTitle(), u"ポントレック"_s);
    QCOMPARE(box->pos(), CenteredMessagePos(window.frameGeometry()));
    // The help button opens the context beside the box and does not close it.
    const auto buttons = box->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons)
        if (b->text() == u"ヘルプ(&H)"_s)
            b->click();
    QCOMPARE(help.contexts, QList<int>{165});
    QCOMPARE(box->result(), 0);

    // The browse tool's boxes carry its application title: the browse window's title.
    CenteredMessageService browse(&help, QString());
    window.setWindowTitle(u"山田 - 縦覧"_s);
    QCOMPARE(browse.Make(u"x"_s, MsgKind::Information, MsgOk, 750, &window)->windowTitle(),
             u"山田 - 縦覧"_s);

    // A box placed at a point of the window (below a board cell) has its corner there.
    box = recorder.Make(u"新規登録の社員に割当てるキーがありません。"_s, MsgKind::Information,
                        MsgOk | MsgHelp, 100, &window);
    box->PlaceAt(window.mapToGlobal(QPoint(10, 60)));
    QCOMPARE(box->pos(), window.mapToGlobal(QPoint(10, 60)));
}

void TestUi::messageBox_longTextWrapsInsideWorkArea() {
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setGeometry(work.right() - 549, work.top() + 40, 549, 375);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    RecordingHelp help;
    CenteredMessageService messages(&help, u"ポントレック"_s);
    const QString path = u"/home/someone/.local/share/Pontrec Rodo/Pontrec/DAT/TC103.dat"_s;
    const QString text =
        u"TC103.dat: Existing file "_s + path + u" is not writable"_s + u"。保存できません。"_s;
    auto box = messages.Make(text, MsgKind::Error, MsgOk, 0, &window);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QVERIFY2(work.contains(box->frameGeometry()),
             qPrintable(u"box %1,%2 %3x%4"_s.arg(box->x()).arg(box->y()).arg(box->width())
                            .arg(box->height())));
    QLabel* label = box->TextLabel();
    QVERIFY(label->width() <= CenteredMessageBox::kMaxTextWidth);
    // Wrapped, and every line shown whole.
    QVERIFY(label->height() >= 2 * label->fontMetrics().lineSpacing());
    QVERIFY(label->height() >= label->heightForWidth(label->width()));

    // A short text stays on one line.
    box = messages.Make(u"再読み込み完了しました。"_s, MsgKind::Information, MsgOk, 750, &window);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    label = box->TextLabel();
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
    QVERIFY(label->heightForWidth(label->width()) < 2 * label->fontMetrics().lineSpacing());
}

// Hints come after the pointer rested one second and go after four.
void TestUi::hintTiming() {
    SetUpHintTiming(*qApp);
    QWidget window;
    window.setToolTip(u"解説ページへ"_s);
    window.resize(200, 100);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QElapsedTimer clock;
    QTest::mouseMove(&window, QPoint(50, 50));
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 3000);
    const qint64 appeared = clock.elapsed();
    QVERIFY2(appeared >= 900, qPrintable(QString::number(appeared)));
    QCOMPARE(QToolTip::text(), u"解説ページへ"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 8000);
    const qint64 shown = clock.elapsed() - appeared;
    QVERIFY2(shown >= 3500 && shown <= 5500, qPrintable(QString::number(shown)));
}

// The style makes the menu bar's overflow icon only when it is drawn; a bar too narrow for
// its menus shows the same icon as the platform style's.
void TestUi::menuOverflowIcon() {
    SetUpHintTiming(*qApp);
    QMainWindow window;
    for (int i = 0; i < 12; ++i)
        window.menuBar()->addMenu(u"メニュー%1(&M)"_s.arg(i))->addAction(u"項目"_s);
    window.resize(160, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QToolButton* more = nullptr;
    for (QToolButton* b : window.menuBar()->findChildren<QToolButton*>())
        if (b->isVisible())
            more = b;
    QVERIFY(more);
    QVERIFY(!more->icon().isNull());
    const QSize size(16, 16);
    const QImage drawn = more->icon().pixmap(size).toImage();
    QVERIFY(!drawn.isNull());
    const auto* proxy = qobject_cast<QProxyStyle*>(qApp->style());
    QVERIFY(proxy);
    const QImage expected =
        proxy->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)
            .pixmap(size).toImage();
    QCOMPARE(drawn.convertToFormat(QImage::Format_ARGB32),
             expected.convertToFormat(QImage::Format_ARGB32));
    // Not a blank picture: some pixel is drawn.
    bool anyInk = false;
    for (int y = 0; y < drawn.height() && !anyInk; ++y)
        for (int x = 0; x < drawn.width() && !anyInk; ++x)
            anyInk = qAlpha(drawn.pixel(x, y)) > 0;
    QVERIFY(anyInk);
}

// Whatever frame the platform gives a window, a run that moves nothing writes back what it
// read.
void TestUi::placement_restoreThenSaveIsIdentity() {
    MemorySettingsStore settings;
    const PlacementKeys keys{u"SubWnd"_s, u"L"_s, u"T"_s, u"W"_s, u"H"_s};
    const QRect stored(130, 110, 300, 200);
    settings.SetValue(u"SubWnd"_s, u"L"_s, stored.x());
    settings.SetValue(u"SubWnd"_s, u"T"_s, stored.y());
    settings.SetValue(u"SubWnd"_s, u"W"_s, stored.width());
    settings.SetValue(u"SubWnd"_s, u"H"_s, stored.height());
    for (int run = 0; run < 3; ++run) {
        QWidget window;
        auto* placement = new WindowPlacement(window, settings, keys);
        QVERIFY(placement->HasStoredPosition());
        placement->Restore(QPoint(20, 20), QSize(100, 100));
        placement->Fit();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.frameGeometry().topLeft(), stored.topLeft());
        QCOMPARE(window.size(), stored.size());
        placement->Save();
        QCOMPARE(QRect(settings.ReadInt(u"SubWnd"_s, u"L"_s, 0),
                       settings.ReadInt(u"SubWnd"_s, u"T"_s, 0),
                       settings.ReadInt(u"SubWnd"_s, u"W"_s, 0),
                       settings.ReadInt(u"SubWnd"_s, u"H"_s, 0)),
                 stored);
    }
}

void TestUi::placement_fitsAndKeepsWhatWasNotUsed() {
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    MemorySettingsStore settings;
    const PlacementKeys keys{u"SubWnd"_s, u"L"_s, u"T"_s, {}, u"H"_s};
    settings.SetValue(u"SubWnd"_s, u"L"_s, work.right() + 500); // beyond the right edge
    settings.SetValue(u"SubWnd"_s, u"H"_s, work.height() + 300); // taller than the screen
    {
        QWidget window;
        WindowPlacement placement(window, settings, keys);
        QVERIFY(!placement.HasStoredPosition());
        placement.Restore(QPoint(40, 30), QSize(250, 100));
        placement.Fit();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(work.contains(window.frameGeometry()));
        QCOMPARE(window.frameGeometry().height(), work.height());
        QCOMPARE(window.width(), 250);
        placement.Save();
        QVERIFY(!settings.Value(u"SubWnd"_s, u"W"_s).isValid()); // the width is not kept
        QCOMPARE(settings.ReadInt(u"SubWnd"_s, u"T"_s, -1), window.y());
    }
    // A window that was never shown in a run writes back what it read, and nothing else.
    MemorySettingsStore untouched;
    untouched.SetValue(u"SubWnd"_s, u"L"_s, 77);
    {
        QWidget window;
        WindowPlacement placement(window, untouched, keys);
        placement.Save();
    }
    QCOMPARE(untouched.Values().size(), 1);
    QCOMPARE(untouched.ReadInt(u"SubWnd"_s, u"L"_s, 0), 77);
}

void TestUi::wavCheck_data() {
    QTest::addColumn<QByteArray>("file"); // empty: no such file
    QTest::addColumn<QString>("reason");  // empty: playable
    const QString only = u"再生できるのは、拡張形式でない 8・16・32 ビット整数の PCM です。"_s;
    QTest::newRow("16-bit PCM") << WavBytes(16) << QString();
    QTest::newRow("8-bit stereo") << WavBytes(8, WavKind::Pcm, 2) << QString();
    QTest::newRow("32-bit PCM") << WavBytes(32) << QString();
    QTest::newRow("32-bit PCM, extensible (sox's default)")
        << WavBytes(32, WavKind::Extensible)
        << u"標本の形式が 32 ビット整数の PCM（拡張形式の WAV）です。"_s + only;
    QTest::newRow("32-bit float")
        << WavBytes(32, WavKind::Float) << u"標本の形式が 32 ビット浮動小数点です。"_s + only;
    QTest::newRow("24-bit PCM")
        << WavBytes(24) << u"標本の形式が 24 ビット整数の PCM です。"_s + only;
    QTest::newRow("no data") << WavBytes(16).left(36)
                             << u"音のデータがありません。"_s;
    QTest::newRow("not a WAV") << QByteArray("ID3\x03 some other sound")
                               << u"WAV 形式のファイルではありません。"_s;
    QTest::newRow("missing") << QByteArray() << u"ファイルを開けません。"_s;
}

void TestUi::wavCheck() {
    // The header decides, before the sound service ever sees the file.
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"音.wav"_s);
    if (!file.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(file) == file.size());
    }
    const WavCheck check = CheckWavFile(path);
    QCOMPARE(check.playable, reason.isEmpty());
    QCOMPARE(check.reason, reason);
    if (!check.playable)
        QCOMPARE(UnplayableWavText(check), u"この WAV ファイルは再生できません。\n"_s + reason);
}

// With Qt's Japanese texts loaded, as both programs do at start, the save dialog the programs
// open asks in Japanese: its accept button reads 保存, its cancel button キャンセル.
void TestUi::standardDialogsSpeakJapanese() {
    QVERIFY2(LoadQtTranslations(*qApp), "qtbase_ja missing (Debian package qt6-translations-l10n)");
    QTemporaryDir dir;
    QStringList seen;
    QTimer::singleShot(0, this, [&seen] {
        QTRY_VERIFY(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()));
        auto* dialog = static_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        for (const QPushButton* b : dialog->findChild<QDialogButtonBox*>()->findChildren<QPushButton*>())
            seen << b->text();
        for (const QLabel* l : dialog->findChildren<QLabel*>())
            seen << l->text();
        dialog->reject();
    });
    QtFileDialogService files;
    const QString chosen =
        files.SaveFileName(nullptr, {u"保存"_s, dir.path(), u"x.csv"_s, u"CSV (*.csv)|*.csv"_s, 1, u"csv"_s});
    QVERIFY(chosen.isEmpty());
    const QString all = seen.join(u'|').remove(u'&');
    QVERIFY2(all.contains(u"保存"_s), qPrintable(all));
    QVERIFY2(all.contains(u"キャンセル"_s), qPrintable(all));
    QVERIFY2(!all.contains(u"Save"_s) && !all.contains(u"Cancel"_s) && !all.contains(u"File name"_s),
             qPrintable(all));
}

namespace {
// Every text Qt asks for and no catalogue answers: installed before the catalogues, it is asked
// last.
class UntranslatedTexts : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        const QString c = QString::fromUtf8(context);
        // Key names and the layout direction: no text of a dialog.
        if (c != u"QShortcut"_s && c != u"QGuiApplication"_s && source && *source)
            missed << c + u": "_s + QString::fromUtf8(source);
        return {};
    }
    bool isEmpty() const override { return false; }
    mutable QStringList missed;
};

// The texts a window shows: its title, buttons, labels, group boxes, tabs and hints.
QStringList ShownTexts(const QWidget* window) {
    QStringList texts{window->windowTitle()};
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window))
            continue;
        if (auto* b = qobject_cast<const QAbstractButton*>(w))
            texts << b->text();
        else if (auto* l = qobject_cast<const QLabel*>(w))
            texts << l->text();
        else if (auto* g = qobject_cast<const QGroupBox*>(w))
            texts << g->title();
        else if (auto* t = qobject_cast<const QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                texts << t->tabText(i);
        texts << w->toolTip();
    }
    texts.removeAll(QString());
    return texts;
}

// The user's own names the dialogs show as they are: the printers' names, descriptions,
// locations and models as the print system gives them ("Local Raw Printer" of a raw queue),
// and the fonts' families.
QStringList UsersNames() {
    QStringList names;
    for (const QPrinterInfo& printer : QPrinterInfo::availablePrinters())
        names << printer.printerName() << printer.description() << printer.location()
              << printer.makeAndModel();
    names << QFontDatabase::families();
    names.removeAll(QString());
    names.removeDuplicates();
    // The longest first: a name that holds another is taken out whole.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return names;
}

// The text with every whole occurrence of a name (not part of a longer word) left out.
QString WithoutName(QString text, const QString& name) {
    const auto letter = [&text](qsizetype i) {
        return i >= 0 && i < text.size() && text[i].unicode() < 128 && text[i].isLetterOrNumber();
    };
    for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + 1))
        if (!letter(at - 1) && !letter(at + name.size()))
            text.replace(at, name.size(), u" "_s);
    return text;
}

// An English word among the texts: three letters or more, other than names that stay as
// they are and the user's own names (usersNames).
QStringList EnglishWords(const QStringList& texts, const QStringList& usersNames) {
    static const QRegularExpression word(u"[A-Za-z]{3,}"_s);
    static const QStringList names{u"PDF"_s, u"CSV"_s, u"csv"_s, u"tmp"_s};
    QStringList found;
    for (const QString& text : texts) {
        if (text.startsWith(u'/'))
            continue;
        QString ours = text;
        for (const QString& name : usersNames)
            ours = WithoutName(ours, name);
        for (const QRegularExpressionMatch& m : word.globalMatch(ours))
            if (!names.contains(m.captured()))
                found << text;
    }
    found.removeDuplicates();
    return found;
}
} // namespace

// The dialogs the programs open (file, print with its options and printer properties, page
// set-up) with every text in Japanese: Qt's catalogue, then the programs' own for what it
// lacks ("Pages", the choice of a page range, among them).
void TestUi::qtDialogsFullyJapanese() {
    auto* untranslated = new UntranslatedTexts;
    QCoreApplication::installTranslator(untranslated);
    const auto remove = qScopeGuard([untranslated] {
        QCoreApplication::removeTranslator(untranslated);
        delete untranslated;
    });
    // Installed after the recorder of what is missed, the catalogues are asked before it.
    QVERIFY(LoadQtTranslations(*qApp));
    QVERIFY(QFile::exists(QtDialogsCatalogue()));
    untranslated->missed.clear();

    // The save dialog in its detail view, over a folder with a folder and a file in it.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"Archive"_s));
    QFile file(dir.filePath(u"TCJ00.csv"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QStringList shown, types;
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()));
        auto* dialog = static_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        dialog->findChild<QToolButton*>(u"detailModeButton"_s)->click();
        auto* view = dialog->findChild<QTreeView*>(u"treeView"_s);
        QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 2);
        for (int row = 0; row < 2; ++row)
            types << view->model()->index(row, 2, view->rootIndex()).data().toString();
        for (int column = 0; column < view->model()->columnCount(); ++column)
            shown << view->model()->headerData(column, Qt::Horizontal).toString();
        shown << ShownTexts(dialog);
        dialog->reject();
    });
    QtFileDialogService files;
    files.SaveFileName(nullptr, {u"保存"_s, dir.path(), u"x.csv"_s, u"CSV (*.csv)|*.csv"_s, 1, u"csv"_s});
    QVERIFY2(types.contains(u"フォルダ"_s), qPrintable(types.join(u'|')));

    // The print dialog with its options shown, as a card is printed.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog print(&printer);
    print.setMinMax(1, 2);
    print.show();
    QVERIFY(QTest::qWaitForWindowExposed(&print));
    for (QPushButton* b : print.findChildren<QPushButton*>())
        if (b->text().contains(u">>"_s))
            b->click();
    auto* pages = print.findChild<QRadioButton*>(u"pagesRadioButton"_s);
    QVERIFY(pages && pages->isVisible());
    QCOMPARE(pages->text(), u"ページ指定"_s);
    QVERIFY(print.findChild<QLineEdit*>(u"pagesLineEdit"_s)->toolTip().startsWith(u"ページ"_s));
    QCOMPARE(print.findChild<QGroupBox*>(u"duplex"_s)->title(), u"両面印刷"_s);
    shown << ShownTexts(&print);

    // Its printer properties, and the page set-up.
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget() &&
                    QApplication::activeModalWidget() != &print);
        QWidget* properties = QApplication::activeModalWidget();
        QVERIFY(QTest::qWaitForWindowExposed(properties));
        shown << ShownTexts(properties);
        properties->close();
    });
    print.findChild<QPushButton*>(u"properties"_s)->click();
    print.reject();
    QPageSetupDialog setup(&printer);
    setup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&setup));
    shown << ShownTexts(&setup);
    setup.reject();

    untranslated->missed.removeDuplicates();
    QVERIFY2(untranslated->missed.isEmpty(), qPrintable(untranslated->missed.join(u'\n')));
    const QStringList english = EnglishWords(shown, UsersNames());
    QVERIFY2(english.isEmpty(), qPrintable(english.join(u'|')));
    QVERIFY2(shown.join(u'|').contains(u"印刷範囲"_s), qPrintable(shown.join(u'|')));
}

// A long path is shortened in the middle to the label's width and shortened anew when the width
// changes; the whole path stays in the label and in its hint.
void TestUi::pathLabel() {
    const QString path = u"/home/tanaka/書類/タイムカード/二〇二六年/十二月/出勤の音.wav"_s;
    PathLabel label;
    label.resize(160, 24);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    label.SetPath(path);
    QCOMPARE(label.Path(), path);
    QCOMPARE(label.property("path").toString(), path);
    QCOMPARE(label.toolTip(), path);
    auto shortened = [&label] {
        const QString text = label.text();
        return text.contains(u'…') && text.startsWith(u'/') && text.endsWith(u".wav"_s) &&
               label.fontMetrics().horizontalAdvance(text) <= label.contentsRect().width();
    };
    QVERIFY2(shortened(), qPrintable(label.text()));
    const int whole = label.fontMetrics().horizontalAdvance(path);
    label.resize(whole + 40, 24);
    QTRY_COMPARE(label.text(), path);
    label.resize(120, 24);
    QTRY_VERIFY2(shortened(), qPrintable(label.text()));
    label.SetPath(u"/tmp"_s);
    QCOMPARE(label.text(), u"/tmp"_s);
}

// The window system a start chooses from its environment: xcb wherever an X server (Xwayland
// on a Wayland desktop) is named, unless the user named a platform; Wayland only where it is
// the one window system there is; otherwise none, and the program says so.
void TestUi::displayChoice_data() {
    QTest::addColumn<QString>("qpa");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("session");
    QTest::addColumn<bool>("plugin"); // Qt's Wayland platform installed
    QTest::addColumn<bool>("socket"); // the compositor's socket there
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("platform");
    using K = DisplayChoice::Kind;
    const QString none;
    const QString x0 = u":0"_s, w0 = u"wayland-0"_s, wl = u"wayland"_s, xcb = u"xcb"_s;
    // Debian's GNOME session: Wayland, with Xwayland named in DISPLAY.
    QTest::newRow("GNOME on Wayland")
        << none << none << x0 << w0 << wl << true << true << int(K::Xcb) << xcb;
    QTest::newRow("Wayland session type only")
        << none << none << x0 << none << wl << true << true << int(K::Xcb) << xcb;
    QTest::newRow("Wayland display only")
        << none << none << u":1"_s << u"wayland-1"_s << none << false << true << int(K::Xcb) << xcb;
    QTest::newRow("X11 session")
        << none << none << x0 << none << u"x11"_s << false << false << int(K::Xcb) << xcb;
    QTest::newRow("the user's platform")
        << wl << none << x0 << w0 << wl << true << true << int(K::AsChosen) << none;
    QTest::newRow("the user's offscreen, no display")
        << u"offscreen"_s << none << none << none << none << false << false << int(K::AsChosen)
        << none;
    QTest::newRow("-platform on the command line")
        << none << wl << x0 << w0 << wl << true << true << int(K::AsChosen) << none;
    QTest::newRow("an empty QT_QPA_PLATFORM chooses nothing")
        << none << none << x0 << w0 << wl << true << true << int(K::Xcb) << xcb;
    QTest::newRow("Wayland without Xwayland")
        << none << none << none << w0 << wl << true << true << int(K::Wayland) << wl;
    QTest::newRow("Wayland without Xwayland or Qt's Wayland")
        << none << none << none << w0 << wl << false << true << int(K::None) << none;
    QTest::newRow("a Wayland display that is not there")
        << none << none << none << u"wayland-9"_s << wl << true << false << int(K::None) << none;
    QTest::newRow("a Wayland session type, no display")
        << none << none << none << none << wl << true << false << int(K::None) << none;
    QTest::newRow("no display at all")
        << none << none << none << none << u"tty"_s << true << false << int(K::None) << none;
}

void TestUi::displayChoice() {
    QFETCH(QString, qpa);
    QFETCH(QString, argument);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, session);
    QFETCH(bool, plugin);
    QFETCH(bool, socket);
    QFETCH(int, kind);
    QFETCH(QString, platform);
    const DisplayEnvironment env{qpa, argument, display, wayland, session, plugin, socket};
    const DisplayChoice choice = ChooseDisplay(env);
    QCOMPARE(int(choice.kind), kind);
    QCOMPARE(choice.platform, platform);
    if (choice.kind == DisplayChoice::Kind::None) {
        const QString line = NoDisplayText(u"ポントレック"_s, env);
        QVERIFY2(line.startsWith(u"ポントレック: 画面"_s) && !line.contains(u'\n'), qPrintable(line));
    }
}

// What the start reads: Qt's -platform option in either spelling, and the environment.
void TestUi::displayEnvironment() {
    const QByteArray saved = qgetenv("DISPLAY");
    const auto restore = qScopeGuard([&saved] { qputenv("DISPLAY", saved); });
    qputenv("DISPLAY", ":7");
    QByteArray program("Pontrec"), dashes("--platform"), single("-platform"), name("offscreen");
    char* twoDashes[] = {program.data(), dashes.data(), name.data(), nullptr};
    DisplayEnvironment env = CurrentDisplayEnvironment(3, twoDashes);
    QCOMPARE(env.platformArgument, u"offscreen"_s);
    QCOMPARE(env.display, u":7"_s);
    char* oneDash[] = {program.data(), single.data(), name.data(), nullptr};
    QCOMPARE(CurrentDisplayEnvironment(3, oneDash).platformArgument, u"offscreen"_s);
    char* last[] = {program.data(), single.data(), nullptr}; // no name after it: not an option
    QVERIFY(CurrentDisplayEnvironment(2, last).platformArgument.isEmpty());
}

// A platform the user chose, without its server, ends the start with one line: xcb without an
// X server, Wayland without its compositor or without Qt's Wayland platform; of a list, only
// when none of them can start. Other platforms are taken as they are.
void TestUi::chosenPlatform_data() {
    QTest::addColumn<QString>("qpa");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<bool>("plugin");
    QTest::addColumn<bool>("socket");
    QTest::addColumn<int>("xServer"); // -1: not to be asked; 0 or 1: its answer
    QTest::addColumn<QStringList>("platforms");
    QTest::addColumn<QString>("problem"); // empty: it may start
    const QString none, xcb = u"xcb"_s, wl = u"wayland"_s, x9 = u":9"_s, w9 = u"wayland-9"_s;
    const QString chosenXcb = u"（QT_QPA_PLATFORM=xcb）。DISPLAY が設定されていません。"_s;
    const QString noCompositor = u"（QT_QPA_PLATFORM=wayland）。Wayland の画面 wayland-0 がありません。"_s;
    QTest::newRow("xcb without DISPLAY")
        << xcb << none << none << none << true << false << -1 << QStringList{xcb} << chosenXcb;
    QTest::newRow("xcb, its X server does not answer")
        << xcb << none << x9 << none << true << false << 0 << QStringList{xcb}
        << u"（QT_QPA_PLATFORM=xcb）。X の画面 :9 に接続出来ません。"_s;
    QTest::newRow("xcb, its X server answers")
        << xcb << none << x9 << none << false << false << 1 << QStringList{xcb} << none;
    QTest::newRow("xcb with options, without DISPLAY")
        << u"xcb:nograb"_s << none << none << none << true << false << -1 << QStringList{xcb}
        << u"（QT_QPA_PLATFORM=xcb:nograb）。DISPLAY が設定されていません。"_s;
    QTest::newRow("wayland without a compositor")
        << wl << none << x9 << none << true << false << -1 << QStringList{wl} << noCompositor;
    QTest::newRow("wayland, the named compositor not there")
        << wl << none << none << w9 << true << false << -1 << QStringList{wl}
        << u"（QT_QPA_PLATFORM=wayland）。Wayland の画面 wayland-9 がありません。"_s;
    QTest::newRow("wayland without Qt's Wayland")
        << wl << none << none << w9 << false << true << -1 << QStringList{wl}
        << u"（QT_QPA_PLATFORM=wayland）。Qt の Wayland 用プラグインがありません。"_s;
    QTest::newRow("wayland with its compositor")
        << wl << none << none << w9 << true << true << -1 << QStringList{wl} << none;
    QTest::newRow("wayland-egl without a compositor")
        << u"wayland-egl"_s << none << none << none << true << false << -1
        << QStringList{u"wayland-egl"_s}
        << u"（QT_QPA_PLATFORM=wayland-egl）。Wayland の画面 wayland-0 がありません。"_s;
    QTest::newRow("wayland then xcb, neither there")
        << u"wayland;xcb"_s << none << x9 << none << true << false << 0 << QStringList{wl, xcb}
        << u"（QT_QPA_PLATFORM=wayland;xcb）。wayland: Wayland の画面 wayland-0 がありません。"
           u"xcb: X の画面 :9 に接続出来ません。"_s;
    QTest::newRow("wayland then xcb, the X server answers")
        << u"wayland;xcb"_s << none << x9 << none << true << false << 1 << QStringList{wl, xcb}
        << none;
    QTest::newRow("-platform xcb before QT_QPA_PLATFORM")
        << u"offscreen"_s << xcb << none << none << true << false << -1 << QStringList{xcb}
        << u"（-platform xcb）。DISPLAY が設定されていません。"_s;
    QTest::newRow("-platform offscreen before QT_QPA_PLATFORM")
        << xcb << u"offscreen"_s << none << none << true << false << -1
        << QStringList{u"offscreen"_s} << none;
    QTest::newRow("offscreen, no display")
        << u"offscreen"_s << none << none << none << false << false << -1
        << QStringList{u"offscreen"_s} << none;
}

void TestUi::chosenPlatform() {
    QFETCH(QString, qpa);
    QFETCH(QString, argument);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(bool, plugin);
    QFETCH(bool, socket);
    QFETCH(int, xServer);
    QFETCH(QStringList, platforms);
    QFETCH(QString, problem);
    const DisplayEnvironment env{qpa, argument, display, wayland, QString(), plugin, socket};
    QCOMPARE(ChooseDisplay(env).kind, DisplayChoice::Kind::AsChosen);
    QCOMPARE(ChosenPlatforms(env), platforms);
    int asked = 0;
    const QString line = ChosenPlatformProblem(u"縦覧"_s, env, [&] {
        ++asked;
        return xServer == 1;
    });
    QCOMPARE(asked, xServer < 0 ? 0 : 1);
    if (problem.isEmpty()) {
        QCOMPARE(line, QString());
        return;
    }
    QCOMPARE(line, u"縦覧: 画面に表示出来ません"_s + problem +
                       u"デスクトップの中で起動してください。"_s);
}

// A window nobody touches closes as its close button closes it; a key press or a click in it,
// or in what opened from it, gives it its time anew; a box left open over it is answered as
// cancelled first. Off, or hidden, it stays as it is.
void TestUi::idleClose() {
    QDialog window;
    auto* edit = new QLineEdit(&window);
    auto* button = new QPushButton(u"x"_s, &window);
    new QVBoxLayout(&window);
    window.layout()->addWidget(edit);
    window.layout()->addWidget(button);
    int closed = 0;
    auto* idle = new IdleClose(window, [&] {
        ++closed;
        window.accept();
    });
    QCOMPARE(idle->IdleTime(), 60000);
    idle->SetIdleTime(300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!idle->Running()); // off

    // A key press in a control, then a click, each restart the time.
    idle->SetOn(true);
    QVERIFY(idle->Running());
    QElapsedTimer lastTouch;
    QTimer::singleShot(150, edit, [&] {
        QTest::keyClick(edit, Qt::Key_A);
        QTimer::singleShot(150, button, [&] {
            QTest::mouseClick(button, Qt::LeftButton);
            lastTouch.start();
        });
    });
    QElapsedTimer up;
    up.start();
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 5000);
    QCOMPARE(closed, 1);
    QVERIFY(lastTouch.isValid());
    QVERIFY2(up.elapsed() >= 550 && lastTouch.elapsed() >= 250,
             qPrintable(u"%1 %2"_s.arg(up.elapsed()).arg(lastTouch.elapsed())));
    QCOMPARE(edit->text(), u"a"_s);
    QVERIFY(!idle->Running()); // closed: nothing runs any more

    // A box opened from the window and left: answered as cancelled, then the window closes
    // once what opened the box has finished.
    window.show();
    QVERIFY(idle->Running());
    int boxResult = -1;
    bool windowUpAfterBox = false;
    QTimer::singleShot(50, &window, [&] {
        QDialog box(&window);
        boxResult = box.exec();
        windowUpAfterBox = window.isVisible();
    });
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 5000);
    QCOMPARE(boxResult, int(QDialog::Rejected));
    QVERIFY(windowUpAfterBox);
    QCOMPARE(closed, 2);

    // Hidden by the program, or switched off, the window's time stops.
    window.show();
    QVERIFY(idle->Running());
    window.hide();
    QVERIFY(!idle->Running());
    window.show();
    idle->SetOn(false);
    QVERIFY(!idle->Running());
    window.hide();
    QCOMPARE(closed, 2);
}

// A desktop font without Japanese gives way to the workplace's Gothic, whose one face draws
// a whole caption (kanji and the half-width "(F9)" alike); a desktop font with Japanese stays.
void TestUi::uiFontHasJapanese() {
    const QFont saved = QApplication::font();
    auto restore = qScopeGuard([&] { QApplication::setFont(saved); });
    RegisterFontSubstitutes();
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    QVERIFY(!japanese.isEmpty());
    QString latinOnly;
    for (const QString& family : QFontDatabase::families(QFontDatabase::Latin))
        if (!japanese.contains(family) && !QFontDatabase::isPrivateFamily(family)) {
            latinOnly = family;
            break;
        }
    QVERIFY(!latinOnly.isEmpty());

    QApplication::setFont(QFont(latinOnly, 9));
    UseJapaneseUiFontIfNeeded();
    QCOMPARE(QApplication::font().family(), u"IPAPGothic"_s); // what ＭＳ Ｐゴシック stands for
    QCOMPARE(QApplication::font().pointSize(), 9); // the desktop's size is kept
    const QString caption = u"終　了   (F９)"_s;
    QVERIFY(QFontInfo(QApplication::font()).family().startsWith(u"IPA"_s));
    QVERIFY(QFontMetrics(QApplication::font()).inFont(caption.at(0)));
    QVERIFY(QFontMetrics(QApplication::font()).inFont(u'F'));
    // A character the Gothic lacks (𠮷 of 𠮷田) still comes from a font behind it.
    QVERIFY(!QRawFont::fromFont(QApplication::font()).supportsCharacter(0x20BB7));
    QVERIFY(QFontMetrics(QApplication::font()).inFontUcs4(0x20BB7));

    QApplication::setFont(QFont(japanese.first(), 11));
    UseJapaneseUiFontIfNeeded();
    QCOMPARE(QApplication::font().family(), japanese.first());
    QCOMPARE(QApplication::font().pointSize(), 11);
}

QTEST_MAIN(TestUi)
#include "tst_ui.moc"
