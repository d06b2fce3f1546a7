// The cuts of an apply of blue cells, shared by the tests of both correction windows.
#pragma once

#include "CardsFixture.h"
#include "cards/LogFile.h"
#include "store/CardFile.h"
#include "support/Fakes.h"

#include <QTest>

// Where an apply of blue cells is cut short: the card file cannot be saved; the program is
// killed after the card was saved, before the log; or killed after both. Both correction
// windows apply through the same rule and are tested against the same cuts.
enum ApplyCut { CardFails, KilledAfterCard, KilledAfterLog };

inline void AddApplyCutRows() {
    QTest::addColumn<int>("cut");
    QTest::newRow("card cannot be saved") << int(CardFails);
    QTest::newRow("killed after the card") << int(KilledAfterCard);
    QTest::newRow("killed after the log") << int(KilledAfterLog);
}

// The card and the log as they were before the apply of employee 105's card, and the cut
// made ready.
struct ApplyCutRig {
    ApplyCut cut;
    QString card = CardFileName(105);
    QByteArray cardBefore, logBefore;
    QStringList entriesBefore;
    bool ready = false;

    ApplyCutRig(CardsFixture& f, int cutRow) : cut(ApplyCut(cutRow)) {
        cardBefore = f.DataFileBytes(card);
        logBefore = f.DataFileBytes(kLogFileName);
        entriesBefore = f.log.Entries();
        ready = !logBefore.isEmpty() && (cut != CardFails || f.BlockWithFolder(card));
        if (cut == KilledAfterCard)
            f.KillBeforeLogWrites();
    }
    // The refused apply: the box says why (the system's words after the text), and nothing
    // reached the log, in memory or on disk.
    void CheckRefused(const CardsFixture& f, const QList<ShownMessage>& shown, int help) const {
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[1].text.startsWith(u"TC105.dat に保存出来ないため、訂正を行いませんでした。\n"
                                          u"青の訂正データは、そのまま残っています。\n\n"_s),
                 qPrintable(shown[1].text));
        QVERIFY(!shown[1].text.endsWith(u'\n'));
        QCOMPARE(shown[1].kind, MsgKind::Error);
        QCOMPARE(shown[1].helpContext, help);
        QCOMPARE(f.log.Entries(), entriesBefore);
        QCOMPARE(f.DataFileBytes(kLogFileName), logBefore);
    }
    // What the next start finds: every applied entry is on the card; killed after the card,
    // the log file is as before and names none.
    void CheckAfterRestart(const CardsFixture& f, const AfterRestart& after, int applied) const {
        QVERIFY(after.cardRead);
        QVERIFY2(after.appliedNotOnCard.isEmpty(),
                 qPrintable(after.appliedNotOnCard.join(u'|')));
        if (cut == KilledAfterCard) {
            QVERIFY(after.applied.isEmpty());
            QCOMPARE(f.DataFileBytes(kLogFileName), logBefore);
        } else {
            QCOMPARE(after.applied.size(), applied);
        }
    }
};
