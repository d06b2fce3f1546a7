// The window "年次有給休暇" over a board of four employees and a journal: days added by the
// keyboard and found in the table and the file, refusals, a cancellation, a grant corrected
// and marked 出勤率8割未満, the employees who need 時季指定, the ledger as CSV in both
// encodings, as PDF and on the printer.
#include "base/Clock.h"
#include "base/CodePage.h"
#include "payroll/LeaveBook.h"
#include "payroll/ULeave.h"
#include "print/CardPrinter.h"
#include "support/Fakes.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

#include "print/PdfText.h"

namespace {
// The fixed day of the fixture clock. Lines the window adds to the journal begin with
// 2025-02-10T10:00:00, and several tests compare against that. 2025/02/12 in addsDayByKeyboard is
// two days after it.
const QDate kToday(2025, 2, 10);

// A printer that keeps the jobs it was given.
class KeepingPrinter : public CardPrinter {
  public:
    // Every job passed to Print, in call order. savesPdfAndPrints expects exactly one.
    QList<PrintJob> jobs;
    // Overwritten on each call, so it holds the page count of the latest job only.
    int pageCount = 0;
    // Keeps the job and reports Printed with an empty second field, so the window carries on
    // without any device or dialog involved.
    PrintOutcome Print(QWidget*, const PrintPages& pages, const PrintJob& job) override {
        jobs << job;
        pageCount = pages.PageCount();
        return {PrintOutcome::Printed, {}};
    }
};

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Four on the board: 101 山田 (full time since 2019-04-01, a grant each 1 October), 102 佐藤
// (full time since 2020-10-01, grants each 1 April: two days taken in the year to
// 2025-03-31), 103 鈴木 (no conditions), 104 高橋 (3 days, 18 hours a week since 2023-10-01:
// 5 days granted on 2024-04-01, all taken). 105 is deleted: only the journal names it.
struct LeaveFixture {
    // Each fixture has its own directory for the recorder state, the journal, the docs folder and
    // the files saved by tests. Tests never share files.
    QTemporaryDir tmp;
    // Held at 10:00 on kToday, which fixes the first field of every journal line the window
    // writes.
    ManualClock clock{QDateTime(kToday, QTime(10, 0))};
    RecorderState state{tmp.path()};
    FakeMessages messages;
    FakeFileDialogs files;
    QWidget mainWindow;
    // Pairs of employee number and day that SetPunchedDay reports as punched. refusals inserts its
    // employee with 2025/02/07.
    QSet<std::pair<int, QDate>> punched;
    std::unique_ptr<TLeave> window;

    // The one journal path: the constructor writes to it directly, MakeWindow hands it to the
    // window, and JournalLines reads it back.
    QString Journal() const { return tmp.filePath(u"Ledger/leave.csv"_s); }

    LeaveFixture() {
        const struct {
            int n;
            const char16_t* name;
        } board[] = {{101, u"山田"}, {102, u"佐藤"}, {103, u"鈴木"}, {104, u"高橋"}};
        // Places the four employees in column 1, rows 1 to 4. cellEmployee and employeeCell are
        // filled as inverse maps, and highestRow and onBoard both end at 4.
        int row = 1;
        for (const auto& e : board) {
            state.cellEmployee[1][row] = e.n;
            state.employeeCell[e.n] = {1, row};
            state.names[e.n] = QString::fromUtf16(e.name);
            state.highestColumn = 1;
            state.highestRow = row++;
            state.onBoard += 1;
        }
        // The recording time of the seeded lines. It differs from the clock, so seeded lines and
        // window-written lines can be told apart.
        const QDateTime at(QDate(2024, 7, 1), QTime(9, 0));
        // 105 has a line here but no cell on the board. This makes it appear as deleted, after the
        // board, in listsBoardThenDeleted.
        QList<LeaveEntry> lines{
            {at, 102, LeaveKind::FullDay, QDate(2024, 6, 3), 2, {}, {}},
            {at, 102, LeaveKind::FullDay, QDate(2024, 6, 4), 2, {}, {}},
            {at, 105, LeaveKind::FullDay, QDate(2023, 6, 4), 2, {}, {}},
        };
        // Five full days for 104 in May 2024 use up its grant. This is what the "more than left"
        // refusal relies on.
        for (int d = 1; d <= 5; ++d)
            lines << LeaveEntry{at, 104, LeaveKind::FullDay, QDate(2024, 5, d), 2, {}, {}};
        // A failed write is only warned about here. The tests that read the journal would then
        // fail at their comparisons instead.
        for (const LeaveEntry& e : lines)
            if (!AppendLeaveEntry(Journal(), e))
                qWarning("journal not written");
        window = MakeWindow();
    }

