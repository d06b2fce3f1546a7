#include "ui/Fonts.h"

#include <QApplication>
#include <QMainWindow>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setApplicationName(u"Tabulo"_s);
    RegisterFontSubstitutes();
    QMainWindow window;
    window.setWindowTitle(u"縦覧"_s);
    window.resize(480, 600);
    window.show();
    return app.exec();
}
