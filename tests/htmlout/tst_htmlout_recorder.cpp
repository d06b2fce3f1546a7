// The HTML output in the running recorder: F6, the button, the automatic output after a
// punch, the status panel, failures into the log, and the options pages hosted.
#include "HtmlFixture.h"
#include "base/CodePage.h"
#include "cards/CardCommands.h"
#include "cards/CorrectionLog.h"
#include "htmlout/HtmlCommands.h"
#include "htmlout/UHtmlPages.h"
#include "support/TfTCFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>

namespace {
struct HtmlRecorder : Fixture {
    HtmlRecorder(bool output, bool automatic, bool button = false) {
        settings.SetValue(u"Set"_s, u"Ho"_s, output);
        settings.SetValue(u"Set"_s, u"Hau"_s, automatic);
        settings.SetValue(u"Set"_s, u"Hb"_s, button);
        QDir().mkpath(ctx.folders.documents);
        Register({Employee(101, 65, 0, 1, u"山田"_s), Employee(102, 66, 1, 1, u"田<中>&"_s)});
    }
    QString Page() const { return ctx.folders.documents + u"/Henkango.html"_s; }
    QString PageText() const { return DecodeText(FileBytes(Page())); }
    static QPushButton* Button(TfTC& w) { return w.findChild<QPushButton*>(u"BtnActHTMLsave"_s); }
};
} // namespace

