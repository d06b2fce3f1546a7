#include "recorder/SystemServices.h"
#include "recorder/UeTC.h"
#include "ui/Fonts.h"
#include "ui/HintTiming.h"
#include "ui/SingleInstance.h"

#include <QApplication>
#include <memory>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setOrganizationName(u"Pontrec-Rodo"_s);
    app.setApplicationName(u"Pontrec"_s);
    // No display name: Qt would append it to the title of every other window.
    app.setApplicationVersion(QStringLiteral(PONTREC_VERSION));
    RegisterFontSubstitutes();
    SetUpHintTiming(app);

    SingleInstance instance(u"Dizeveda-dedidev-ev-eradezavev"_s);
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
