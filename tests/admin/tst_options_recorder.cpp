// The options through the real main window: ActOption runs the real dialog (shown without a
// modal loop), and the employees' punches, undo and sounds then follow the new settings.
#include "admin/AdminCommands.h"
#include "admin/USettei.h"
#include "base/CodePage.h"
#include "cards/CardCommands.h"
#include "cards/UfTCR.h"
#include "support/TfTCFixture.h"
#include "support/WavFiles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>

namespace {
// A recorder whose options dialog is driven by the test: each run of ActOption shows the
// real dialog, lets the test work its controls, then presses OK.
struct Recorder {
    Fixture f;
    FakeSound sound;
    FakeFileDialogs files;
    std::unique_ptr<TfTC> w;

    Recorder() {
        f.ctx.sound = &sound;
        f.ctx.files = &files;
    }
    void Start() {
        w = f.Start();
        QVERIFY(w);
    }
    TSettei* Dialog() const { return w->Admin()->OptionsDialog(); }
    template <typename T> T* Get(const QString& name) const {
        T* c = Dialog()->findChild<T*>(name);
        if (!c)
            qWarning("no control %s", qPrintable(name));
        return c;
    }
    void Click(const QString& name) {
        auto* b = Get<QAbstractButton>(name);
        for (int i = 1; i <= 7; ++i)
            if (Dialog()->Page(i)->isAncestorOf(b))
                Dialog()->PageCtrl()->setCurrentIndex(i - 1);
        // Check boxes and radio buttons take clicks on their box and caption only.
        const bool box = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
        QTest::mouseClick(b, Qt::LeftButton, {},
                          box ? QPoint(8, b->height() / 2) : b->rect().center());
    }
    // F5, the options command, the test's work on the dialog, OK; back to clock-in mode.
    void Options(const std::function<void()>& work) {
        bool ran = false;
        w->Admin()->SetOptionsRunner([&] {
            Dialog()->Prepare();
            Dialog()->show();
            if (!QTest::qWaitForWindowExposed(Dialog()))
                qWarning("options dialog not shown");
            work();
            Dialog()->findChild<QPushButton*>(u"BtnOK"_s)->click();
            ran = true;
        });
        QTest::keyClick(w.get(), Qt::Key_F5);
        QCOMPARE(w->CurrentMode(), Mode::Admin);
        w->Action(u"ActOption"_s)->trigger();
        QVERIFY(ran);
        QVERIFY(!Dialog()->isVisible());
        // The main window takes the keys again, as it does when a modal dialog closes.
        w->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(w.get()));
        QTest::keyClick(w.get(), Qt::Key_F2);
    }
    void Key(Qt::Key key) { QTest::keyClick(w.get(), key); }
};
} // namespace

class TestOptionsRecorder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void holidayMarksReachEveryCard();
    void onePairRefusesSecondClockIn();
    void undoMinutesZero();
    void clockInSound();
    void mainWindowFollowsOptions();
    void wordListsReachCardWindow();
    void numLockAtStartAndRestart();
};

// Switching the marks on: the character in the memo column of every card on the holidays of
// both months (Sundays of November and December 2026), the users' memos untouched.
void TestOptionsRecorder::holidayMarksReachEveryCard() {
    Recorder r;
    CardRecord a = Employee(101, 'A', 0, 1, u"青木"_s);
    a.Current().memoColumn[5] = u"出張"_s; // Sunday 12/06
    r.f.Register({a, Employee(102, 'S', 0, 2, u"井上"_s)});
    r.Start();
    r.Options([&] {
        r.Click(u"CBxUseKyu"_s);
        r.Get<QLineEdit>(u"EdKyuChr"_s)->setText(u"定休"_s);
    });
    QVERIFY(r.f.messages.shown.isEmpty());
    const QList<int> novemberSundays = {1, 8, 15, 22, 29}, decemberSundays = {6, 13, 20, 27};
    for (int n : {101, 102}) {
        CardRecord c;
        DecodeCard(r.f.Bytes(CardFileName(n)), c);
        for (int day = 1; day <= 31; ++day) {
            const QString prev = novemberSundays.contains(day) ? u"定休"_s : QString();
            QString cur = decemberSundays.contains(day) ? u"定休"_s : QString();
            if (n == 101 && day == 6)
                cur = u"出張"_s;
            QCOMPARE(c.Previous().memoColumn[day - 1], day <= 30 ? prev : QString());
            QCOMPARE(c.Current().memoColumn[day - 1], cur);
        }
    }
    TTCH m;
    LoadMaster(r.f.ctx.folders.data, m);
    QVERIFY(m.holidayMark);
    QCOMPARE(m.holidayChar, u"定休"_s);
}

