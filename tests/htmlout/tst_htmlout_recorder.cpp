// The HTML output in the running recorder: F6, the button, the automatic output after a
// punch, the status panel, failures into the log, and the options pages hosted.
#include "HtmlFixture.h"
#include "admin/AdminCommands.h"
#include "admin/USettei.h"
#include "base/CodePage.h"
#include "cards/CardCommands.h"
#include "cards/CorrectionLog.h"
#include "htmlout/HtmlCommands.h"
#include "htmlout/UHtmlPages.h"
#include "support/TfTCFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <functional>

namespace {
struct HtmlRecorder : Fixture {
    FakeFileDialogs files;
    HtmlRecorder(bool output, bool automatic, bool button = false) {
        ctx.files = &files;
        settings.SetValue(u"Set"_s, u"Ho"_s, output);
        settings.SetValue(u"Set"_s, u"Hau"_s, automatic);
        settings.SetValue(u"Set"_s, u"Hb"_s, button);
        QDir().mkpath(ctx.folders.documents);
        Register({Employee(101, 65, 0, 1, u"山田"_s), Employee(102, 66, 1, 1, u"田<中>&"_s)});
    }
    QString Page() const { return ctx.folders.documents + u"/Henkango.html"_s; }
    // F5, the options command, the work on the shown dialog, then OK or cancel; back to F2.
    void Options(TfTC& w, const std::function<void(TSettei&)>& work, bool ok = true) {
        TSettei* d = w.Admin()->OptionsDialog();
        bool ran = false;
        w.Admin()->SetOptionsRunner([&] {
            d->Prepare();
            d->show();
            if (!QTest::qWaitForWindowExposed(d))
                qWarning("options dialog not shown");
            work(*d);
            d->findChild<QPushButton*>(ok ? u"BtnOK"_s : u"BtnCancel"_s)->click();
            ran = true;
        });
        QTest::keyClick(&w, Qt::Key_F5);
        w.Action(u"ActOption"_s)->trigger();
        QVERIFY(ran);
        QVERIFY(!d->isVisible());
        w.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&w));
        QTest::keyClick(&w, Qt::Key_F2);
    }
    // A control of the dialog clicked on its page (check boxes on their box).
    static void Click(TSettei& d, const QString& name) {
        auto* b = d.findChild<QAbstractButton*>(name);
        QVERIFY(b);
        for (int i = 1; i <= 7; ++i)
            if (d.Page(i)->isAncestorOf(b))
                d.PageCtrl()->setCurrentIndex(i - 1);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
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
        const QString gone = QDir::toNativeSeparators(f.tmp.filePath(u"gone/page.html"_s));
        auto w = f.Start();
        QCOMPARE(w->StatusPanel(1)->text(), u" HTML出力： エラー発生"_s);
        const auto logged = [&w, &gone] {
            return w->Cards()->Log()->Entries().filter(u"HTML出力エラー。"_s + gone).size();
        };
        QCOMPARE(logged(), 1);
        f.clock.Advance(1000); // the log keeps one entry of a text a second
        QTest::keyClick(w.get(), Qt::Key_F6);
        QCOMPARE(logged(), 2);
        QVERIFY(f.messages.shown.isEmpty());

        f.Options(*w, [&](TSettei& d) {
            f.clock.Advance(1000);
            w->Html()->BoardChanged(); // a recount while the dialog is open (midnight)
            QCOMPARE(logged(), 3);
            QCOMPARE(f.messages.shown.size(), 1);
            d.PageCtrl()->setCurrentIndex(6);
            f.clock.Advance(1000);
            d.findChild<QAction*>(u"PupGo"_s)->trigger(); // the page shown in the browser
            QCOMPARE(logged(), 4);
            QCOMPARE(f.messages.shown.size(), 2);
        });
        for (const ShownMessage& m : f.messages.shown) {
            QVERIFY(m.text.startsWith(u"HTML出力エラー。"_s + gone + u": "_s));
            QVERIFY(m.text.endsWith(u"（出力先のフォルダ %1 が有りません。）"_s.arg(
                QDir::toNativeSeparators(f.tmp.filePath(u"gone"_s)))));
            QCOMPARE(m.kind, MsgKind::Error);
            QCOMPARE(m.buttons, MsgOk | MsgHelp);
            QCOMPARE(m.helpContext, 510);
        }
    }

    // Pages 6 and 7 in the real options dialog: nothing taken on cancel; on OK the output, its
    // file and the button, kept by the options as well.
    void optionsPages() {
        HtmlRecorder f(false, false);
        auto w = f.Start();
        const QString chosen = f.ctx.folders.documents + u"/board.html"_s;
        const auto switchOn = [&](TSettei& d) {
            for (const QString& name : {u"CBxHTML"_s, u"CBxBtnHTML"_s, u"CBxHTMLAuto"_s})
                f.Click(d, name);
            f.files.answers << chosen;
            f.Click(d, u"BtnSetHTMLFile"_s);
            QVERIFY(d.findChild<QPushButton*>(u"BtnBrowser"_s)->isEnabled());
        };
        f.Options(*w, switchOn, false);
        QVERIFY(!w->Action(u"ActHTMLsave"_s)->isEnabled());
        QTest::keyClick(w.get(), Qt::Key_F6);
        QVERIFY(QDir(f.ctx.folders.documents).isEmpty());

        f.Options(*w, [&](TSettei& d) {
            QVERIFY(!d.findChild<QCheckBox*>(u"CBxHTML"_s)->isChecked()); // as committed
            switchOn(d);
        });
        QVERIFY(w->Action(u"ActHTMLsave"_s)->isEnabled());
        QVERIFY(!HtmlRecorder::Button(*w)->isHidden());
        QVERIFY(QFileInfo::exists(f.ctx.folders.product + u"/変換元.html"_s));
        QCOMPARE(w->Admin()->OptionsDialog()->Logic().Set().html.outputPath, chosen);
        QCOMPARE(f.settings.Values().value(u"Set/Hna"_s).toString(), chosen);
        f.clock.Advance(2000);
        QTest::keyClick(w.get(), Qt::Key_B); // automatic output is on now
        QCOMPARE(w->StatusPanel(1)->text(), u" HTML出力： 9 時 0 分 2 秒"_s);
        QVERIFY(DecodeText(FileBytes(chosen)).contains(u"出勤： 1　退勤： 1"_s));

        f.Options(*w, [&](TSettei& d) { f.Click(d, u"CBxBtnHTML"_s); });
        QTest::keyClick(w.get(), Qt::Key_F3);
        QVERIFY(HtmlRecorder::Button(*w)->isHidden());
        QVERIFY(w->Action(u"ActHTMLsave"_s)->isEnabled());
    }
};

QTEST_MAIN(TestHtmlRecorder)
#include "tst_htmlout_recorder.moc"