    // Builds a window over the shared state, journal and fakes, parented to mainWindow. It can be
    // called again to replace the window.
    std::unique_ptr<TLeave> MakeWindow() {
        auto w = std::make_unique<TLeave>(
            state, LeaveServices{messages, &files, clock, tmp.filePath(u"docs"_s), Journal()},
            &mainWindow);
        // Weekly hours are given in minutes: 40 × 60 = 2400 and 18 × 60 = 1080. Any other number,
        // including 103, has no conditions.
        w->SetConditions([](int n) -> std::optional<LeaveConditions> {
            switch (n) {
            case 101: return LeaveConditions{QDate(2019, 4, 1), 5, 40 * 60};
            case 102: return LeaveConditions{QDate(2020, 10, 1), 5, 40 * 60};
            case 104: return LeaveConditions{QDate(2023, 10, 1), 3, 18 * 60};
            default: return std::nullopt;
            }
        });
        // Looks up punched at call time. Entries added after the window is made, but before the
        // check, are still seen.
        w->SetPunchedDay([this](int n, const QDate& d) { return punched.contains({n, d}); });
        return w;
    }

    // Prepare runs before show. A window that fails to expose is only warned about; the key-driven
    // steps that follow would then fail.
    void Open() {
        window->Prepare();
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("leave window not shown");
    }
    // Alt+S focuses the box, and Home starts from its first item. Down is then pressed until the
    // item data matches. If the number is absent, it stops on the last item without failing.
    void Choose(int employeeNo) {
        QComboBox* box = window->EmployeeBox();
        QTest::keyClick(window.get(), Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_Home);
        while (box->currentData().toInt() != employeeNo && box->currentIndex() + 1 < box->count())
            QTest::keyClick(box, Qt::Key_Down);
    }
    // A date field by the keyboard: its access key selects what it holds, the text typed
    // replaces it.
    void TypeDate(const QString& field, Qt::Key key, const QString& text) {
        auto* edit = window->findChild<QLineEdit*>(field);
        QTest::keyClick(window.get(), key, Qt::AltModifier);
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClicks(edit, text);
    }
    // The date is formatted as yyyy/MM/dd, so 2025-02-12 is typed as "2025/02/12".
    void TypeDate(const QString& field, Qt::Key key, const QDate& date) {
        TypeDate(field, key, date.toString(u"yyyy/MM/dd"_s));
    }
    // Japanese text into the focused field as an input method gives it: one commit of the
    // converted text.
    static void CommitText(QWidget* field, const QString& text) {
        // A single event carrying only a commit string, with no preedit, sent straight to the
        // field.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(field, &commit);
    }
    // Works the same way as Choose, using Alt+K and comparing each item's data as a LeaveKind.
    void ChooseKind(LeaveKind kind) {
        auto* box = window->findChild<QComboBox*>(u"CBKind"_s);
        QTest::keyClick(window.get(), Qt::Key_K, Qt::AltModifier);
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_Home);
        while (LeaveKind(box->currentData().toInt()) != kind && box->currentIndex() + 1 < box->count())
            QTest::keyClick(box, Qt::Key_Down);
    }
    // Cells without an item give an empty string, so the list always has columnCount entries.
    QStringList Row(QTableWidget* t, int r) const {
        QStringList cells;
        for (int c = 0; c < t->columnCount(); ++c)
            cells << (t->item(r, c) ? t->item(r, c)->text() : QString());
        return cells;
    }
    // The row of a table whose first cell is text; -1 when none.
    int FindRow(QTableWidget* t, const QString& text) const {
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 0) && t->item(r, 0)->text() == text)
                return r;
        return -1;
    }
    QStringList JournalLines() const {
        // Empty parts are dropped, so the file's final newline leaves no empty last element and
        // constLast is the newest line.
        return QString::fromUtf8(ReadAll(Journal())).split(u'\n', Qt::SkipEmptyParts);
    }
};
} // namespace

class TestLeaveWindow : public QObject {
    Q_OBJECT
  private slots:
    void listsBoardThenDeleted();
    void addsDayByKeyboard();
    void refusals_data();
    void refusals();
    void cancelsDay();
    void correctsGrant_data();
    void correctsGrant();
    void namesThoseNeedingDesignation();
    void savesCsv_data();
    void savesCsv();
    void savesPdfAndPrints();
    void accessKeysUnique();
};