// One pair: a second clock-in on the same day is refused with the one-pair layout's notice.
void TestOptionsRecorder::onePairRefusesSecondClockIn() {
    Recorder r;
    r.f.Register({Employee(101, 'A', 0, 1, u"青木"_s)});
    r.Start();
    r.Options([&] { r.Click(u"RG_UseRan2_0"_s); });
    QVERIFY(!r.w->State().master.twoPairs);
    r.Key(Qt::Key_A);
    r.f.clock.Advance(5000);
    r.Key(Qt::Key_A);
    QVERIFY(r.f.dialog.asked.isEmpty());
    QCOMPARE(r.f.dialog.told.size(), 1);
    QCOMPARE(r.f.dialog.told[0].header, u"青木 さんの 出勤 の入力について"_s);
    QCOMPARE(r.f.dialog.told[0].line1, u"既に出勤済みです。入力が無かったことにします。"_s);
    CardRecord c;
    DecodeCard(r.f.Bytes(CardFileName(101)), c);
    QCOMPARE(c.Current().Time(1, 16), quint16(10900));
    QCOMPARE(c.Current().Time(3, 16), quint16(0));
}

// Undo minutes 0: a punch can be taken back for 59 seconds, not after 60.
void TestOptionsRecorder::undoMinutesZero() {
    Recorder r;
    r.f.Register({Employee(101, 'A', 0, 1, u"青木"_s)});
    r.Start();
    r.Options([&] {
        r.Dialog()->PageCtrl()->setCurrentIndex(2);
        auto* minutes = r.Get<QSpinBox>(u"EdMin_Torikesi"_s);
        minutes->selectAll();
        QTest::keyClicks(minutes, u"0"_s);
    });
    QCOMPARE(r.w->State().master.undoMinutes, quint16(0));
    r.Key(Qt::Key_A);
    r.f.clock.Advance(59 * 1000);
    r.Key(Qt::Key_Delete); // still in time: asked, and declined
    QCOMPARE(r.f.dialog.asked.size(), 1);
    QCOMPARE(r.f.dialog.asked[0].line1, u"09:00 の入力を取り消しますか？"_s);
    r.f.clock.Advance(1000);
    r.Key(Qt::Key_Delete);
    QCOMPARE(r.f.dialog.asked.size(), 1);
    QCOMPARE(r.f.dialog.told.size(), 1);
    QCOMPARE(r.f.dialog.told[0].line1, u"取消せません。取消しが設定時間より遅れました。"_s);
    QCOMPARE(r.w->State().punchState[101], quint8(1));
}

// Sounds on, a clock-in file browsed: a clock-in asks the sound seam to play it.
void TestOptionsRecorder::clockInSound() {
    Recorder r;
    r.f.Register({Employee(101, 'A', 0, 1, u"青木"_s)});
    r.Start();
    const QString in = r.f.tmp.filePath(u"in.wav"_s), out = r.f.tmp.filePath(u"out.wav"_s);
    QVERIFY(WriteWav(in, 16) && WriteWav(out, 16));
    r.Options([&] {
        r.Click(u"CBxOtoPlay"_s);
        r.files.answers = {in, out};
        r.Click(u"BtnSetOtoFde"_s);
        r.Click(u"BtnSetOtoFtai"_s);
    });
    QVERIFY(r.sound.played.isEmpty());
    r.Key(Qt::Key_A);
    QCOMPARE(r.sound.played, QStringList{in});
    r.f.clock.Advance(3600 * 1000);
    r.Key(Qt::Key_F3);
    r.Key(Qt::Key_A);
    QCOMPARE(r.sound.played, QStringList({in, out}));

    // A file it cannot play, left in the settings from before: the punch goes on as ever.
    QVERIFY(WriteWav(in, 32, WavKind::Extensible));
    r.f.clock.Advance(3600 * 1000);
    r.Key(Qt::Key_F2);
    r.Key(Qt::Key_A);
    QCOMPARE(r.w->State().punchState[101], quint8(1));
    CardBuffer b(r.f.ctx.folders.data);
    QVERIFY(b.LoadCard(101));
    QVERIFY(b.Card().Current().Time(3, 16) != 0);
    QVERIFY(r.f.messages.shown.isEmpty());
}

