// The browse window and the conversion table window, driven offscreen over a card file and
// tables in a temporary folder, with fakes for clipboard, messages, help, dialogs and shell.
#include "browse/QtBrowseSeams.h"
#include "browse/UHHyo.h"
#include "browse/UTabulo.h"
#include "support/AccessKeys.h"
#include "base/FileIO.h"
#include "base/Settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
class FakeClipboard : public Clipboard {
public:
    std::optional<QString> text;
    std::optional<QString> Text() const override { return text; }
    void SetText(const QString& t) override { text = t; }
};

class FakeMessages : public MessageService {
public:
    QStringList shown;
    int answer = MsgYes;
    int Show(const QString& text, MsgKind, int buttons, int, QWidget*) override {
        shown << text;
        return (buttons & answer) ? answer : MsgOk;
    }
};

class FakeHelp : public HelpService {
public:
    QList<int> contexts;
    void ShowHelp(int context) override { contexts << context; }
};

class FakeFiles : public FileChooser {
public:
    std::optional<QString> next;
    QString lastFolder;
    std::optional<QString> OpenFile(const QString&, const QString&, const QString& folder) override {
        lastFolder = folder;
        return std::exchange(next, std::nullopt);
    }
};

class FakeShell : public Shell {
public:
    QStringList opened;
    bool OpenFile(const QString& path, const QString&) override {
        opened << path;
        return true;
    }
};

const QStringList kNames = {u"山田"_s, u"鈴木 一郎"_s, u"佐藤"_s};

// One month (days) of every employee as the recorder writes TCJ00.csv, two pairs a day.
QStringList CardFileLines(int days, const QStringList& names = kNames) {
    QStringList lines;
    const QString weekdays = u"日月火水木金土"_s;
    for (int e = 0; e < names.size(); ++e) {
        const QString name = names[e].contains(u' ') ? u'"' + names[e] + u'"' : names[e];
        lines << name + u",,,,,,"_s << u"法定 %1,,,,,,"_s.arg(e) << u"メモ%1,,,,,,"_s.arg(e)
              << u"\"　 日\",メモ,出勤,退勤,出,退,備考"_s;
        for (int d = 1; d <= days; ++d) {
            const QString label = u"04/%1 %2"_s.arg(d, 2, 10, QChar(u'0')).arg(weekdays[d % 7]);
            const QString in = u"08:%1"_s.arg(10 * e + d % 10, 2, 10, QChar(u'0'));
            lines << u"\"%1\",%2,%3,17:30,,,%4"_s.arg(label, d == 3 ? u"有休"_s : QString(), in,
                                                        d == 5 ? u"外出 %1"_s.arg(e) : QString());
        }
        lines << QString();
    }
    return lines;
}

// The example table of the conversion: 08:30 gives the two values 1 and A.
const QStringList kTable = {u"区分,値,記号"_s, u"0:00,0,Z"_s, u"8:01,1,A"_s, u"8:31,2,B"_s,
                            u"他,,X"_s};
} // namespace

class TestBrowse : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startShowsEveryEmployee();
    void tabsWrapAroundAndResetTheCount();
    void copyModes_data();
    void copyModes();
    void keysReachTheCommands();
    void tableListFlow();
    void reloadAfterAFailedLoad();
    void unreadableOrShortCardFile();
    void badArgumentsFallBack();
    void fontLimitsAndStoredValues();
    void placementKeptAcrossStarts();
    void tableWindowConverts();
    void tableWindowShowsErrors();
    void tableWindowSizes();
    void tableWindowRows();
    void tableWindowWhiteAreaScrollAndHelp();
    void openDialogShowsTheDescription();
    void headerFollowsTheFont();
    void recorderDataOpensTheLastCardFile();
    void recorderDataWithoutCardFileSaysHowToMakeOne();
    void noAccessKeyTwiceInAMenuOrButtonGroup();

private:
    std::unique_ptr<TJR> Start(const QStringList& args);
    QAction* Act(const char* name) { return tjr_->findChild<QAction*>(QString::fromLatin1(name)); }
    QString WriteTable(const QString& name, const QStringList& lines) {
        const QString p = dir_->filePath(name);
        SaveTextFile(p, lines);
        return p;
    }

    std::unique_ptr<QTemporaryDir> dir_;
    QString cardPath_;
    MemorySettingsStore settings_;
    FakeClipboard clipboard_;
    FakeMessages messages_;
    FakeHelp help_;
    FakeFiles files_;
    FakeShell shell_;
    std::unique_ptr<BrowseContext> context_;
    std::unique_ptr<TJR> tjr_;
};

void TestBrowse::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

void TestBrowse::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    cardPath_ = dir_->filePath(u"TCJ00.csv"_s);
    QVERIFY(SaveTextFile(cardPath_, CardFileLines(30)));
    settings_ = MemorySettingsStore();
    clipboard_ = FakeClipboard();
    messages_ = FakeMessages();
    context_.reset(new BrowseContext{settings_, clipboard_, messages_, help_, files_, shell_,
                                     dir_->filePath(u"docs"_s)});
}