// Board employees are listed first in board order, then deleted ones. 105 comes from the journal
// and 107 from SetDeletedEmployees.
void TestLeaveWindow::listsBoardThenDeleted() {
    LeaveFixture f;
    f.window->SetDeletedEmployees([] { return QList<LeaveEmployee>{{107, u"伊藤"_s, false}}; });
    f.Open();
    QList<int> order;
    // Deleted numbers are negated, so a single list checks both the order and the deleted flag.
    for (const LeaveEmployee& e : f.window->Employees())
        order << e.employeeNo * (e.deleted ? -1 : 1);
    QCOMPARE(order, (QList<int>{101, 102, 103, 104, -105, -107}));
    // 105 has no name anywhere, so it is shown by number. 107 is shown with the name it was given.
    QCOMPARE(f.window->EmployeeBox()->itemText(4), u"番号105（削除）"_s);
    QCOMPARE(f.window->EmployeeBox()->itemText(5), u"伊藤（107）（削除）"_s);
    // Without conditions: the line that says where they are set, and no grants.
    f.Choose(103);
    QCOMPARE(f.window->InfoLabel()->text(), u"入社日が未設定です（設定管理 → 社員の勤務条件）"_s);
    QCOMPARE(f.window->GrantTable()->rowCount(), 0);
    f.Choose(101);
    // Row 5 shows 18 granted, 16 carried and 0 taken, leaving 18 + 16 − 0 = 34 days, which expire
    // a day short of two years.
    QCOMPARE(f.window->GrantTable()->rowCount(), 6); // 2019/10/01 .. 2024/10/01
    QCOMPARE(f.Row(f.window->GrantTable(), 5).mid(0, 6),
             (QStringList{u"2024/10/01"_s, u"18日"_s, u"16日"_s, u"0日"_s, u"34日"_s,
                          u"2026/09/30"_s}));
}

void TestLeaveWindow::addsDayByKeyboard() {
    LeaveFixture f;
    f.Open();
    f.Choose(101);
    f.TypeDate(u"EdDate"_s, Qt::Key_D, QDate(2025, 2, 12));
    f.ChooseKind(LeaveKind::MorningHalf);
    // Alt+A adds the entered day. The row appears asynchronously, so it is awaited.
    QTest::keyClick(f.window.get(), Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(f.window->TakenTable()->rowCount(), 1);
    // The fourth cell names the 2023/10/01 grant rather than the newer 2024/10/01 one.
    QCOMPARE(f.Row(f.window->TakenTable(), 0),
             (QStringList{u"2025/02/12"_s, u"午前半休"_s, u"0.5日"_s, u"2023/10/01"_s}));
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.Texts().join(u'|')));
    // The journal line holds the clock time, number, kind, ISO date and days, followed by two
    // empty fields.
    QCOMPARE(f.JournalLines().constLast(), u"2025-02-10T10:00:00,101,午前半休,2025-02-12,0.5,,"_s);
    // A window made anew (as after a kill before the refresh) reads the day from the file.
    f.window = f.MakeWindow();
    f.Open();
    f.Choose(101);
    QCOMPARE(f.window->TakenTable()->rowCount(), 1);
    QCOMPARE(f.window->TakenTable()->item(0, 0)->text(), u"2025/02/12"_s);
}

void TestLeaveWindow::refusals_data() {
    QTest::addColumn<int>("employee");
    QTest::addColumn<QString>("date"); // as typed
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("refusal"); // a part of the box's text; empty: taken
    // The same day refusals marks as punched for the chosen employee, so only the kind decides
    // between refusal and acceptance.
    const QString punchedDay = u"2025/02/07"_s;
    QTest::newRow("full day on a day with punches")
        << 101 << punchedDay << int(LeaveKind::FullDay) << u"打刻があります"_s;
    QTest::newRow("half day on a day with punches")
        << 101 << punchedDay << int(LeaveKind::AfternoonHalf) << QString();
    QTest::newRow("digits only") << 101 << u"20250212"_s << int(LeaveKind::FullDay) << QString();
    QTest::newRow("more than left") << 104 << u"2025/02/14"_s << int(LeaveKind::FullDay)
                                    << u"残日数が足りません"_s;
    // One day before 101's first grant, 2019/10/01.
    QTest::newRow("before the first grant") << 101 << u"2019/09/30"_s
                                            << int(LeaveKind::FullDay) << u"最初の付与日"_s;
    // 30 February does not exist. The message shows the expected format by example.
    QTest::newRow("no such day") << 101 << u"2025/02/30"_s << int(LeaveKind::FullDay)
                                 << u"2025/02/10 のように"_s;
}

