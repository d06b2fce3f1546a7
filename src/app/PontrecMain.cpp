#include "ui/Fonts.h"

#include <QApplication>
#include <QMainWindow>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setApplicationName(u"Pontrec"_s);
    app.setApplicationDisplayName(u"ポントレック"_s);
    app.setApplicationVersion(QStringLiteral(PONTREC_VERSION));
    RegisterFontSubstitutes();
    QMainWindow window;
    window.setWindowTitle(u"ポントレック"_s);
    window.resize(549, 375);
    window.show();
    return app.exec();
}