void TestBrowse::cleanup() {
    tjr_.reset();
    context_.reset();
    dir_.reset();
}

std::unique_ptr<TJR> TestBrowse::Start(const QStringList& args) {
    return std::make_unique<TJR>(ParseStartArgs(args, context_->documents), *context_);
}

void TestBrowse::startShowsEveryEmployee() {
    tjr_ = Start({cardPath_, u"6"_s, u"30"_s});
    QCOMPARE(tjr_->TabCount(), 3);
    QCOMPARE(tjr_->TabCaption(1), u"鈴木 一郎"_s);
    QCOMPARE(tjr_->windowTitle(), u"山田 - 縦覧"_s);
    QCOMPARE(tjr_->GridRows(), 35);
    QCOMPARE(tjr_->GridColumns(), 7);
    QCOMPARE(tjr_->CellText(1, 0), u"山田"_s);
    QCOMPARE(tjr_->CellText(4, 0), u"　 日"_s);
    QCOMPARE(tjr_->CellText(4, 6), u"備考"_s);
    QCOMPARE(tjr_->CellText(5, 0), u"04/01 月"_s);
    QCOMPARE(tjr_->CellText(34, 0), u"04/30 火"_s);
    QCOMPARE(tjr_->CellText(34, 2), u"08:00"_s);
    QCOMPARE(tjr_->CellText(7, 1), u"有休"_s);
    QCOMPARE(tjr_->StatusText(), u"時刻変換不可：時刻変換表の指定無し。"_s);
    QVERIFY(messages_.shown.isEmpty());
    QVERIFY(tjr_->NoticeText().isEmpty());
    QVERIFY(!Act("ActXY")->isEnabled());
    QVERIFY(Act("ActXX")->isChecked());

    tjr_->show();
    QVERIFY(QTest::qWaitForWindowExposed(tjr_.get()));
}

void TestBrowse::tabsWrapAroundAndResetTheCount() {
    tjr_ = Start({cardPath_, u"6"_s, u"30"_s});
    Act("ActPreviousTab")->trigger();
    QCOMPARE(tjr_->CurrentTab(), 2);
    QCOMPARE(tjr_->windowTitle(), u"佐藤 - 縦覧"_s);
    QCOMPARE(tjr_->CellText(5, 2), u"08:21"_s);
    tjr_->SelectCells(5, 2, 5, 2);
    tjr_->CopySelection();
    tjr_->CopySelection();
    QCOMPARE(tjr_->windowTitle(), u"佐藤 (2) - 縦覧"_s);
    QCOMPARE(tjr_->StatusText(), u"佐藤 のコピー( 2 回目)"_s);
    Act("ActNextTab")->trigger();
    QCOMPARE(tjr_->CurrentTab(), 0);
    QCOMPARE(tjr_->CopyCount(), 0);
    QCOMPARE(tjr_->windowTitle(), u"山田 - 縦覧"_s);
}

void TestBrowse::copyModes_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("blanks");
    QTest::addColumn<QRect>("selection"); // grid columns and rows
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("status");
    const QRect twoRowsBToD(QPoint(1, 6), QPoint(3, 7)); // columns B … D, rows 6 and 7
    QTest::newRow("plain") << u"ActXX"_s << false << twoRowsBToD
                           << u"\t08:12\t17:30\r\n有休\t08:13\t17:30\r\n"_s
                           << u"鈴木 一郎 のコピー( 1 回目)"_s;
    QTest::newRow("plain + blanks") << u"ActXX"_s << true << twoRowsBToD
                                    << u" 08:12 17:30\r\n有休 08:13 17:30\r\n"_s
                                    << u"鈴木 一郎 のコピー( 1 回目)"_s;
    const QRect inColumnToRemarks(QPoint(2, 4), QPoint(6, 6)); // heading, 04/01, 04/02; C … G
    QTest::newRow("convert, leftmost column only")
        << u"ActXY"_s << false << inColumnToRemarks << u"\tX\r\n0\tZ\r\n1\tA\r\n"_s
        << u"鈴木 一郎 の転記( 1 回目)"_s;
    QTest::newRow("convert + blanks") << u"ActXY"_s << true << inColumnToRemarks
                                      << u" X\r\n0 Z\r\n1 A\r\n"_s
                                      << u"鈴木 一郎 の転記( 1 回目)"_s;
    QTest::newRow("add converted") << u"ActXXY"_s << false << inColumnToRemarks
                                   << u"出勤\t\tX\r\n07:31\t0\tZ\r\n08:12\t1\tA\r\n"_s
                                   << u"鈴木 一郎 の転記( 1 回目)"_s;
    QTest::newRow("add converted + blanks") << u"ActXXY"_s << true << inColumnToRemarks
                                            << u"出勤  X\r\n07:31 0 Z\r\n08:12 1 A\r\n"_s
                                            << u"鈴木 一郎 の転記( 1 回目)"_s;
}

