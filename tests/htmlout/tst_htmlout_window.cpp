// The HTML pages of the options dialog, driven through their controls offscreen.
#include "HtmlFixture.h"
#include "base/Clock.h"
#include "base/Folders.h"
#include "base/Settings.h"
#include "htmlout/UHtmlPages.h"
#include "support/Fakes.h"
#include "ui/FileDialogs.h"
#include "ui/Shell.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <memory>

namespace {
// The two pages in a tabbed window standing in for the options dialog.
struct Pages {
    // Every path used here lives under this temporary folder, so each test starts with no template
    // and no output file, and the folder is removed when Pages goes out of scope.
    QTemporaryDir dir;
    // The documents and product folders come from these two subfolders; Open creates only
    // documents, so product exists only once a test or the output itself makes it.
    Folders folders = Folders::From(dir.filePath(u"docs"_s), dir.filePath(u"local"_s));
    // Tests seed "Set" values before Open so the output starts from them, and read Values()
    // afterwards to see what Apply committed.
    MemorySettingsStore store;
    // Nothing advances this clock, so every status text written by these tests shows 9 時 30 分 15
    // 秒.
    ManualClock clock{QDateTime(QDate(2026, 12, 16), QTime(9, 30, 15))};
    FakeMessages messages;
    FakeFileDialogs files;
    FakeShell shell;
    // One entry per write the pages report, failed writes included, so its size counts write
    // attempts.
    QList<HtmlWriteResult> reports;
    // The snapshot callback returns this board each time it is called, so a write in these tests
    // renders these two rows.
    BoardSnapshot board = MakeBoard({{u"営業"_s, u"+山田"_s}, {u"製造"_s, u"田中"_s}});
    // Declared before dialog, so it is destroyed after it: members go in reverse order, and the
    // pages built in Open hold references to *output.
    std::unique_ptr<StoredHtmlOutput> output;
    std::unique_ptr<QTabWidget> dialog;
    // Set only by Open; null before it.
    THtmlFilePage* filePage = nullptr;
    TTemplatePage* templatePage = nullptr;

    QString TemplatePath() const { return folders.product + u"/変換元.html"_s; }