// The help caption, the HTML command and its button follow the options after OK.
void TestOptionsRecorder::mainWindowFollowsOptions() {
    Recorder r;
    r.f.Register({Employee(101, 'A', 0, 1, u"青木"_s)});
    r.Start();
    QAction* html = r.w->Action(u"ActHTMLsave"_s);
    auto* button = r.w->findChild<QWidget*>(u"BtnActHTMLsave"_s);
    QVERIFY(button);
    QCOMPARE(r.w->Action(u"ActHelp"_s)->text(), u"ヘルプを表示(&H)"_s);
    QVERIFY(!html->isEnabled() && !button->isVisible());

    // As the HTML output pages commit their switches after OK: output on, the button as set.
    bool buttonOn = false;
    QObject::connect(r.Dialog(), &TSettei::Accepted, r.Dialog(), [&] {
        r.Dialog()->Logic().SetHtml({true, buttonOn, false, true, r.Dialog()->Working().htmlFile});
    });
    r.Options([&] { r.Click(u"RG_ShainF1_1"_s); });
    QCOMPARE(r.w->Action(u"ActHelp"_s)->text(), u"社員向けマニアル(&H)"_s);
    QVERIFY(html->isEnabled() && html->isVisible());
    QVERIFY(!button->isVisible());
    // A later change of the command keeps the button where the option put it.
    html->setEnabled(false);
    html->setEnabled(true);
    QVERIFY(!button->isVisible());
    QTest::keyClick(r.w.get(), Qt::Key_F1);
    QCOMPARE(r.f.help.contexts.last(), 90);

    buttonOn = true;
    r.Options([] {});
    QVERIFY(button->isVisible());
    QVERIFY(button->isEnabled());
    QVERIFY(r.w->Admin()->ShownOptions().htmlButtonVisible);
}

// The card window's drop-downs take the lists at start-up and after OK.
void TestOptionsRecorder::wordListsReachCardWindow() {
    Recorder r;
    r.f.Register({Employee(101, 'A', 0, 1, u"青木"_s)});
    QVERIFY(QDir().mkpath(r.f.ctx.folders.share));
    QFile memo(r.f.ctx.folders.share + u"/WordsL.dat"_s);
    QVERIFY(memo.open(QIODevice::WriteOnly));
    memo.write(EncodeText(u"出張\r\n"_s));
    memo.close();
    r.Start();
    TfTCR* card = r.w->Cards()->CardWindow();
    QCOMPARE(card->MemoList()->count(), 1);
    r.Options([&] {
        r.Dialog()->PageCtrl()->setCurrentIndex(4);
        auto* remarks = r.Get<QPlainTextEdit>(u"MemoMemo"_s);
        remarks->setFocus();
        for (QChar ch : u"有給"_s)
            QTest::sendKeyEvent(QTest::Click, remarks, Qt::Key_unknown, QString(ch),
                                Qt::NoModifier);
    });
    QCOMPARE(card->MemoList()->itemText(0), u"出張"_s);
    QCOMPARE(card->RemarksList()->count(), 1);
    QCOMPARE(card->RemarksList()->itemText(0), u"有給"_s);
    QFile remarks(r.f.ctx.folders.share + u"/WordsR.dat"_s);
    QVERIFY(remarks.open(QIODevice::ReadOnly));
    QCOMPARE(remarks.readAll(), EncodeText(u"有給\r\n"_s));
}

// "NLS": the next start switches Num Lock on; the value survives the restart.
void TestOptionsRecorder::numLockAtStartAndRestart() {
    Recorder r;
    r.f.Register({Employee(101, 'A', 0, 1, u"青木"_s)});
    r.Start();
    r.Options([&] {
        r.Click(u"CBxNumLockSON"_s);
        r.Click(u"CBxOtoPlay"_s);
        r.Click(u"ChkTCext_1"_s);
    });
    QVERIFY(!r.f.keyboard.numLock); // takes effect at the next start
    const SetValues before = r.Dialog()->Logic().Set();
    QVERIFY(before.sound && !before.textExtension);
    r.w->close();
    r.w.reset();
    r.Start();
    QVERIFY(r.f.keyboard.numLock);
    QCOMPARE(r.Dialog()->Logic().Set(), before);
}

QTEST_MAIN(TestOptionsRecorder)
#include "tst_options_recorder.moc"