void TestBrowse::copyModes() {
    QFETCH(QString, mode);
    QFETCH(bool, blanks);
    QFETCH(QRect, selection);
    QFETCH(QString, text);
    QFETCH(QString, status);
    // The second employee's card, with one changed time so that a row falls before 08:01.
    QStringList lines = CardFileLines(30);
    lines[35 + 4] = u"\"04/01 月\",,07:31,17:30,,,"_s;
    QVERIFY(SaveTextFile(cardPath_, lines));
    tjr_ = Start({cardPath_, u"6"_s, u"30"_s});
    files_.next = WriteTable(u"hyo.csv"_s, kTable);
    Act("ActFileOpen")->trigger();
    QVERIFY(tjr_->Hyo().TableUsable());
    QCOMPARE(tjr_->StatusText(), u"時刻変換可"_s);
    Act("ActNextTab")->trigger();
    Act(mode.toLatin1().constData())->trigger();
    QVERIFY(Act(mode.toLatin1().constData())->isChecked());
    if (blanks)
        Act("ActSpc")->trigger();
    tjr_->SelectCells(selection.top(), selection.left(), selection.bottom(), selection.right());
    Act("ActCopy")->trigger();
    QCOMPARE(clipboard_.text.value_or(u"(none)"_s), text);
    QCOMPARE(tjr_->windowTitle(), u"鈴木 一郎 (1) - 縦覧"_s);
    QCOMPARE(tjr_->StatusText(), status);
}

