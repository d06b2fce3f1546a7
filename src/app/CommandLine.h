// --help and --version of both programs. They are answered before the window system is
// reached, so that they also work from a console without a display.
#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

// A parser with -h/--help and -v/--version. "-reverse" and Qt's other one-dash options stay
// whole words, so that none of them reads as -v or -h.
inline void AddHelpAndVersion(QCommandLineParser& parser) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
}

// When the arguments ask for help or the version: prints it and ends the program. Otherwise
// returns, and the arguments are parsed again once QApplication has taken its own out.
inline void AnswerHelpOrVersion(QCommandLineParser& parser, int& argc, char* argv[]) {
    using namespace Qt::StringLiterals;
    QStringList raw;
    for (int i = 0; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    parser.parse(raw); // Qt's own options are unknown here: only help and version matter
    const bool version = parser.isSet(u"version"_s);
    const bool help = parser.isSet(u"help"_s) || parser.optionNames().contains(u"help-all"_s);
    if (!version && !help)
        return;
    QCoreApplication core(argc, argv); // names the program in the usage line
    if (version)
        parser.showVersion();
    parser.showHelp();
}
