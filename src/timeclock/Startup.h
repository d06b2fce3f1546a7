// Bringing up the recorder's data: the data folder, the master file, every card on the board.
#pragma once

#include "timeclock/RecorderState.h"

enum class StartupStatus {
    Loaded,          // TC100.dat read, cards placed
    FirstStart,      // no data folder: created, defaults in the master record
    NoMasterFile,    // the folder is there but TC100.dat is not
    MasterUnreadable,
    FolderFailed,    // the data folder could not be created
};

struct StartupResult {
    StartupStatus status = StartupStatus::Loaded;
    QString error;
    // For the operation log: a month shift cut short that was finished or taken back.
    QString note;
    // That shift was finished: the log is pruned as after a month change.
    bool shiftFinished = false;
};

// Reads (or on a first start sets up) the data of the state's data folder as of now.
StartupResult LoadInstallation(RecorderState& s, const QDateTime& now);
// The mode the recorder starts in at this hour: clock-in from 6 to 10, else clock-out.
Mode StartMode(int hour);
// The installation stamp drawn from the time of day.
quint16 InstallationStamp(const QTime& time);