void TestBrowse::keysReachTheCommands() {
    tjr_ = Start({cardPath_, u"6"_s, u"30"_s});
    tjr_->show();
    QApplication::setActiveWindow(tjr_.get());
    QVERIFY(QTest::qWaitForWindowActive(tjr_.get()));
    QWidget* grid = tjr_->findChild<QWidget*>(u"DG"_s);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(tjr_->CurrentTab(), 1);
    tjr_->SelectCells(5, 2, 5, 3);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard_.text.value_or(QString()), u"08:11\t17:30\r\n"_s);
    QTest::keyClick(tjr_.get(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(tjr_->FontHeight(), -17);
    QTest::keyClick(tjr_.get(), Qt::Key_F1);
    QCOMPARE(help_.contexts.value(0), 700);
}

void TestBrowse::tableListFlow() {
    tjr_ = Start({cardPath_, u"6"_s, u"30"_s});
    QTemporaryDir other;
    const QString early = WriteTable(u"早出.csv"_s, kTable);
    const QString broken = WriteTable(u"broken.csv"_s, {u"0:00,a"_s});
    files_.next = early;
    Act("ActFileOpen")->trigger();
    files_.next = broken;
    Act("ActFileOpen")->trigger();
    QVERIFY(!tjr_->Hyo().TableUsable());
    QVERIFY(tjr_->Hyo().isVisible()); // its errors are to be seen
    QCOMPARE(tjr_->StatusText(), u"時刻変換不可：指定した時刻変換表にエラー有り。"_s);
    QCOMPARE(tjr_->Tables().Count(), 2);
    QCOMPARE(tjr_->Tables().At(0).name, u"broken.csv"_s);
    QCOMPARE(tjr_->OpenFolder(), dir_->path());

    // The same name chosen from another folder keeps the stored path but loads the new file.
    const QString sameName = other.filePath(u"早出.csv"_s);
    QVERIFY(SaveTextFile(sameName, kTable));
    files_.next = sameName;
    Act("ActFileOpen")->trigger();
    QCOMPARE(tjr_->Tables().Count(), 2);
    QCOMPARE(tjr_->Tables().At(1).path, early);
    QCOMPARE(tjr_->Hyo().TablePath(), sameName);
    QVERIFY(tjr_->Hyo().TableUsable());
    QVERIFY(Act("ActXXY")->isEnabled());
    Act("ActXXY")->trigger();
    Act("ActFileRun")->trigger();
    QCOMPARE(shell_.opened, QStringList{early});

    // A listed file that vanished is reported when chosen and leaves the list.
    QVERIFY(QFile::remove(early));
    tjr_->ChooseTable(1);
    QCOMPARE(messages_.shown.last(),
             u"早出.csv\nこのファイルはリストから削除します。\n途中で移動・削除等があったようです。"_s);
    QCOMPARE(tjr_->Tables().Count(), 1);
    QVERIFY(Act("ActXX")->isChecked());
    QVERIFY(!Act("ActXXY")->isEnabled());
    QCOMPARE(tjr_->StatusText(), u"時刻変換不可：時刻変換表の指定無し。"_s);

    // Deleting needs a selected entry and a Yes.
    tjr_->ChooseTable(0);
    messages_.answer = MsgNo;
    Act("ActDel")->trigger();
    QCOMPARE(tjr_->Tables().Count(), 1);
    messages_.answer = MsgYes;
    Act("ActDel")->trigger();
    QCOMPARE(messages_.shown.last(), u"broken.csv\n\nこのファイルをリストから削除しますか？"_s);
    QCOMPARE(tjr_->Tables().Count(), 0);
    QVERIFY(QFile::exists(broken));

    // The list is kept beside the card file and read back, without a table chosen.
    files_.next = broken;
    Act("ActFileOpen")->trigger();
    tjr_.reset();
    const auto list = ReadTextFile(dir_->filePath(u"TCJ0H.dat"_s));
    QVERIFY(list);
    QCOMPARE(*list, QStringList{broken});
    tjr_ = Start({cardPath_, u"6"_s, u"30"_s});
    QCOMPARE(tjr_->Tables().Count(), 1);
    QVERIFY(tjr_->Hyo().TablePath().isEmpty());
}

void TestBrowse::reloadAfterAFailedLoad() {
    tjr_ = Start({cardPath_, u"6"_s, u"30"_s});
    Act("ActReload")->trigger();
    QCOMPARE(messages_.shown.last(), u"更新時刻が取得できませんでした。"_s);

    // A file that cannot be opened (here a folder in its place) …
    const QString path = dir_->filePath(u"locked.csv"_s);
    QVERIFY(QDir().mkpath(path));
    files_.next = path;
    Act("ActFileOpen")->trigger();
    QVERIFY(messages_.shown.last().startsWith(u"locked.csv が開けません。\n\n"_s));
    QCOMPARE(tjr_->Hyo().ErrorLines(), QStringList{u"[エラー] ファイルが開けず"_s});
    QVERIFY(!tjr_->Hyo().TableUsable());
    // … is loaded by ActReload as soon as it can be read.
    QVERIFY(QDir(path).removeRecursively());
    WriteTable(u"locked.csv"_s, kTable);
    Act("ActReload")->trigger();
    QCOMPARE(messages_.shown.last(), u"再読み込み完了しました。"_s);
    QVERIFY(tjr_->Hyo().TableUsable());
    Act("ActReload")->trigger();
    QCOMPARE(messages_.shown.last(), u"更新（上書き保存など）されていません。"_s);
}

void TestBrowse::unreadableOrShortCardFile() {
    // A missing file: the reason is shown, no employee, and the window closes cleanly.
    tjr_ = Start({dir_->filePath(u"none.csv"_s), u"6"_s, u"30"_s});
    QCOMPARE(messages_.shown.size(), 1);
    QVERIFY(messages_.shown[0].startsWith(dir_->filePath(u"none.csv"_s) + u" が開けません。"_s));
    QCOMPARE(tjr_->TabCount(), 0);
    QCOMPARE(tjr_->windowTitle(), u"タイムカード縦覧"_s);
    QVERIFY(!tjr_->NoticeText().isEmpty());
    Act("ActNextTab")->trigger();
    tjr_->CopySelection();
    tjr_->close();
    tjr_.reset();

    // A file cut inside the third block: three tabs, the third shows what there is and
    // nothing of the employee before it.
    QVERIFY(SaveTextFile(cardPath_, CardFileLines(30).mid(0, 72)));
    tjr_ = Start({cardPath_, u"6"_s, u"30"_s});
    QCOMPARE(tjr_->TabCount(), 3);
    QCOMPARE(tjr_->NoticeText(), u"最後の社員のデータが途中で切れています。"_s);
    Act("ActNextTab")->trigger();
    QCOMPARE(tjr_->CellText(34, 0), u"04/30 火"_s);
    Act("ActNextTab")->trigger();
    QCOMPARE(tjr_->CellText(1, 0), u"佐藤"_s);
    QCOMPARE(tjr_->CellText(2, 0), u"法定 2"_s);
    QCOMPARE(tjr_->CellText(3, 0), QString());
    QCOMPARE(tjr_->CellText(34, 0), QString());
    tjr_.reset();

    // An empty file.
    QVERIFY(SaveFileBytes(cardPath_, QByteArray()));
    tjr_ = Start({cardPath_, u"6"_s, u"30"_s});
    QCOMPARE(tjr_->TabCount(), 0);
    QCOMPARE(tjr_->NoticeText(), u"ファイルに社員のデータがありません。"_s);
}

void TestBrowse::badArgumentsFallBack() {
    // 31-day blocks as the defaults expect; the arguments are not numbers.
    QVERIFY(SaveTextFile(cardPath_, CardFileLines(31)));
    tjr_ = Start({cardPath_, u"six"_s, u""_s});
    QCOMPARE(tjr_->GridColumns(), 7);
    QCOMPARE(tjr_->GridRows(), 36);
    QCOMPARE(tjr_->TabCount(), 3);
    QVERIFY(tjr_->NoticeText().contains(u"「six」"_s));
    QVERIFY(tjr_->NoticeText().contains(u"31"_s));
    tjr_.reset();

    // Without arguments the card file is looked for in the documents folder.
    QDir().mkpath(context_->documents);
    QVERIFY(SaveTextFile(context_->documents + u"/TCJ00.csv"_s, CardFileLines(31).mid(0, 36)));
    tjr_ = Start({});
    QCOMPARE(tjr_->TabCount(), 1);
    QCOMPARE(tjr_->CellText(35, 0), u"04/31 水"_s);
    QVERIFY(tjr_->NoticeText().isEmpty());
}

void TestBrowse::fontLimitsAndStoredValues() {
    settings_.SetValue(u"Tool"_s, u"JRL"_s, -5000); // outside every screen
    settings_.SetValue(u"Tool"_s, u"JRT"_s, 40);
    tjr_ = Start({cardPath_, u"6"_s, u"30"_s});
    QVERIFY(tjr_->x() >= 0);
    for (int i = 0; i < 30; ++i)
        Act("ActFontL")->trigger();
    QCOMPARE(tjr_->FontHeight(), -33);
    for (int i = 0; i < 40; ++i)
        Act("ActFontS")->trigger();
    QCOMPARE(tjr_->FontHeight(), -9);
    const int narrow = tjr_->Metrics().charWidth;
    Act("ActFontD")->trigger();
    QCOMPARE(tjr_->FontHeight(), -16);
    QVERIFY(tjr_->Metrics().charWidth > narrow);
    Act("ActFontS")->trigger();
    tjr_.reset();
    QCOMPARE(settings_.ReadInt(u"Tool"_s, u"JRFH"_s, 0), -15);
    QCOMPARE(settings_.ReadInt(u"Tool"_s, u"JRT"_s, 0), 40);
    QCOMPARE(settings_.ReadString(u"Tool"_s, u"JRO"_s, {}), context_->documents);
    QVERIFY(settings_.Value(u"Tool"_s, u"JRW"_s).isValid());
}

// A window the user does not move comes back where it was, start after start.
void TestBrowse::placementKeptAcrossStarts() {
    const QRect stored(120, 90, 360, 400);
    settings_.SetValue(u"Tool"_s, u"JRL"_s, stored.x());
    settings_.SetValue(u"Tool"_s, u"JRT"_s, stored.y());
    settings_.SetValue(u"Tool"_s, u"JRW"_s, stored.width());
    settings_.SetValue(u"Tool"_s, u"JRH"_s, stored.height());
    for (int start = 1; start <= 4; ++start) {
        tjr_ = Start({cardPath_, u"6"_s, u"30"_s});
        tjr_->show();
        QVERIFY(QTest::qWaitForWindowExposed(tjr_.get()));
        QCOMPARE(tjr_->frameGeometry().topLeft(), stored.topLeft());
        tjr_.reset();
        const QRect now(settings_.ReadInt(u"Tool"_s, u"JRL"_s, 0),
                        settings_.ReadInt(u"Tool"_s, u"JRT"_s, 0),
                        settings_.ReadInt(u"Tool"_s, u"JRW"_s, 0),
                        settings_.ReadInt(u"Tool"_s, u"JRH"_s, 0));
        QCOMPARE(now, stored);
    }
}

void TestBrowse::tableWindowConverts() {
    tjr_ = Start({cardPath_, u"6"_s, u"30"_s});
    files_.next = WriteTable(u"hyo.csv"_s, kTable);
    Act("ActFileOpen")->trigger();
    THyo& hyo = tjr_->Hyo();
    QCOMPARE(hyo.windowTitle(), u"hyo.csv - 時刻変換表"_s);
    QCOMPARE(hyo.TimeText(), u"00:00"_s);
    QCOMPARE(hyo.GridCell(3, 1), u"08:01"_s);

    hyo.findChild<QAction*>(u"m2"_s)->trigger();
    hyo.findChild<QAction*>(u"mSpc"_s)->trigger();
    hyo.SetTimeText(u"08:20"_s);
    hyo.Convert();
    QCOMPARE(hyo.ImageText(), u"08:20 1 A"_s);
    QCOMPARE(clipboard_.text.value_or(QString()), u"08:20 1 A"_s);
    QCOMPARE(hyo.MessageText(), u" 08:20 の処理完"_s);
    QCOMPARE(hyo.CurrentTableRow(), 3);

    hyo.findChild<QAction*>(u"mSpc"_s)->trigger();
    hyo.findChild<QAction*>(u"mClipB"_s)->trigger();
    hyo.SetTimeText(u"12:00"_s);
    hyo.Convert();
    QCOMPARE(hyo.ImageText(), u"12:00|2|B"_s);
    QCOMPARE(clipboard_.text.value_or(QString()), u"08:20 1 A"_s); // clipboard copying is off

    clipboard_.text = u"7:05\t8:00\r\nmore"_s;
    hyo.Paste();
    QCOMPARE(hyo.TimeText(), u"07:05"_s);
    clipboard_.text = u"total\t8:00"_s;
    hyo.Paste();
    QCOMPARE(hyo.MessageText(), u"時刻以外の「貼り付け」不可"_s);
    clipboard_.text.reset();
    hyo.Paste();
    QCOMPARE(hyo.MessageText(), u"「貼り付け」のデータ無し"_s);

    auto* field = hyo.findChild<QLineEdit*>(u"EdHHMM"_s);
    hyo.SetTimeText(u"00:00"_s);
    QTest::keyClick(field, Qt::Key_Down);
    QCOMPARE(hyo.TimeText(), u"23:59"_s);
    QTest::keyClick(field, Qt::Key_Up);
    QCOMPARE(hyo.TimeText(), u"00:00"_s);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(hyo.ImageText(), u"00:00|0|Z"_s);

    // Closing the window releases the browse window's button.
    auto* button = tjr_->findChild<QAbstractButton*>(u"BtnHenkanHyo"_s);
    button->click();
    QVERIFY(hyo.isVisible());
    hyo.close();
    QVERIFY(!button->isChecked());
}

void TestBrowse::tableWindowShowsErrors() {
    tjr_ = Start({cardPath_, u"6"_s, u"30"_s});
    QCOMPARE(tjr_->Hyo().ErrorLines(), QStringList{u" 時刻変換表の指定無し。"_s});
    files_.next = WriteTable(u"bad.csv"_s, {u"7:00,a"_s, u"0:00,b"_s, u"他,c"_s});
    Act("ActFileOpen")->trigger();
    QCOMPARE(tjr_->Hyo().ErrorLines(), QStringList{u"[エラー] 1 行目: 上に『0:00』がない"_s});
    QCOMPARE(tjr_->Hyo().MessageText(), u" エラーあり。時刻の変換不可。"_s);
    QCOMPARE(tjr_->Hyo().TimeText(), u":"_s);
    QCOMPARE(files_.lastFolder, context_->documents);
}

namespace {
bool FieldShowsAll(const QLineEdit* field, const QString& text) {
    // The text area of a line edit is its contents less two pixels of margin on each side.
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    const QRect area =
        field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    return area.width() - 4 >= field->fontMetrics().horizontalAdvance(text);
}
} // namespace

// The window keeps its designed client width whatever its texts say (nothing in it asks for
// more), and its time field shows a whole time.
void TestBrowse::tableWindowSizes() {
    tjr_ = Start({cardPath_, u"6"_s, u"30"_s});
    THyo& hyo = tjr_->Hyo();
    hyo.ShowBesideBrowse();
    QVERIFY(QTest::qWaitForWindowExposed(&hyo));
    QCOMPARE(hyo.size(), QSize(388, 320));
    QVERIFY(hyo.minimumSizeHint().width() <= 388);
    auto* field = hyo.findChild<QLineEdit*>(u"EdHHMM"_s);
    files_.next = WriteTable(u"hyo.csv"_s, kTable);
    Act("ActFileOpen")->trigger();
    QCOMPARE(hyo.MessageText(), u" 使用可。白抜きの部分で時刻を変換。"_s);
    QCoreApplication::processEvents(); // the layout takes in the new texts
    QVERIFY2(hyo.minimumSizeHint().width() <= 388,
             qPrintable(QString::number(hyo.minimumSizeHint().width())));
    QCOMPARE(hyo.size(), QSize(388, 320));
    QTest::keyClick(field, Qt::Key_Down);
    QCOMPARE(field->text(), u"23:59"_s);
    QVERIFY(FieldShowsAll(field, u"23:59"_s));

    // With errors the table keeps its room; the error list starts a few lines high.
    QStringList lines{u"0:00,a"_s};
    for (int i = 1; i <= 12; ++i)
        lines << u"%1:00,b"_s.arg(i) << u"x%1"_s.arg(i); // "時刻でない" on every other line
    files_.next = WriteTable(u"bad.csv"_s, lines);
    Act("ActFileOpen")->trigger();
    QVERIFY(!hyo.TableUsable());
    auto* grid = hyo.findChild<QTableWidget*>(u"HG"_s);
    auto* errors = hyo.findChild<QListWidget*>(u"MsgLBox"_s);
    QVERIFY(errors->isVisible());
    QVERIFY(errors->count() > 10);
    QTRY_VERIFY2(hyo.VisibleRows() >= 5,
                 qPrintable(u"grid %1, list %2, rows %3"_s.arg(grid->height())
                                .arg(errors->height())
                                .arg(hyo.VisibleRows())));
    QVERIFY(grid->height() > 2 * errors->height());
    QVERIFY(hyo.minimumSizeHint().width() <= 388);
    QCOMPARE(hyo.size(), QSize(388, 320));
}

// Rows of the table grid: 19 numbered rows before any table, one per line of a table, none
// for an empty file; a table leaving the list, or one that cannot be read, empties the cells
// and keeps the rows.
void TestBrowse::tableWindowRows() {
    tjr_ = Start({cardPath_, u"6"_s, u"30"_s});
    THyo& hyo = tjr_->Hyo();
    auto* grid = hyo.findChild<QTableWidget*>(u"HG"_s);
    QCOMPARE(grid->rowCount(), 19);
    QCOMPARE(grid->model()->headerData(18, Qt::Vertical).toString(), u"19"_s);

    const QString table = WriteTable(u"hyo.csv"_s, kTable);
    files_.next = table;
    Act("ActFileOpen")->trigger();
    QCOMPARE(grid->rowCount(), 5);
    QCOMPARE(hyo.GridCell(5, 1), u"他"_s);

    QFile::remove(table); // gone meanwhile: reported and removed from the list
    tjr_->ChooseTable(0);
    QCOMPARE(hyo.TablePath(), QString());
    QCOMPARE(grid->rowCount(), 5);
    QCOMPARE(hyo.GridCell(5, 1), QString());
    QCOMPARE(hyo.GridCell(2, 2), QString());

    files_.next = WriteTable(u"empty.csv"_s, {});
    Act("ActFileOpen")->trigger();
    QCOMPARE(grid->rowCount(), 0);
    QCOMPARE(hyo.ErrorLines(), (QStringList{u"[エラー] 変換値の列がない"_s,
                                            u"[エラー] 『0:00』も『他』もない"_s}));

    files_.next = WriteTable(u"hyo2.csv"_s, kTable);
    Act("ActFileOpen")->trigger();
    QCOMPARE(grid->rowCount(), 5);
    const QString unreadable = dir_->filePath(u"folder.csv"_s); // a folder is no file to read
    QVERIFY(QDir().mkpath(unreadable));
    files_.next = unreadable;
    Act("ActFileOpen")->trigger();
    QCOMPARE(hyo.ErrorLines(), QStringList{u"[エラー] ファイルが開けず"_s});
    QCOMPARE(grid->rowCount(), 5);
    QCOMPARE(hyo.GridCell(3, 1), QString());
}

// White where the lookup reads, cream elsewhere; a found row out of sight comes in as the
// lowest visible row; F1 opens the window's help.
void TestBrowse::tableWindowWhiteAreaScrollAndHelp() {
    tjr_ = Start({cardPath_, u"6"_s, u"30"_s});
    THyo& hyo = tjr_->Hyo();
    auto* grid = hyo.findChild<QTableWidget*>(u"HG"_s);
    hyo.ShowBesideBrowse();
    QVERIFY(QTest::qWaitForWindowActive(&hyo));
    const auto colour = [grid](int row, int column) {
        const QImage image = grid->viewport()->grab().toImage();
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, column - 1));
        return QColor(image.pixel(cell.right() - 2, cell.center().y()));
    };
    const QColor white(Qt::white), cream(255, 251, 240);

    files_.next = WriteTable(u"hyo.csv"_s, kTable);
    Act("ActFileOpen")->trigger();
    QCOMPARE(colour(1, 2), cream); // headings above "0:00"
    QCOMPARE(colour(2, 1), white);
    QCOMPARE(colour(5, 3), white); // the "他" row
    QCOMPARE(colour(3, 4), cream); // beyond the used columns
    // A "他" line with no "0:00" above it: the area runs from the first line down to it.
    files_.next = WriteTable(u"other.csv"_s, {u"他,X"_s, u"見出し,Y"_s});
    Act("ActFileOpen")->trigger();
    QCOMPARE(colour(1, 2), white);
    QCOMPARE(colour(2, 2), cream);

    help_.contexts.clear();
    QTest::keyClick(&hyo, Qt::Key_F1);
    QCOMPARE(help_.contexts, QList<int>{760});

    // 0:00 on line 1, then every minute from 08:00 on, "他" on the last line.
    QStringList lines{u"0:00,a"_s};
    for (int m = 0; m < 60; ++m)
        lines << u"8:%1,v%2"_s.arg(m, 2, 10, QChar(u'0')).arg(m);
    lines << u"他,x"_s;
    files_.next = WriteTable(u"long.csv"_s, lines);
    Act("ActFileOpen")->trigger();
    QVERIFY(hyo.TableUsable());
    const int visible = hyo.VisibleRows();
    QVERIFY(visible > 2 && visible < 40);
    hyo.SetTimeText(u"08:49"_s); // line 51
    hyo.Convert();
    QCOMPARE(hyo.CurrentTableRow(), 51);
    QCOMPARE(hyo.TopVisibleRow(), 51 - visible + 1);
    hyo.SetTimeText(u"08:09"_s); // line 11, above the rows shown: it comes in at the bottom
    hyo.Convert();
    QCOMPARE(hyo.CurrentTableRow(), 11);
    QCOMPARE(hyo.TopVisibleRow(), std::max(1, 11 - visible + 1));
    const int top = hyo.TopVisibleRow();
    hyo.SetTimeText(u"08:08"_s); // a row in sight: the grid does not move
    hyo.Convert();
    QCOMPARE(hyo.CurrentTableRow(), 10);
    QCOMPARE(hyo.TopVisibleRow(), top);
}

