// The window system chosen before QApplication exists (ui/DisplayChoice.h), and a start
// without any display, or on a chosen platform without its server, ended with one line
// instead of Qt's abort.
#pragma once

#include <QByteArray>
#include <QString>

class DisplaySetup {
public:
    // Sets Qt's platform for the QApplication about to be made. False when there is no
    // display to show a window on: the line saying so has been written to the error output.
    // program: the name the line begins with.
    bool Prepare(int argc, char* argv[], const QString& program);
    // Once QApplication exists: QT_QPA_PLATFORM as it was, so that the programs started from
    // here (the browse tool, the browser) choose for themselves.
    void Restore();

private:
    bool set_ = false;
    bool had_ = false;
    QByteArray old_;
};
