#include "recorder/Leftovers.h"

#include "admin/RestoreSwap.h"
#include "admin/Options.h"
#include "base/FileIO.h"
#include "base/Folders.h"
#include "calendar/Holidays.h"
#include "cards/LogFile.h"
#include "store/MasterFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {
QRegularExpression Exactly(const QStringList& names) {
    QStringList escaped;
    for (const QString& n : names)
        escaped << QRegularExpression::escape(n);
    return QRegularExpression(escaped.join(u'|'));
}
} // namespace

QStringList RemoveDataLeftovers(const Folders& folders) {
    // TC100.dat, the cards TC101.dat .. TC208.dat (and their new content written by a month
    // shift, "….shifting"), TC300.dat and the browse tool's file. TCJ0H.dat beside it
    // belongs to the browse tool, which may be saving it right now.
    const QRegularExpression data(u"("_s + QRegularExpression::escape(kMasterFileName) +
                                  u"|TC(1(0[1-9]|[1-9]\\d)|20[0-8])\\.dat)(\\.shifting)?|"_s +
                                  QRegularExpression::escape(kLogFileName) + u"|TCJ00\\.csv"_s);
    const QRegularExpression share = Exactly(
        {kHolidayDatesFileName, kHolidayRulesFileName, kMemoWordsFileName, kRemarksWordsFileName});
    const QRegularExpression safety(u"Pontrec-before-restore-\\d{8}-\\d{6}(-\\d+)?\\.zip"_s);
    const QRegularExpression none;
    QStringList removed;
    removed << RemoveWriterLeftovers(folders.data, data, none)
            << RemoveWriterLeftovers(folders.share, share, none)
            << RemoveWriterLeftovers(SafetyFolderFor(folders.data), safety, none)
            << RemoveWriterLeftovers(folders.product, Exactly({u"変換元.html"_s}), none);
    return removed;
}

QStringList RemoveOutputLeftovers(const QString& htmlPage, const QString& saveAllFolder) {
    QStringList removed;
    if (!htmlPage.isEmpty()) {
        const QFileInfo page(htmlPage);
        removed << RemoveWriterLeftovers(page.absolutePath(), QRegularExpression(),
                                         Exactly({page.fileName()}));
    }
    // yymmdd.csv of every day's save-all.
    removed << RemoveWriterLeftovers(saveAllFolder, QRegularExpression(u"\\d{6}\\.csv"_s),
                                     QRegularExpression());
    return removed;
}
