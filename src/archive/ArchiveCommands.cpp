/*
 * Hosts the one admin-only archive command. Its trigger builds the archive window on first use,
 * refreshes it, runs it modally, and then suppresses the input method. The window asks for the
 * printer and the work basis at each use, so setters called after it exists still take effect.
 */
#include "archive/ArchiveCommands.h"

#include "archive/UKako.h"
#include "print/PrintModule.h"

#include <QAction>

using namespace Qt::StringLiterals;

std::span<const CommandDef> ArchiveCommands::Defs() {
    using K = QKeySequence;
    static const CommandDef defs[] = {
        {u"ActKako", u"過去のタイムカード(&A)...", K(), CmdClass::AdminOnly, 530,
         u"保管している過去の月のタイムカードを表示・印刷"},
    };
    return defs;
}

ArchiveCommands::ArchiveCommands(RecorderHost& host)
    : host_(host), months_(host.Context().folders.archive) {
    // The print support library comes with the printer's module, loaded at the first print.
    ownPrinter_ = std::make_unique<ModuleCardPrinter>(*host_.Context().modules);
    printer_ = ownPrinter_.get();
    connect(host_.Action(u"ActKako"_s), &QAction::triggered, this, [this] {
        TKako* w = Window();
        w->Refresh();
        w->exec();
        host_.SuppressInputMethod();
    });
}

ArchiveCommands::~ArchiveCommands() {
    // window_ is a raw pointer owned by this object and made only by Window; deleting it when it
    // is null does nothing.
    delete window_;
}

TKako* ArchiveCommands::Window() {
    if (!window_)
        window_ = new TKako(
            host_.State(), host_.Context(), [this]() -> CardPrinter& { return *printer_; },
            [this] {
                // Until SetWorkBasis is called, the default rules are used together with this
                // object's archive months.
                return basis_ ? basis_() : WorkBasis{WorkRules{}, &months_, {}};
            },
            host_.Window());
    return window_;
}
