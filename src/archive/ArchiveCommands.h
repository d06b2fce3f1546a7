// The archive's command hosted by the main window: 過去のタイムカード, the window of every
// month kept.
#pragma once

#include "archive/ArchiveMonths.h"
#include "cards/CardMonths.h"
#include "timeclock/RecorderHost.h"

#include <QObject>
#include <functional>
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
    // The archive's months, for the payroll figures of every month after them.
    MonthSource* Months() { return &months_; }
    // What the printed cards of a kept month are figured with (the workplace's rules and the
    // months before it); until set, the default rules and the archive's months.
    void SetWorkBasis(std::function<WorkBasis()> basis) { basis_ = std::move(basis); }

private:
    RecorderHost& host_;
    std::unique_ptr<CardPrinter> ownPrinter_;
    CardPrinter* printer_ = nullptr;
    TKako* window_ = nullptr;
    ArchiveMonths months_;
    std::function<WorkBasis()> basis_;
};
