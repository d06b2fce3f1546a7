#include "browse/QtBrowseSeams.h"
#include "browse/StartArgs.h"
#include "browse/UTabulo.h"
#include "ui/Fonts.h"
#include "ui/HelpWindow.h"
#include "ui/HintTiming.h"
#include "ui/Messages.h"
#include "base/Settings.h"

#include <QApplication>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setApplicationName(u"Tabulo"_s);
    RegisterFontSubstitutes();
    SetUpHintTiming(app);

    HelpWindowService help(u"縦覧 ヘルプ"_s);
    // The tool's boxes carry its application title, which follows the browse window's title.
    CenteredMessageService messages(&help, QString());
    QtClipboard clipboard;
    QtFileChooser files;
    QtShell shell;
    QtSettingsStore settings;
    BrowseContext context{settings, clipboard, messages, help, files, shell,
                          QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)};

    const StartArgs start = ParseStartArgs(app.arguments().mid(1), context.documents);
    TJR window(start, context);
    window.show();
    return app.exec();
}