void TestLeaveWindow::refusals() {
    QFETCH(int, employee);
    QFETCH(QString, date);
    QFETCH(int, kind);
    QFETCH(QString, refusal);
    LeaveFixture f;
    f.punched.insert({employee, QDate(2025, 2, 7)});
    f.Open();
    f.Choose(employee);
    // Taken before the key press. Refusals must leave both the file bytes and the row count
    // unchanged.
    const QByteArray before = ReadAll(f.Journal());
    const int rows = f.window->TakenTable()->rowCount();
    f.TypeDate(u"EdDate"_s, Qt::Key_D, date);
    f.ChooseKind(LeaveKind(kind));
    QTest::keyClick(f.window.get(), Qt::Key_A, Qt::AltModifier);
    // Accepted: no message is shown, one row is added and the journal grows.
    if (refusal.isEmpty()) {
        QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.Texts().join(u'|')));
        QTRY_COMPARE(f.window->TakenTable()->rowCount(), rows + 1);
        QVERIFY(ReadAll(f.Journal()).size() > before.size());
        return;
    }
    // Refused: exactly one Error message containing the expected part, with nothing written.
    QTRY_COMPARE(f.messages.shown.size(), 1);
    QVERIFY2(f.messages.shown[0].text.contains(refusal), qPrintable(f.messages.shown[0].text));
    QCOMPARE(f.messages.shown[0].kind, MsgKind::Error);
    QCOMPARE(ReadAll(f.Journal()), before);
    QCOMPARE(f.window->TakenTable()->rowCount(), rows);
}

void TestLeaveWindow::cancelsDay() {
    LeaveFixture f;
    f.Open();
    f.Choose(102);
    QTableWidget* t = f.window->TakenTable();
    QCOMPARE(t->rowCount(), 2);
    // Without a day chosen: told, nothing written.
    QTest::keyClick(f.window.get(), Qt::Key_X, Qt::AltModifier);
    QTRY_COMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown[0].kind, MsgKind::Error);
    QTest::keyClick(f.window.get(), Qt::Key_T, Qt::AltModifier);
    QTRY_VERIFY(t->hasFocus());
    QTest::keyClick(t, Qt::Key_Down);
    QTest::keyClick(t, Qt::Key_Down);
    // The second Down leaves row 1, the 2024/06/04 day.
    QCOMPARE(t->currentRow(), 1);
    QTest::keyClick(f.window.get(), Qt::Key_X, Qt::AltModifier);
    // One confirmation message is shown. 2024/06/04 is gone, and a 取消 line for it is appended to
    // the journal, ending in 全日.
    QTRY_COMPARE(t->rowCount(), 1);
    QCOMPARE(f.messages.shown.size(), 2);
    QCOMPARE(f.messages.shown[1].kind, MsgKind::Confirmation);
    QCOMPARE(t->item(0, 0)->text(), u"2024/06/03"_s);
    QCOMPARE(f.JournalLines().constLast(), u"2025-02-10T10:00:00,102,取消,2024-06-04,,,全日"_s);
}

// First row: the grant is moved to 2024/04/15 with 20 days instead of the statutory 14, leaving 20
// + 12 − 2 = 30. Second row: 0 days granted, leaving 0 + 12 − 2 = 10.
void TestLeaveWindow::correctsGrant_data() {
    QTest::addColumn<bool>("belowEighty");
    QTest::addColumn<QStringList>("cells");  // 基準日 .. 時効 of the grant after it
    QTest::addColumn<QString>("note");       // a part of its 備考
    QTest::addColumn<QString>("journalLine"); // the line added, without its 記録日時
    QTest::newRow("days and date corrected")
        << false
        << QStringList{u"2024/04/15"_s, u"20日"_s, u"12日"_s, u"2日"_s, u"30日"_s, u"2026/04/14"_s}
        << u"訂正（法定 14日）　転籍で通算"_s << u"102,付与訂正,2024-04-15,20,,転籍で通算"_s;
    QTest::newRow("attendance under 80%")
        << true
        << QStringList{u"2024/04/01"_s, u"0日"_s, u"12日"_s, u"2日"_s, u"10日"_s, u"2026/03/31"_s}
        << u"出勤率8割未満　休職"_s << u"102,出勤率8割未満,2024-04-01,,,休職"_s;
}