    // The order matters: output is started before the pages are built, so they load committed
    // settings and the template already read; templatePage takes filePage, so it comes second; the
    // window is shown and exposed so that mouse clicks reach real geometry.
    void Open() {
        QDir().mkpath(folders.documents);
        output = std::make_unique<StoredHtmlOutput>(store, clock, folders);
        output->Start();
        dialog = std::make_unique<QTabWidget>();
        auto* p6 = new QWidget;
        auto* p7 = new QWidget;
        dialog->addTab(p6, u"出退表示ボードのHTML出力"_s);
        dialog->addTab(p7, u"変換元.html"_s);
        // The lambdas read board and append to reports when they are called, not when the services
        // are built.
        const HtmlPageServices services{messages, files, shell, [this] { return board; },
                                        [this](const HtmlWriteResult& r) { reports << r; }};
        filePage = new THtmlFilePage(p6, *output, services);
        templatePage = new TTemplatePage(p7, *output, *filePage, services);
        dialog->resize(640, 400);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }
    // qFatal stops the whole run on a missing name instead of failing one check; findChild
    // searches all descendants, so actions owned inside the pages are found too.
    template <typename T> T* Find(const QString& name) const {
        T* w = dialog->findChild<T*>(name);
        if (!w)
            qFatal("no %s", qPrintable(name));
        return w;
    }
    // Makes the control's tab current first, so the control is on screen when clicked.
    void Click(const QString& name, int tab) {
        dialog->setCurrentIndex(tab);
        // Near the left edge: a check box answers only on its box and caption.
        QAbstractButton* b = Find<QAbstractButton>(name);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
    QAction* Menu(const QString& name) const { return Find<QAction>(name); }
};

// Line and column count from zero; the cursor placed after the character at column reports that
// character's format, so IsBlue(view, 8, 4) tests the fifth character of the ninth line.
bool IsBlue(QPlainTextEdit* view, int line, int column) {
    const QTextBlock b = view->document()->findBlockByNumber(line);
    QTextCursor c(b);
    c.setPosition(b.position() + column + 1); // the format of the character before
    // An exact colour match: any other foreground, the default included, gives false.
    return c.charFormat().foreground().color() == QColor(Qt::blue);
}
} // namespace

class TestHtmlPages : public QObject {
    Q_OBJECT
private slots:
    // Test mode sends standard locations to test folders instead of the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The switches and the output file go into the settings on OK only; a new opening starts
    // again from what was committed.
    void filePage() {
        Pages p;
        // Seeded before Open, so the label's tooltip and the browse dialog start from this
        // committed path.
        p.store.SetValue(u"Set"_s, u"Hna"_s, p.dir.filePath(u"docs/old.html"_s));
        p.Open();
        auto* html = p.Find<QCheckBox>(u"CBxHTML"_s);
        auto* group = p.Find<QGroupBox>(u"GBoxHTML"_s);
        QVERIFY(!html->isChecked());
        QVERIFY(!group->isEnabled());
        QVERIFY(p.Find<QCheckBox>(u"CBxEnCode"_s)->isChecked());
        QCOMPARE(p.Find<QLabel>(u"LbHTMLFile"_s)->toolTip(), p.dir.filePath(u"docs/old.html"_s));

        // The group follows the output switch: enabled only while CBxHTML is checked.
        p.Click(u"CBxHTML"_s, 0);
        QVERIFY(group->isEnabled());
        p.Click(u"CBxBtnHTML"_s, 0);
        p.Click(u"CBxEnCode"_s, 0);
        const QString chosen = p.dir.filePath(u"docs/board.html"_s);
        p.files.answers << chosen;
        p.Click(u"BtnSetHTMLFile"_s, 0);
        QCOMPARE(p.files.saves.size(), 1);
        QCOMPARE(p.files.saves[0].title, u"参照 - ［保存］で出力ファイルを設定します。"_s);
        // The save dialog is started from the pending path split into its folder and file name.
        QCOMPARE(p.files.saves[0].folder, p.dir.filePath(u"docs"_s));
        QCOMPARE(p.files.saves[0].name, u"old.html"_s);
        QCOMPARE(p.files.saves[0].filter,
                 u"HTMLファイル (*.html,*.htm,*.asp)|*.html;*.htm;*.asp"_s);
        QCOMPARE(p.files.saves[0].defaultSuffix, u"html"_s);
        QCOMPARE(p.filePage->PendingOutputPath(), chosen);
        QCOMPARE(p.Find<QLabel>(u"LbHTMLFile"_s)->toolTip(), chosen);
        // A cancelled browse keeps the working copy.
        p.Click(u"BtnSetHTMLFile"_s, 0);
        QCOMPARE(p.filePage->PendingOutputPath(), chosen);
        QVERIFY(!p.output->Settings().output); // nothing taken before OK

        // Cancel, then open again: everything as committed.
        p.filePage->Load();
        QVERIFY(!html->isChecked());
        QCOMPARE(p.filePage->PendingOutputPath(), p.dir.filePath(u"docs/old.html"_s));

        p.Click(u"CBxHTML"_s, 0);
        p.Click(u"CBxHTMLAuto"_s, 0);
        p.files.answers << chosen;
        p.Click(u"BtnSetHTMLFile"_s, 0);
        // CBxBtnHTML and CBxEnCode are untouched after Load this time, so button stays off and the
        // encoding switch stays on.
        QVERIFY(p.filePage->Apply());
        const HtmlSettings s = p.output->Settings();
        QVERIFY(s.output && s.automatic && !s.button && s.convertEncoding);
        QCOMPARE(s.outputPath, chosen);
        QCOMPARE(p.store.Values().value(u"Set/Hna"_s).toString(), chosen);
        QCOMPARE(p.store.Values().value(u"Set/Hau"_s), QVariant(true));
        // Output switched on with OK: the template file is there now.
        QCOMPARE(FileBytes(p.TemplatePath()), EncodeTextLines(DefaultTemplateLines()));
    }

    // With no template file and output off, the view shows the default template, whose markers are
    // coloured blue.
    void templateView() {
        Pages p;
        p.Open();
        auto* view = p.Find<QPlainTextEdit>(u"REdH"_s);
        QVERIFY(view->isReadOnly());
        QCOMPARE(view->document()->blockCount(), 24);
        QCOMPARE(view->document()->findBlockByNumber(11).text(), u"≪下記のセル≫"_s);
        // The marker spans columns 4 to 9 of this line, so 4 and 9 are its ends and 10 is just
        // past it.
        QVERIFY(IsBlue(view, 8, 4)); // ≪更新日時≫
        QVERIFY(IsBlue(view, 8, 9));
        QVERIFY(!IsBlue(view, 8, 10)); // the "<br>" after it
        QVERIFY(!IsBlue(view, 8, 0));
        // A marker further along the next line.
        QVERIFY(IsBlue(view, 9, 16));
        QVERIFY(IsBlue(view, 11, 0));
        QVERIFY(!IsBlue(view, 12, 0)); // "<table>"
        QVERIFY(IsBlue(view, 13, 0));  // the sample rows
        QVERIFY(IsBlue(view, 20, 4));
        QVERIFY(!IsBlue(view, 21, 0)); // "</table>"
    }

