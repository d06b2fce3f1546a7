// The options dialog TSettei driven offscreen through its controls: pages, help, enabling
// rules, browse and play buttons, OK and Cancel, and the "Set" values across a restart.
#include "OptionsFixture.h"

#include "admin/USettei.h"
#include "base/CodePage.h"
#include "support/Fakes.h"
#include "support/WavFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The options and their dialog as the program keeps them: the options read and started
// first, their "Set" values written once more when both go.
struct OwnedOptions {
    std::unique_ptr<Options> options;
};
class OptionsDialog : private OwnedOptions, public TSettei {
public:
    OptionsDialog(OptionsFixture& f, SettingsStore& store, OptionsServices services,
                  MainWindowOptionsView* view, QWidget* mainWindow)
        : OwnedOptions{StartedOptions(f, store, view)}, TSettei(*options, services, mainWindow) {}
    ~OptionsDialog() override { options->WriteSetValues(); }

private:
    static std::unique_ptr<Options> StartedOptions(OptionsFixture& f, SettingsStore& store,
                                                   MainWindowOptionsView* view) {
        auto o = std::make_unique<Options>(*f.state, store, f.folders, f.HolidayData());
        o->Start(view, nullptr);
        return o;
    }
};

// The dialog over an installation, with every seam faked, its main window a plain widget.
struct Dialog {
    OptionsFixture f;
    FakeMessages messages;
    FakeHelp help;
    FakeSound sound;
    FakeFileDialogs files;
    RecordingMainWindow view;
    QWidget mainWindow;
    std::unique_ptr<OptionsDialog> dlg;

    explicit Dialog(SettingsStore* store = nullptr) {
        mainWindow.setGeometry(100, 80, 600, 400);
        mainWindow.show();
        if (!QTest::qWaitForWindowExposed(&mainWindow))
            qWarning("main window not shown");
        Make(store);
    }
    void Make(SettingsStore* store = nullptr) {
        dlg.reset(); // the old one writes its values on the way out, before the new one reads
        dlg = std::make_unique<OptionsDialog>(f, store ? *store : f.settings,
                                              OptionsServices{messages, help, sound, files},
                                              &view, &mainWindow);
    }
    void Open() {
        dlg->Prepare();
        dlg->show();
        dlg->activateWindow();
        // The window system may report the window active before the widgets hear of it.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(dlg.get()));
    }
    template <typename T> T* Get(const QString& name) const {
        T* w = dlg->findChild<T*>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }
    void Click(const QString& name) {
        auto* b = Get<QAbstractButton>(name);
        QVERIFY(b);
        // The page a control is on comes to the front, as the user would bring it.
        for (int i = 1; i <= 7; ++i)
            if (dlg->Page(i)->isAncestorOf(b))
                dlg->PageCtrl()->setCurrentIndex(i - 1);
        // Check boxes and radio buttons take clicks on their box and caption only.
        const bool box = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
        QTest::mouseClick(b, Qt::LeftButton, {},
                          box ? QPoint(8, b->height() / 2) : b->rect().center());
    }
    void Ok() { Click(u"BtnOK"_s); }
    void Cancel() { Click(u"BtnCancel"_s); }
    QString PathShown(const QString& label) const {
        return Get<QLabel>(label)->property("path").toString();
    }
};

void SetOld(const QString& path, const QDateTime& t) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(t, QFileDevice::FileModificationTime));
}
} // namespace

class TestSettei : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void pagesHelpAndSignals();
    void assignedKeysLockTheirOption_data();
    void assignedKeysLockTheirOption();
    void pairCount_data();
    void pairCount();
    void enablingRules();
    void cancelledSoundBrowseKeepsOldSound();
    void unplayableSoundRefused();
    void saveAllFolderBrowse();
    void onlyTheChangedWordListIsWritten();
    void setValuesSurviveRestartAndKill();
};