void TestLeaveWindow::correctsGrant() {
    QFETCH(bool, belowEighty);
    QFETCH(QStringList, cells);
    QFETCH(QString, note);
    QFETCH(QString, journalLine);
    LeaveFixture f;
    f.Open();
    f.Choose(102);
    QTableWidget* g = f.window->GrantTable();
    const int row = f.FindRow(g, u"2024/04/01"_s);
    QVERIFY(row >= 0);
    QTest::keyClick(f.window.get(), Qt::Key_G, Qt::AltModifier);
    QTRY_VERIFY(g->hasFocus());
    QTest::keyClick(g, Qt::Key_End);
    // After End, Up is pressed until the wanted row is reached, stopping at row 0 if it is never
    // found.
    while (g->currentRow() != row && g->currentRow() > 0)
        QTest::keyClick(g, Qt::Key_Up);
    QCOMPARE(g->currentRow(), row);
    // Alt+E marks attendance under 80%; Alt+R applies a correction.
    const Qt::Key button = belowEighty ? Qt::Key_E : Qt::Key_R;
    // Without a reason: refused.
    QTest::keyClick(f.window.get(), button, Qt::AltModifier);
    QTRY_COMPARE(f.messages.shown.size(), 1);
    QVERIFY(f.messages.shown[0].text.contains(u"理由"_s));
    if (!belowEighty) {
        f.TypeDate(u"EdGrantDate"_s, Qt::Key_B, QDate(2024, 4, 15));
        auto* days = f.window->findChild<QSpinBox*>(u"SEGrantDays"_s);
        QTest::keyClick(f.window.get(), Qt::Key_N, Qt::AltModifier);
        QTRY_VERIFY(days->hasFocus());
        // Ctrl+A selects the spin box text, so the typed 20 replaces the current value rather than
        // being appended to it.
        QTest::keyClick(days, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(days, u"20"_s);
    }
    auto* reason = f.window->findChild<QLineEdit*>(u"EdReason"_s);
    QTest::keyClick(f.window.get(), Qt::Key_W, Qt::AltModifier);
    QTRY_VERIFY(reason->hasFocus());
    f.CommitText(reason, belowEighty ? u"休職"_s : u"転籍で通算"_s);
    QTest::keyClick(f.window.get(), button, Qt::AltModifier);
    // The last journal line is awaited; it ends with the reason committed by the input method.
    QTRY_COMPARE(f.JournalLines().constLast(), u"2025-02-10T10:00:00,"_s + journalLine);
    // Still only the earlier refusal, so a successful correction shows no message.
    QCOMPARE(f.messages.shown.size(), 1);
    // The row is found again by its new base date, because a correction can move the grant from
    // 2024/04/01 to 2024/04/15.
    const int after = f.FindRow(g, cells[0]);
    QVERIFY(after >= 0);
    const QStringList shown = f.Row(g, after);
    QCOMPARE(shown.mid(0, 6), cells);
    QVERIFY2(shown[6].contains(note), qPrintable(shown[6]));
}

void TestLeaveWindow::namesThoseNeedingDesignation() {
    LeaveFixture f;
    f.Open();
    // 佐藤: two days of the grant of 2024/04/01, whose year ends within three months; 山田's
    // year ends 2025/09/30; 高橋's grant is under ten days.
    QCOMPARE(f.window->DutyLabel()->text(),
             u"時季指定が必要な社員：\n佐藤（102）　あと3日（期限 2025/03/31）"_s);
    QVERIFY(f.window->DutyLabel()->isVisible());
    // Three days more and no one needs it.
    for (int d = 10; d <= 12; ++d)
        QVERIFY(AppendLeaveEntry(f.Journal(), {f.clock.Now(), 102, LeaveKind::FullDay,
                                               QDate(2025, 3, d), 2, {}, {}}));
    // The days are written to the journal directly, so Refresh is what makes the window read them.
    f.window->Refresh();
    QCOMPARE(f.window->DutyLabel()->text(), QString());
    QVERIFY(!f.window->DutyLabel()->isVisible());
}

void TestLeaveWindow::savesCsv_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("utf8");
    // The filter index follows the order of the filter string: 1 is Shift_JIS and 2 is UTF-8.
    QTest::newRow("Shift_JIS, the first filter") << 1 << false;
    QTest::newRow("UTF-8, the second filter") << 2 << true;
}