    // The tools follow the output switch; the browser entries follow the code page and the
    // encoding switch at once.
    void enabling_data() {
        // The charset goes into the template's meta line; the other three columns are the expected
        // enabled states of the two browser entries.
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<bool>("moto");
        QTest::addColumn<bool>("goEncoding");
        QTest::addColumn<bool>("goAnsi");
        // Only a Shift_JIS template enables PupMoto, and only it keeps PupGo enabled once
        // conversion is switched off.
        QTest::newRow("Shift_JIS") << QByteArray("Shift_JIS") << true << true << true;
        QTest::newRow("EUC_JP") << QByteArray("EUC_JP") << false << true << false;
        QTest::newRow("utf-8") << QByteArray("utf-8") << false << true << false;
    }
    void enabling() {
        QFETCH(QByteArray, charset);
        QFETCH(bool, moto);
        QFETCH(bool, goEncoding);
        QFETCH(bool, goAnsi);
        Pages p;
        // Made by hand because the template must be on disk before Open reads it.
        QVERIFY(QDir().mkpath(p.folders.product));
        QVERIFY(PutFile(p.TemplatePath(), "<meta charset=" + charset + ">\r\n"));
        p.Open();
        for (const QString& b : {u"BtnReadHTML"_s, u"BtnProperty"_s, u"BtnBrowser"_s})
            QVERIFY(!p.Find<QPushButton>(b)->isEnabled());
        p.Click(u"CBxHTML"_s, 0);
        for (const QString& b : {u"BtnReadHTML"_s, u"BtnProperty"_s, u"BtnBrowser"_s})
            QVERIFY(p.Find<QPushButton>(b)->isEnabled());
        QCOMPARE(p.Menu(u"PupMoto"_s)->isEnabled(), moto);
        QCOMPARE(p.Menu(u"PupGo"_s)->isEnabled(), goEncoding);
        // The encoding switch starts checked, so this click turns conversion off.
        p.Click(u"CBxEnCode"_s, 0);
        QCOMPARE(p.Menu(u"PupGo"_s)->isEnabled(), goAnsi);
        QCOMPARE(p.Menu(u"PupMoto"_s)->isEnabled(), moto);
    }

    void readAgain() {
        Pages p;
        p.store.SetValue(u"Set"_s, u"Ho"_s, true); // start-up writes the default template
        p.Open();
        QVERIFY(QFileInfo::exists(p.TemplatePath()));
        // The file changes on disk while the held template stays as read at start-up.
        QVERIFY(PutFile(p.TemplatePath(),
                        "<p>\x81\xe1\x8d\x58\x90\x56\x93\xfa\x8e\x9e\x81\xe2</p>\r\n"));
        // Edited while running: nothing changes until read again.
        QCOMPARE(p.output->Template().lines.size(), 24);
        // Reading again replaces the held template and the view, and reports 読み直し完了。
        p.Click(u"BtnReadHTML"_s, 1);
        QCOMPARE(p.Find<QPlainTextEdit>(u"REdH"_s)->toPlainText(), u"<p>≪更新日時≫</p>"_s);
        QVERIFY(IsBlue(p.Find<QPlainTextEdit>(u"REdH"_s), 0, 3));

        // A missing file gives the second message, and the view falls back to the default
        // template.
        QVERIFY(QFile::remove(p.TemplatePath()));
        p.Click(u"BtnReadHTML"_s, 1);
        QCOMPARE(p.Find<QPlainTextEdit>(u"REdH"_s)->document()->blockCount(), 24);
        // A folder standing where the file should be makes the read fail in a different way, which
        // gives the third message.
        QVERIFY(QDir().mkdir(p.TemplatePath())); // there, but no file to read
        p.Click(u"BtnReadHTML"_s, 1);
        QCOMPARE(p.messages.Texts(), (QStringList{u"読み直し完了。"_s, u"変換元.html 無し。"_s,
                                                  u"変換元.html に障害発生。"_s}));
        QCOMPARE(p.messages.shown[0].kind, MsgKind::Information);
        for (const ShownMessage& m : p.messages.shown) {
            QCOMPARE(m.helpContext, 520);
            QCOMPARE(m.buttons, int(MsgOk));
        }
        QCOMPARE(p.messages.shown[1].kind, MsgKind::Error);
        QCOMPARE(p.messages.shown[2].kind, MsgKind::Error);
        // After both failures the held template is the default one, not the file read earlier.
        QCOMPARE(p.output->Template().lines, DefaultTemplateLines());
    }