class TestHtmlRecorder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void outputOffTouchesNothing() {
        HtmlRecorder f(false, true); // automatic output asked for, output itself off
        auto w = f.Start();
        QVERIFY(!w->Action(u"ActHTMLsave"_s)->isEnabled());
        QVERIFY(HtmlRecorder::Button(*w)->isHidden());
        QTest::keyClick(w.get(), Qt::Key_F6);
        QTest::keyClick(w.get(), Qt::Key_A); // a punch: the board changes
        QVERIFY(w->State().cellState[0][1]);
        QVERIFY(QDir(f.ctx.folders.documents).isEmpty());
        QVERIFY(!QFileInfo::exists(f.ctx.folders.product));
        QCOMPARE(w->StatusPanel(1)->text(), QString());
        // At exit the settings are written, the untouched ones with their defaults.
        w->close();
        w.reset();
        QCOMPARE(f.settings.Values().value(u"Set/Hec"_s), QVariant(true));
        QCOMPARE(f.settings.Values().value(u"Set/Hna"_s).toString(), f.Page());
        QCOMPARE(f.settings.Values().value(u"Set/Hau"_s), QVariant(true));
    }

    void automaticAfterPunch() {
        HtmlRecorder f(true, true);
        auto w = f.Start();
        // The first page at start, and the template file made since there was none.
        QCOMPARE(w->StatusPanel(1)->text(), u" HTML出力： 9 時 0 分 0 秒"_s);
        QVERIFY(f.PageText().contains(u"出勤： 0　退勤： 2"_s));
        QCOMPARE(FileBytes(f.ctx.folders.product + u"/変換元.html"_s),
                 EncodeTextLines(DefaultTemplateLines()));
        QVERIFY(w->Action(u"ActHTMLsave"_s)->isEnabled());
        QVERIFY(HtmlRecorder::Button(*w)->isHidden()); // "Hb" off

        f.clock.Advance(7000);
        QTest::keyClick(w.get(), Qt::Key_A);
        QCOMPARE(w->StatusPanel(1)->text(), u" HTML出力： 9 時 0 分 7 秒"_s);
        const QString page = f.PageText();
        QVERIFY(page.contains(u"出勤： 1　退勤： 1"_s));
        QVERIFY(page.contains(
            u"  <tr>\r\n     <td bgcolor=\"green\"><font color=\"white\">山田</font></td>\r\n"
            u"     <td>田&lt;中&gt;&amp;</td>\r\n  </tr>\r\n</table>"_s));
        QVERIFY(page.contains(u"<td><font color=\"white\">営業</font></td>\r\n     <td>　</td>"_s));

        // The undo of that punch recounts too.
        f.clock.Advance(3000);
        f.dialog.answers << true;
        QTest::keyClick(w.get(), Qt::Key_Delete);
        QVERIFY(!w->State().cellState[0][1]);
        QCOMPARE(w->StatusPanel(1)->text(), u" HTML出力： 9 時 0 分 10 秒"_s);
        QVERIFY(f.PageText().contains(u"出勤： 0　退勤： 2"_s));
    }

    void commandAndButton() {
        HtmlRecorder f(true, false, true);
        auto w = f.Start();
        QVERIFY(!QFileInfo::exists(f.Page())); // no automatic output
        QPushButton* button = HtmlRecorder::Button(*w);
        QVERIFY(!button->isHidden());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(f.PageText().contains(u"出勤： 0　退勤： 2"_s));
        QCOMPARE(w->StatusPanel(1)->text(), u" HTML出力： 9 時 0 分 0 秒"_s);
        f.clock.Advance(61000);
        QTest::keyClick(w.get(), Qt::Key_A);
        QCOMPARE(w->StatusPanel(1)->text(), u" HTML出力： 9 時 0 分 0 秒"_s); // not automatic
        QVERIFY(f.PageText().contains(u"出勤： 0　退勤： 2"_s));
        QTest::keyClick(w.get(), Qt::Key_F6);
        QCOMPARE(w->StatusPanel(1)->text(), u" HTML出力： 9 時 1 分 1 秒"_s);
        QVERIFY(f.PageText().contains(u"出勤： 1　退勤： 1"_s));
    }

    // A page that cannot be written: the log takes it quietly; a box only while the options
    // dialog is on screen.
    void failure() {
        HtmlRecorder f(true, true);
        f.settings.SetValue(u"Set"_s, u"Hna"_s, f.tmp.filePath(u"gone/page.html"_s));
        auto w = f.Start();
        QCOMPARE(w->StatusPanel(1)->text(), u" HTML出力： エラー発生"_s);
        const auto logged = [&w] {
            return w->Cards()->Log()->Entries().filter(u"HTML出力エラー。page.html: "_s).size();
        };
        QCOMPARE(logged(), 1);
        QVERIFY(f.messages.shown.isEmpty());

        QTabWidget options;
        auto* p6 = new QWidget;
        auto* p7 = new QWidget;
        options.addTab(p6, u"出退表示ボードのHTML出力"_s);
        options.addTab(p7, u"変換元.html"_s);
        w->Html()->AttachOptionsPages(p6, p7);
        f.clock.Advance(1000); // the log keeps one entry of a text a second
        QTest::keyClick(w.get(), Qt::Key_F6); // dialog not shown: log only
        QCOMPARE(logged(), 2);
        QVERIFY(f.messages.shown.isEmpty());
        options.show();
        QVERIFY(QTest::qWaitForWindowExposed(&options));
        f.clock.Advance(1000);
        w->Html()->OutputBoardHtml(); // a recount while the dialog is open
        QCOMPARE(logged(), 3);
        QCOMPARE(f.messages.shown.size(), 1);
        QVERIFY(f.messages.shown[0].text.startsWith(u"HTML出力エラー。page.html: "_s));
        QCOMPARE(f.messages.shown[0].kind, MsgKind::Error);
        QCOMPARE(f.messages.shown[0].buttons, MsgOk | MsgHelp);
        QCOMPARE(f.messages.shown[0].helpContext, 510);
    }

    // The options dialog's pages: what OK takes switches the command and the button.
    void optionsPages() {
        HtmlRecorder f(false, false);
        auto w = f.Start();
        QTabWidget options;
        auto* p6 = new QWidget;
        auto* p7 = new QWidget;
        options.addTab(p6, u"出退表示ボードのHTML出力"_s);
        options.addTab(p7, u"変換元.html"_s);
        w->Html()->AttachOptionsPages(p6, p7);
        w->Html()->LoadOptionsPages();
        options.show();
        QVERIFY(QTest::qWaitForWindowExposed(&options));
        for (const QString& name : {u"CBxHTML"_s, u"CBxBtnHTML"_s, u"CBxHTMLAuto"_s}) {
            auto* box = options.findChild<QCheckBox*>(name);
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        }
        QVERIFY(!w->Action(u"ActHTMLsave"_s)->isEnabled()); // nothing before OK
        QVERIFY(w->Html()->ApplyOptionsPages());
        QVERIFY(w->Action(u"ActHTMLsave"_s)->isEnabled());
        QVERIFY(!HtmlRecorder::Button(*w)->isHidden());
        QVERIFY(QFileInfo::exists(f.ctx.folders.product + u"/変換元.html"_s));
        f.clock.Advance(2000);
        QTest::keyClick(w.get(), Qt::Key_B); // automatic output is on now
        QCOMPARE(w->StatusPanel(1)->text(), u" HTML出力： 9 時 0 分 2 秒"_s);
        // A mode change or a selection does not bring back a button switched off.
        w->Html()->LoadOptionsPages();
        auto* box = options.findChild<QCheckBox*>(u"CBxBtnHTML"_s);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QVERIFY(w->Html()->ApplyOptionsPages());
        QTest::keyClick(w.get(), Qt::Key_F3);
        QVERIFY(HtmlRecorder::Button(*w)->isHidden());
        QVERIFY(w->Action(u"ActHTMLsave"_s)->isEnabled());
    }
};

QTEST_MAIN(TestHtmlRecorder)
#include "tst_htmlout_recorder.moc"
