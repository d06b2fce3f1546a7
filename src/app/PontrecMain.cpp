/*
 * Starts the recorder. It sets the application's identity, answers help or version, and prepares
 * the display around the construction of QApplication. It then loads translations, fonts and hint
 * timing, and makes sure only one copy runs before the main window is built. A second start exits
 * with 0 when another copy is shown, or with 1 after an error box when the other copy is silent.
 */
#include "app/CommandLine.h"
#include "recorder/SystemServices.h"
#include "recorder/UeTC.h"
#include "ui/DisplaySetup.h"
#include "ui/ExitSignals.h"
#include "ui/Fonts.h"
#include "ui/HintTiming.h"
#include "ui/SingleInstance.h"
#include "ui/Translations.h"

#include <QApplication>
#include <memory>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[]) {
    QCoreApplication::setOrganizationName(u"Pontrec-Rodo"_s);
    QCoreApplication::setApplicationName(u"Pontrec"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(PONTREC_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"ポントレック：社員が自分のキーで出勤・退勤を記録する出退表示ボードのタイムレコーダー"_s);
    AddHelpAndVersion(parser);
    // Help and version are answered here, before the display is prepared or any QApplication
    // exists.
    AnswerHelpOrVersion(parser, argc, argv);

    DisplaySetup display;
    // Prepare must run before QApplication is constructed, and Restore right after it; a failed
    // preparation exits with 1 before any GUI object is made.
    if (!display.Prepare(argc, argv, u"ポントレック"_s))
        return 1;
    QApplication app(argc, argv);
    display.Restore();
    // No display name: Qt would append it to the title of every other window.
    parser.process(app);
    LoadQtTranslations(app);
    RegisterFontSubstitutes();
    UseJapaneseUiFontIfNeeded();
    SetUpHintTiming(app);

    SingleInstance instance(u"Dizeveda-dedidev-ev-eradezavev"_s);
    // Only Alone goes on to build the window; the other two outcomes end this process.
    switch (instance.Acquire()) {
    case SingleInstance::Start::Alone:
        break;
    case SingleInstance::Start::OtherShown:
        return 0;
    case SingleInstance::Start::OtherSilent:
        CenteredMessageService(nullptr).Show(SingleInstance::SilentOtherText(), MsgKind::Error,
                                             MsgOk, 0, nullptr);
        return 1;
    }

    SystemServices services;
    TfTC window(services.Context());
    // Another start's request brings this window back: it is restored from minimized first so that
    // show, raise and activate act on a normal window.
    QObject::connect(&instance, &SingleInstance::ActivationRequested, &window, [&window] {
        if (window.isMinimized())
            window.showNormal();
        window.show();
        window.raise();
        window.activateWindow();
    });
    // A logoff, a shutdown or Ctrl+C ends the program as F9 does.
    ExitSignals exits(&window);
    // A failed Start exits with 1 before the window is shown or the event loop runs.
    if (!window.Start())
        return 1;
    window.show();
    return app.exec();
}