    // "PupGo" writes the working copy's file in the encoding the page shows, and opens it
    // only when written; "PupMoto" and the properties ask the shell about the template.
    void browserAndProperties() {
        Pages p;
        QVERIFY(QDir().mkpath(p.folders.product));
        // A Shift_JIS template holding a marker, so the preview must substitute and convert.
        QVERIFY(PutFile(p.TemplatePath(), "<meta charset=Shift_JIS>\r\n<p>\x81\xe1\x8f\x6f\x8b"
                                          "\xce\x91\xde\x8b\xce\x8e\xd2\x90\x94\x81\xe2</p>\r\n"));
        p.Open();
        p.Click(u"CBxHTML"_s, 0);
        const QString pending = p.dir.filePath(u"docs/preview.html"_s);
        p.files.answers << pending;
        // Chosen only, not applied: PupGo writes to this pending path.
        p.Click(u"BtnSetHTMLFile"_s, 0);
        p.dialog->setCurrentIndex(1);
        p.Menu(u"PupGo"_s)->trigger();
        QCOMPARE(p.shell.opened, QStringList{pending});
        // Compared as raw bytes, so both the substitution and the output encoding are checked.
        QCOMPARE(FileBytes(pending),
                 QByteArray("<meta charset=Shift_JIS>\r\n<p>\x8f\x6f\x8b\xce\x81\x46\x20\x31\x81"
                            "\x40\x91\xde\x8b\xce\x81\x46\x20\x31</p>\r\n"));
        // The preview write is reported like any other write, with the clock's status text.
        QCOMPARE(p.reports.size(), 1);
        QCOMPARE(p.reports[0].statusText, u" HTML出力： 9 時 30 分 15 秒"_s);

        // A file in a folder that does not exist, so the next write fails.
        p.files.answers << p.dir.filePath(u"no/such/folder.html"_s);
        p.dialog->setCurrentIndex(0);
        p.Click(u"BtnSetHTMLFile"_s, 0);
        p.Menu(u"PupGo"_s)->trigger();
        QCOMPARE(p.shell.opened.size(), 1); // a failed page is not opened
        // The failure is still reported, and the shell is not asked to open anything.
        QCOMPARE(p.reports.size(), 2);
        QVERIFY(!p.reports[1].ok);
        QVERIFY(p.reports[1].error.startsWith(u"HTML出力エラー。"_s));

        // PupMoto and the properties button both act on the template file itself, not on the
        // output.
        p.Menu(u"PupMoto"_s)->trigger();
        QCOMPARE(p.shell.opened.last(), p.TemplatePath());
        p.Click(u"BtnProperty"_s, 1);
        QCOMPARE(p.shell.properties, QStringList{p.TemplatePath()});
    }

    void propertiesText() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"変換元.html"_s);
        // 1234 bytes, so the size shows a thousands separator: 1,234.
        QVERIFY(PutFile(path, QByteArray(1234, 'x')));
        const QDateTime when(QDate(2026, 12, 16), QTime(9, 30, 15));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // A fixed modification time keeps the formatted time line stable.
        QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
        f.close();
        QCOMPARE(FilePropertiesText(path),
                 u"ファイル： "_s + path +
                     u"\n大きさ： 1,234 バイト\n更新日時： 2026/12/16 09:30:15"_s);
        // For a missing file the text is the path line and a not-found line, with no size or time.
        QCOMPARE(FilePropertiesText(dir.filePath(u"x.html"_s)),
                 u"ファイル： "_s + dir.filePath(u"x.html"_s) + u"\nファイルが有りません。"_s);
    }
};

// QTEST_MAIN supplies main, which builds the application and runs every private slot; the moc
// include is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestHtmlPages)
#include "tst_htmlout_window.moc"
