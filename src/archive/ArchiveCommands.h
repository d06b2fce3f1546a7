// The archive's command hosted by the main window: 過去のタイムカード, the window of every
// month kept.
#pragma once

#include "timeclock/RecorderHost.h"

#include <QObject>
#include <memory>
#include <span>

class CardPrinter;
class TKako;

class ArchiveCommands : public QObject, public CommandModule {
    Q_OBJECT
public:
    static std::span<const CommandDef> Defs();

    explicit ArchiveCommands(RecorderHost& host);
    ~ArchiveCommands() override;

    // The window, made at its first use.
    TKako* Window();
    // Where the window prints (tests hand in their own).
    void SetCardPrinter(CardPrinter* printer) { printer_ = printer; }

private:
    RecorderHost& host_;
    std::unique_ptr<CardPrinter> ownPrinter_;
    CardPrinter* printer_ = nullptr;
    TKako* window_ = nullptr;
};