void TestBrowse::openDialogShowsTheDescription() {
    const auto dialog = QtFileChooser::MakeOpenDialog(u"時刻変換表のＣＳＶファイルを開く"_s,
                                                      u"ＣＳＶファイル （*.csv）|*.csv"_s,
                                                      dir_->path());
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    QCOMPARE(dialog->windowTitle(), u"時刻変換表のＣＳＶファイルを開く"_s);
    auto* types = dialog->findChild<QComboBox*>(u"fileTypeCombo"_s);
    QVERIFY(types);
    QCOMPARE(types->currentText(), u"ＣＳＶファイル （*.csv）"_s);
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
}

// Row 0 of the card grid (the column letters) takes the grid's font like every other row.
void TestBrowse::headerFollowsTheFont() {
    tjr_ = Start({cardPath_, u"6"_s, u"30"_s});
    tjr_->show();
    QVERIFY(QTest::qWaitForWindowExposed(tjr_.get()));
    auto* grid = tjr_->findChild<QTableWidget*>(u"DG"_s);
    for (int i = 0; i < 6; ++i)
        Act("ActFontL")->trigger();
    QCOMPARE(tjr_->FontHeight(), -22);
    QCOMPARE(QFontInfo(grid->horizontalHeader()->font()).pixelSize(), 22);
    Act("ActFontD")->trigger();
    QCOMPARE(QFontInfo(grid->horizontalHeader()->font()).pixelSize(), 16);
}

