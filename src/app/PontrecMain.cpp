#include "recorder/SystemServices.h"
#include "recorder/UeTC.h"
#include "ui/Fonts.h"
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

    SystemServices services;
    TfTC window(services.Context());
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
