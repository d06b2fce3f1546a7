#include "recorder/UeTC.h"
#include "ui/Fonts.h"
#include "ui/HelpWindow.h"
#include "ui/SingleInstance.h"

#include <QApplication>
#include <memory>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setOrganizationName(u"Pontrec-Rodo"_s);
    app.setApplicationName(u"Pontrec"_s);
    app.setApplicationDisplayName(u"ポントレック"_s);
    app.setApplicationVersion(QStringLiteral(PONTREC_VERSION));
    RegisterFontSubstitutes();

    SingleInstance instance(u"Dizeveda-dedidev-ev-eradezavev"_s);
    if (!instance.Acquire())
        return 0;

    SystemClock clock;
    QtSettingsStore settings;
    HelpWindowService help;
    CenteredMessageService messages(&help);
    std::unique_ptr<KeyboardState> keyboard(CreateSystemKeyboardState());
    RecorderContext context;
    context.clock = &clock;
    context.settings = &settings;
    context.messages = &messages;
    context.help = &help;
    context.keyboard = keyboard.get();
    context.folders = Folders::OfCurrentUser();
    context.version = QStringLiteral(PONTREC_VERSION);
    context.notice = QStringLiteral(PONTREC_NOTICE);
    context.homePage = QStringLiteral(PONTREC_HOMEPAGE);

    TfTC window(context);
    QObject::connect(&instance, &SingleInstance::ActivationRequested, &window, [&window] {
        if (window.isMinimized())
            window.showNormal();
        window.show();
        window.raise();
        window.activateWindow();
    });
    if (!window.Start())
        return 1;
    window.show();
    return app.exec();
}