void TestSettei::pagesHelpAndSignals() {
    Dialog d;
    QSignalSpy opened(d.dlg.get(), &TSettei::Opened);
    QSignalSpy accepted(d.dlg.get(), &TSettei::Accepted);
    QSignalSpy cancelled(d.dlg.get(), &TSettei::Cancelled);
    int keyLists = 0;
    d.dlg->showKeyList = [&keyLists] { ++keyLists; };
    d.Open();
    QCOMPARE(d.dlg->windowTitle(), u"オプション機能"_s);
    QCOMPARE(d.dlg->pos(), d.mainWindow.frameGeometry().topLeft() + QPoint(20, 20));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(d.dlg->PageCtrl()->currentIndex(), 0);
    const QStringList tabs = {u"社員向けキー"_s,       u"出退勤の迅速化"_s,
                              u"誤入力の取消"_s,       u"タイムカードの形式"_s,
                              u"タイムカードの文字"_s, u"出退表示ボードのHTML出力"_s,
                              u"変換元.html"_s};
    const int contexts[7] = {200, 210, 220, 230, 275, 510, 520};
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(d.dlg->PageCtrl()->tabText(i), tabs[i]);
        QCOMPARE(d.dlg->PageCtrl()->widget(i), d.dlg->Page(i + 1));
        d.dlg->PageCtrl()->setCurrentIndex(i);
        QTest::keyClick(d.dlg.get(), Qt::Key_F1);
        d.Click(u"BtnHelp"_s);
        QCOMPARE(d.help.contexts.mid(2 * i), QList<int>({contexts[i], contexts[i]}));
        // Japanese is typed on the card text page only.
        QCOMPARE(d.Get<QPlainTextEdit>(u"MemoKyu"_s)->testAttribute(Qt::WA_InputMethodEnabled),
                 i == 4);
    }
    // The HTML output fills pages 6 and 7.
    QVERIFY(d.dlg->Page(6)->children().isEmpty());
    QVERIFY(d.dlg->Page(7)->children().isEmpty());
    QVERIFY(!d.dlg->Page(0) && !d.dlg->Page(8));

    d.Click(u"BtnItiran"_s);
    QCOMPARE(keyLists, 1);
    d.dlg->PageCtrl()->setCurrentIndex(6);
    d.Cancel();
    QCOMPARE(cancelled.size(), 1);
    QVERIFY(accepted.isEmpty());
    d.Open();
    QCOMPARE(d.dlg->PageCtrl()->currentIndex(), 6); // the page last shown stays in front
    d.Ok();
    QCOMPARE(accepted.size(), 1);
    QCOMPARE(cancelled.size(), 1);
    QVERIFY(!d.dlg->isVisible());
    QVERIFY(d.messages.shown.isEmpty());
}

void TestSettei::assignedKeysLockTheirOption_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("locked");
    QTest::addColumn<QString>("free");
    QTest::newRow("pad key") << 97 << u"CBxUseNumLock"_s << u"CBxUseShift"_s;
    QTest::newRow("Shift key") << 'S' + 255 << u"CBxUseShift"_s << u"CBxUseNumLock"_s;
}

