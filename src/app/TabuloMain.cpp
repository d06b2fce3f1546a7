#include "app/CommandLine.h"
#include "base/Folders.h"
#include "base/Settings.h"
#include "browse/QtBrowseSeams.h"
#include "browse/StartArgs.h"
#include "browse/UTabulo.h"
#include "ui/DisplaySetup.h"
#include "ui/ExitSignals.h"
#include "ui/Fonts.h"
#include "ui/HelpWindow.h"
#include "ui/HintTiming.h"
#include "ui/Messages.h"
#include "ui/Translations.h"

#include <QApplication>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(u"Tabulo"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(PONTREC_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"縦覧：1か月分のタイムカードファイルを社員ごとに表示し、時刻をクリップボードへ転記します。"_s);
    AddHelpAndVersion(parser);
    // The desktop menu's entry: the recorder's last card file instead of the documents
    // folder's, which the recorder never writes.
    const QCommandLineOption recorderData(
        u"recorder-data"_s,
        u"ファイルの指定が無いとき、ポントレックが最後に作ったタイムカードファイルを開く"_s);
    parser.addOption(recorderData);
    // The recorder passes the three in this order; a negative number after the file is still
    // an argument (it falls back to its default), not an option.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.addPositionalArgument(u"ファイル"_s,
                                 u"タイムカードファイル（省略時は ドキュメント/TCJ00.csv）"_s,
                                 u"[ファイル"_s);
    parser.addPositionalArgument(u"最終列"_s, u"備考の列の番号 1～25（省略時は 6）"_s,
                                 u"[最終列"_s);
    parser.addPositionalArgument(u"日数"_s, u"月の日数 1～31（省略時は 31）"_s, u"[日数]]]"_s);
    AnswerHelpOrVersion(parser, argc, argv);

    DisplaySetup display;
    if (!display.Prepare(argc, argv, u"縦覧"_s))
        return 1;
    QApplication app(argc, argv);
    display.Restore();
    parser.process(app);
    LoadQtTranslations(app);
    RegisterFontSubstitutes();
    UseJapaneseUiFontIfNeeded();
    SetUpHintTiming(app);

    HelpWindowService help(u"縦覧 ヘルプ"_s);
    // The tool's boxes carry its application title, which follows the browse window's title.
    CenteredMessageService messages(&help, QString());
    QtClipboard clipboard;
    QtFileChooser files;
    QtShell shell;
    QtSettingsStore settings;
    BrowseContext context{settings,
                          clipboard,
                          messages,
                          help,
                          files,
                          shell,
                          QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)};

    const QStringList args = parser.positionalArguments();
    const StartArgs start = args.isEmpty() && parser.isSet(recorderData)
                                ? RecorderDataStartArgs(Folders::OfCurrentUser().data)
                                : ParseStartArgs(args, context.documents);
    // Taken over before the window is made: its start may show a box, and a logoff then must
    // still end the tool.
    ExitSignals exits(nullptr);
    TJR window(start, context);
    exits.SetMainWindow(&window);
    window.show();
    return app.exec();
}