void TestLeaveWindow::savesCsv() {
    QFETCH(int, filter);
    QFETCH(bool, utf8);
    LeaveFixture f;
    f.Open();
    const QString path = f.tmp.filePath(u"out.csv"_s);
    // The fake dialog's answers are queued before the key press that opens it.
    f.files.answers << path;
    f.files.filterAnswers << filter;
    QTest::keyClick(f.window.get(), Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(f.files.saves.size(), 1);
    QCOMPARE(f.files.saves[0].filter, u"CSV (Shift_JIS)|*.csv|CSV (UTF-8)|*.csv"_s);
    const QByteArray bytes = ReadAll(path);
    // The UTF-8 file starts with the byte order mark. The Shift_JIS file starts with nothing
    // before the header.
    const QByteArray expected = utf8 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    const QString header = u"番号,氏名,基準日,付与日数,繰越日数,取得日数,取得時間,残日数,時効,時季指定"_s;
    // 佐藤 has 14 granted, 12 carried and 2 taken, leaving 14 + 12 − 2 = 24, with 3 days still to
    // designate.
    const QString line = u"102,佐藤,2024/04/01,14,12,2,0,24,2026/03/31,3"_s;
    const auto encode = [utf8](const QString& s) { return utf8 ? s.toUtf8() : EncodeText(s); };
    QVERIFY2(bytes.startsWith(QByteArray(expected + encode(header) + "\r\n")), bytes.left(80).toHex().constData());
    QVERIFY2(bytes.contains(QByteArray("\r\n" + encode(line) + "\r\n")), bytes.constData());
    // Every newline is part of a CRLF pair.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QVERIFY(!bytes.contains(encode(u"鈴木"_s))); // no conditions: no line
}

void TestLeaveWindow::savesPdfAndPrints() {
    LeaveFixture f;
    // This character takes a surrogate pair in UTF-16. The test checks it reaches the PDF text
    // intact.
    f.state.names[101] = u"𠮷田"_s; // past the Basic Multilingual Plane: in the text too
    f.Open();
    const QString path = f.tmp.filePath(u"ledger.pdf"_s);
    f.files.answers << path;
    QTest::keyClick(f.window.get(), Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(QFile::exists(path));
    // The skip comes after the file is checked, so writing the PDF is tested even without
    // pdftotext.
    if (!HavePoppler())
        QSKIP("pdftotext is not installed");
    const QList<QStringList> pages = PdfLineWords(PdfPages(path));
    QVERIFY(!pages.isEmpty());
    QVERIFY(pages[0].contains(u"年次有給休暇管理簿"_s));
    const QString sato = LineStartingWith(pages[0], u"102 佐藤 2024/04/01"_s);
    QVERIFY2(sato.startsWith(u"102 佐藤 2024/04/01 14日 12日 2日 24日 2026/03/31 時季指定：あと3日"_s),
             qPrintable(pages[0].join(u'\n')));
    QVERIFY2(!LineStartingWith(pages[0], u"101 𠮷田 2024/10/01 18日 16日 0日 34日 2026/09/30"_s)
                  .isEmpty(),
             qPrintable(pages[0].join(u'\n')));

    KeepingPrinter printer;
    f.window->SetCardPrinter(&printer);
    QTest::keyClick(f.window.get(), Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE(printer.jobs.size(), 1);
    QCOMPARE(printer.jobs[0].title, u"年次有給休暇管理簿の印刷"_s);
    // The printed pages must number the same as the pages of the saved PDF.
    QCOMPARE(printer.pageCount, pages.size());
}

void TestLeaveWindow::accessKeysUnique() {
    LeaveFixture f;
    f.Open();
    // Captures the character after the first & in each text. Upper-casing makes "a" and "A" count
    // as the same key.
    static const QRegularExpression key(u"&(.)"_s);
    QStringList keys;
    const auto note = [&](const QString& text) {
        const QRegularExpressionMatch m = key.match(text);
        if (m.hasMatch())
            keys << m.captured(1).toUpper();
    };
    for (const QLabel* l : f.window->findChildren<QLabel*>())
        note(l->text());
    for (const QAbstractButton* b : f.window->findChildren<QAbstractButton*>())
        note(b->text());
    for (const QGroupBox* g : f.window->findChildren<QGroupBox*>())
        note(g->title());
    // Sixteen access keys in labels, buttons and group titles, with no key used twice.
    QCOMPARE(keys.size(), 16);
    QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size());
}

QTEST_MAIN(TestLeaveWindow)
#include "tst_leave_window.moc"