// A key of the kind assigned: the option shows checked and cannot be unchecked.
void TestSettei::assignedKeysLockTheirOption() {
    QFETCH(int, key);
    QFETCH(QString, locked);
    QFETCH(QString, free);
    Dialog d;
    d.f.state->master.numPadKeys = d.f.state->master.shiftKeys = true;
    d.f.Register(101, u"青木"_s, key);
    d.Open();
    auto* box = d.Get<QCheckBox>(locked);
    QVERIFY(box->isChecked());
    QVERIFY(!box->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QVERIFY(box->isChecked());
    auto* other = d.Get<QCheckBox>(free);
    QVERIFY(other->isEnabled());
    d.Click(free);
    QVERIFY(!other->isChecked());
    d.Ok();
    QVERIFY(locked == u"CBxUseNumLock"_s ? d.f.state->master.numPadKeys
                                         : d.f.state->master.shiftKeys);
    QVERIFY(!(locked == u"CBxUseNumLock"_s ? d.f.state->master.shiftKeys
                                           : d.f.state->master.numPadKeys));
}

void TestSettei::pairCount_data() {
    QTest::addColumn<quint8>("todayFlags");
    QTest::addColumn<bool>("refused");
    QTest::newRow("second pair on earlier days only") << quint8(0x60) << false;
    QTest::newRow("second clock-in today") << quint8(0x70) << true;
}

// Two pairs to one through the dialog; a refusal still applies the rest of OK.
void TestSettei::pairCount() {
    QFETCH(quint8, todayFlags);
    QFETCH(bool, refused);
    Dialog d;
    CardRecord& c = d.f.Register(101, u"青木"_s);
    c.Current().Time(3, 1) = 11300;
    c.Current().Time(4, 1) = 11800;
    d.f.Register(102, u"井上"_s, 0, todayFlags, 1);
    d.f.WriteCards();
    d.Open();
    QVERIFY(d.Get<QRadioButton>(u"RG_UseRan2_1"_s)->isChecked());
    d.Click(u"RG_UseRan2_0"_s);
    d.dlg->PageCtrl()->setCurrentIndex(2);
    auto* minutes = d.Get<QSpinBox>(u"EdMin_Torikesi"_s);
    QCOMPARE(minutes->value(), 3);
    minutes->setFocus();
    QTest::keyClick(minutes, Qt::Key_Down);
    d.Ok();
    QCOMPARE(d.f.state->master.undoMinutes, quint16(2));
    QCOMPARE(d.f.state->master.twoPairs, refused);
    if (refused) {
        QCOMPARE(d.messages.shown.size(), 1);
        const ShownMessage& m = d.messages.shown[0];
        QCOMPARE(m.text, u"タイムカードの出退勤欄の数の変更はしません。\n"
                         u"井上 さんの今日の「出」または「退」の欄が入力済みです。"_s);
        QCOMPARE(m.kind, MsgKind::Information);
        QCOMPARE(m.buttons, MsgOk | MsgHelp);
        QCOMPARE(m.helpContext, 250);
    } else {
        QVERIFY(d.messages.shown.isEmpty());
        QCOMPARE(d.f.ReadCard(102).header.punchState, quint8(2));
    }
    TTCH m;
    LoadMaster(d.f.folders.data, m);
    QCOMPARE(m.twoPairs, refused);
    QCOMPARE(m.undoMinutes, quint16(2));
    d.Open();
    QCOMPARE(d.Get<QRadioButton>(u"RG_UseRan2_1"_s)->isChecked(), refused);
}

// Sound controls follow CBxOtoPlay, the save-all folder ChkSaveAll, the character CBxUseKyu.
void TestSettei::enablingRules() {
    Dialog d;
    d.Open();
    const QColor white(Qt::white);
    const struct {
        QString box;
        QStringList followers;
        QString pathLabel;
    } rules[] = {
        {u"CBxOtoPlay"_s,
         {u"GBoxOto"_s, u"BtnSetOtoFde"_s, u"BtnDePlay"_s, u"BtnSetOtoFtai"_s, u"BtnTaiPlay"_s},
         u"LbOtoFde"_s},
        {u"ChkSaveAll"_s, {u"BtnAllTCdir"_s, u"LbAllTCdir"_s}, u"LbAllTCdir"_s},
        {u"CBxUseKyu"_s, {u"EdKyuChr"_s}, QString()},
    };
    for (const auto& r : rules) {
        QVERIFY(!d.Get<QCheckBox>(r.box)->isChecked());
        for (int round = 0; round < 2; ++round) {
            const bool on = d.Get<QCheckBox>(r.box)->isChecked();
            QCOMPARE(on, round == 1);
            for (const QString& w : r.followers)
                QVERIFY2(d.Get<QWidget>(w)->isEnabled() == on, qPrintable(w));
            if (!r.pathLabel.isEmpty())
                QCOMPARE(d.Get<QLabel>(r.pathLabel)->palette().color(QPalette::Window) == white,
                         on);
            d.Click(r.box);
        }
    }
}

// Browse, cancel the chooser, cancel the dialog: the committed sound stays through OK.
void TestSettei::cancelledSoundBrowseKeepsOldSound() {
    Dialog d;
    const QString old = d.f.dir.filePath(u"snd/old.wav"_s);
    const QString other = d.f.dir.filePath(u"snd/new.wav"_s);
    QVERIFY(QDir().mkpath(d.f.dir.filePath(u"snd"_s)));
    QVERIFY(WriteWav(old, 16) && WriteWav(other, 16));
    d.dlg.reset();
    d.f.settings.SetValue(kSetSection, u"Oto"_s, true);
    d.f.settings.SetValue(kSetSection, u"OFd"_s, old);
    d.Make();
    d.Open();
    QCOMPARE(d.PathShown(u"LbOtoFde"_s), old);

    d.files.answers = {QString()}; // the chooser is cancelled
    d.Click(u"BtnSetOtoFde"_s);
    QCOMPARE(d.files.opens, QStringList{u"参照 - ［開く］と出勤時の音に設定します。"_s});
    QCOMPARE(d.files.starts, QStringList{old});
    QCOMPARE(d.files.openFilters, QStringList{u"サウンド (*.wav)|*.wav"_s});
    QCOMPARE(d.PathShown(u"LbOtoFde"_s), old);

    d.files.answers = {other}; // chosen, played, then the dialog is cancelled
    d.Click(u"BtnSetOtoFde"_s);
    QCOMPARE(d.PathShown(u"LbOtoFde"_s), other);
    d.Click(u"BtnDePlay"_s);
    QCOMPARE(d.sound.played, QStringList{other});
    d.Cancel();

    d.Open();
    QCOMPARE(d.PathShown(u"LbOtoFde"_s), old);
    d.Click(u"BtnDePlay"_s);
    QCOMPARE(d.sound.played.last(), old);
    d.Ok();
    QCOMPARE(d.f.settings.ReadString(kSetSection, u"OFd"_s, QString()), old);
    QCOMPARE(d.dlg->Logic().Set().clockInSound, old);

    // Without a committed sound the chooser starts in the documents folder; the clock-out
    // side has its own title.
    d.files.answers = {other};
    d.Open();
    d.Click(u"BtnSetOtoFtai"_s);
    QCOMPARE(d.files.opens.last(), u"参照 - ［開く］と退勤時の音に設定します。"_s);
    QCOMPARE(d.files.starts.last(), d.f.folders.documents);
    d.Ok();
    QCOMPARE(d.f.settings.ReadString(kSetSection, u"OFt"_s, QString()), other);
}

// A WAV file the sound service cannot play (sox's 32-bit default) is refused where it is
// chosen and told at 再生, with the reason; a 16-bit one is taken and played.
void TestSettei::unplayableSoundRefused() {
    Dialog d;
    const QString bad = d.f.dir.filePath(u"32bit.wav"_s), good = d.f.dir.filePath(u"16bit.wav"_s);
    QVERIFY(WriteWav(bad, 32, WavKind::Extensible) && WriteWav(good, 16));
    const QString told = u"この WAV ファイルは再生できません。\n標本の形式が 32 ビット整数の PCM"
                         u"（拡張形式の WAV）です。再生できるのは、拡張形式でない 8・16・32 ビット"
                         u"整数の PCM です。"_s;
    d.dlg.reset();
    d.f.settings.SetValue(kSetSection, u"Oto"_s, true);
    d.f.settings.SetValue(kSetSection, u"OFt"_s, bad); // set before this check existed
    d.Make();
    d.Open();

    d.files.answers = {bad};
    d.Click(u"BtnSetOtoFde"_s);
    QCOMPARE(d.messages.Texts(), QStringList{told});
    QCOMPARE(d.messages.shown[0].kind, MsgKind::Error);
    QCOMPARE(d.PathShown(u"LbOtoFde"_s), QString());
    d.Click(u"BtnDePlay"_s); // nothing chosen: nothing to play or tell
    QCOMPARE(d.messages.shown.size(), 1);

    d.Click(u"BtnTaiPlay"_s);
    QCOMPARE(d.messages.Texts(), QStringList({told, told}));
    QVERIFY(d.sound.played.isEmpty());

    d.files.answers = {good};
    d.Click(u"BtnSetOtoFde"_s);
    QCOMPARE(d.PathShown(u"LbOtoFde"_s), good);
    d.Click(u"BtnDePlay"_s);
    QCOMPARE(d.sound.played, QStringList{good});
    QCOMPARE(d.messages.shown.size(), 2);
    d.Ok();
    QCOMPARE(d.f.settings.ReadString(kSetSection, u"OFd"_s, QString()), good);
}

void TestSettei::saveAllFolderBrowse() {
    Dialog d;
    const QString folder =
        d.f.dir.filePath(u"とても長い名前の保存フォルダ/その下のもう一つのフォルダ/更にその下"_s);
    d.Open();
    QCOMPARE(d.PathShown(u"LbAllTCdir"_s), d.f.folders.documents);
    d.Click(u"ChkSaveAll"_s);
    d.files.answers = {folder};
    d.Click(u"BtnAllTCdir"_s);
    QVERIFY(d.files.opens.isEmpty());
    QCOMPARE(d.files.folders, QStringList{u"選択したフォルダを「保存フォルダ」にします。"_s});
    QCOMPARE(d.files.starts, QStringList{d.f.folders.documents});
    // Too long for the label: shortened in the middle, its end still readable.
    auto* label = d.Get<QLabel>(u"LbAllTCdir"_s);
    QVERIFY2(label->text().contains(u'…'), qPrintable(label->text()));
    QVERIFY(label->text().endsWith(u"更にその下"_s));
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
    d.Ok();
    const SetValues v = SetValues::Read(d.f.settings, d.f.folders.documents);
    QVERIFY(v.saveAll);
    QCOMPARE(v.saveAllFolder, folder);
}

// Typing into the remarks list rewrites WordsR.dat only; the card window gets both lists.
void TestSettei::onlyTheChangedWordListIsWritten() {
    Dialog d;
    const QString memoPath = d.f.Share(kMemoWordsFileName);
    const QString remarksPath = d.f.Share(kRemarksWordsFileName);
    const QByteArray memoBytes = EncodeText(u"出張\r\n\r\n外出\r\n"_s);
    QVERIFY(d.f.WriteBytes(memoPath, memoBytes));
    QVERIFY(d.f.WriteBytes(remarksPath, EncodeText(u"有給\r\n"_s)));
    const QDateTime old(QDate(2001, 2, 3), QTime(4, 5));
    SetOld(memoPath, old);
    SetOld(remarksPath, old);
    d.Make();
    QStringList toldMemo, toldRemarks;
    d.dlg->Logic().wordListsChanged = [&](const QStringList& m, const QStringList& r) {
        toldMemo = m;
        toldRemarks = r;
    };
    d.Open();
    auto* memo = d.Get<QPlainTextEdit>(u"MemoKyu"_s);
    auto* remarks = d.Get<QPlainTextEdit>(u"MemoMemo"_s);
    QCOMPARE(memo->toPlainText(), u"出張\n\n外出\n"_s);
    d.dlg->PageCtrl()->setCurrentIndex(4);
    remarks->setFocus();
    remarks->moveCursor(QTextCursor::End);
    for (QChar ch : u"半休"_s) // key presses that carry their text, as the input method's do
        QTest::sendKeyEvent(QTest::Click, remarks, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    d.Ok();
    QCOMPARE(d.f.Bytes(remarksPath), EncodeText(u"有給\r\n半休\r\n"_s));
    QCOMPARE(QFileInfo(memoPath).lastModified(), old);
    QCOMPARE(d.f.Bytes(memoPath), memoBytes);
    QCOMPARE(toldMemo, QStringList({u"出張"_s, QString(), u"外出"_s}));
    QCOMPARE(toldRemarks, QStringList({u"有給"_s, u"半休"_s}));
}

// Every "Set" value is on disk as soon as OK is pressed (a kill then loses nothing), and a
// new start reads them back, "Hb" among them.
void TestSettei::setValuesSurviveRestartAndKill() {
    QTemporaryDir config;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    const QString sound = config.filePath(u"in.wav"_s), out = config.filePath(u"out.wav"_s);
    const QString folder = u"/save"_s;
    QVERIFY(WriteWav(sound, 16) && WriteWav(out, 8));
    SetValues expected;
    {
        auto store = std::make_unique<QtSettingsStore>();
        store->SetValue(kSetSection, u"Hb"_s, true); // as the HTML page left it
        store->Sync();
        Dialog d(store.get());
        expected = SetValues::Defaults(d.f.folders.documents);
        expected.html.button = true;
        d.Open();
        for (const char16_t* box : {u"CBxNumLockSON", u"CBxOtoPlay", u"ChkSaveAll", u"ChkTCext_1"})
            d.Click(QString::fromUtf16(box));
        d.files.answers = {sound, out, folder};
        d.Click(u"BtnSetOtoFde"_s);
        d.Click(u"BtnSetOtoFtai"_s);
        d.Click(u"BtnAllTCdir"_s);
        d.Ok();
        expected.numLockAtStart = expected.sound = expected.saveAll = true;
        expected.textExtension = false;
        expected.clockInSound = sound;
        expected.clockOutSound = out;
        expected.saveAllFolder = folder;

        // The file as a killed process would leave it: read beside the running store.
        QSettings disk(config.filePath(u"Pontrec-Rodo/Pontrec.conf"_s), QSettings::IniFormat);
        QVERIFY2(QFileInfo::exists(disk.fileName()), qPrintable(disk.fileName()));
        MemorySettingsStore copy;
        for (const QString& key : disk.allKeys())
            copy.SetValue(key.section(u'/', 0, 0), key.section(u'/', 1), disk.value(key));
        QCOMPARE(SetValues::Read(copy, d.f.folders.documents), expected);
        QCOMPARE(copy.Values().size(), 12);

        // A normal exit: the dialog goes before the store.
        d.dlg.reset();
        store.reset();
    }
    QtSettingsStore restarted;
    Dialog again(&restarted);
    QCOMPARE(again.dlg->Logic().Set(), expected);
    again.Open();
    QVERIFY(again.Get<QCheckBox>(u"CBxOtoPlay"_s)->isChecked());
    QVERIFY(again.Get<QRadioButton>(u"ChkTCext_1"_s)->isChecked());
    QCOMPARE(again.PathShown(u"LbOtoFtai"_s), out);
    again.dlg.reset();
}

QTEST_MAIN(TestSettei)
#include "tst_settei.moc"