// The desktop menu's start (--recorder-data) opens the TCJ00.csv of the recorder's data
// folder, with the month's length and columns read from the file.
void TestBrowse::recorderDataOpensTheLastCardFile() {
    const QString data = dir_->filePath(u"DAT"_s);
    QVERIFY(QDir().mkpath(data));
    QVERIFY(SaveTextFile(data + u"/TCJ00.csv"_s, CardFileLines(28)));
    const StartArgs start = RecorderDataStartArgs(data);
    QVERIFY(!start.cardMissing);
    QCOMPARE(start.cardPath, data + u"/TCJ00.csv"_s);
    QCOMPARE(start.blockRows, 33);
    QCOMPARE(start.lastColumn, 6);
    tjr_ = std::make_unique<TJR>(start, *context_);
    QCOMPARE(tjr_->TabCount(), 3);
    QCOMPARE(tjr_->GridRows(), 33);
    QCOMPARE(tjr_->CellText(32, 0), u"04/28 日"_s);
    QCOMPARE(tjr_->windowTitle(), u"山田 - 縦覧"_s);
    QVERIFY(messages_.shown.isEmpty());
    QVERIFY(tjr_->NoticeText().isEmpty());
}

// Before the recorder has written a card file, the menu's start is no error: the window says
// how to make one, and closes as usual.
void TestBrowse::recorderDataWithoutCardFileSaysHowToMakeOne() {
    const QString data = dir_->filePath(u"DAT"_s);
    QVERIFY(QDir().mkpath(data));
    const StartArgs start = RecorderDataStartArgs(data);
    QVERIFY(start.cardMissing);
    tjr_ = std::make_unique<TJR>(start, *context_);
    tjr_->show();
    QVERIFY(QTest::qWaitForWindowExposed(tjr_.get()));
    QVERIFY2(messages_.shown.isEmpty(), qPrintable(messages_.shown.value(0)));
    QCOMPARE(tjr_->TabCount(), 0);
    auto* howTo = tjr_->findChild<QLabel*>(u"HowTo"_s);
    QVERIFY(howTo && howTo->isVisible());
    QVERIFY(howTo->text().contains(u"Ctrl+L"_s) && howTo->text().contains(u"Ctrl+N"_s));
    QVERIFY(!tjr_->findChild<QWidget*>(u"DG"_s)->isVisible());
    QVERIFY(tjr_->NoticeText().isEmpty());
    // Copy and the tab commands find nothing to work on, and nothing breaks.
    Act("ActNextTab")->trigger();
    Act("ActCopy")->trigger();
    tjr_.reset();
    QVERIFY(settings_.Value(u"Tool"_s, u"JRW"_s).isValid());
}

// Each menu and each group of buttons of the browse tool and its table window offers a
// letter once.
void TestBrowse::noAccessKeyTwiceInAMenuOrButtonGroup() {
    tjr_ = Start({cardPath_, u"6"_s, u"30"_s});
    Act("ActHyoShow")->trigger();
    QVERIFY(QApplication::allWidgets().size() > 20);
    const QStringList clashes = AllAccessKeyClashes();
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(u'\n')));
}

QTEST_MAIN(TestBrowse)
#include "tst_browse.moc"
