/*
 * Builds the real service objects the recorder runs on and fills the shared context with plain
 * pointers to them. This object keeps ownership, so the context's pointers are only good while it
 * lives. The windows reach every service through Context().
 */
#include "recorder/SystemServices.h"

#include "ui/HelpWindow.h"
#include "ui/Shell.h"

SystemServices::SystemServices(QStringList moduleFolders)
    : modules_(std::move(moduleFolders)), clock_(std::make_unique<SystemClock>()),
      settings_(std::make_unique<QtSettingsStore>()) {
    // The help service is made first as a local so the message service can get its pointer before
    // ownership moves into help_. Members are destroyed in reverse order of declaration, so
    // messages_ goes before the help_ it points to, and shell_ goes before messages_.
    auto help = std::make_unique<HelpWindowService>();
    messages_ = std::make_unique<CenteredMessageService>(help.get());
    help_ = std::move(help);
    keyboard_.reset(CreateSystemKeyboardState());
    sound_ = std::make_unique<QtSoundService>(modules_);
    files_ = std::make_unique<QtFileDialogService>();
    fonts_ = std::make_unique<QtFontDialogService>();
    launcher_ = std::make_unique<SystemProgramLauncher>();
    shell_ = std::make_unique<QtShellService>(*messages_);
    context_.clock = clock_.get();
    context_.settings = settings_.get();
    context_.messages = messages_.get();
    context_.help = help_.get();
    context_.keyboard = keyboard_.get();
    context_.sound = sound_.get();
    context_.files = files_.get();
    context_.fonts = fonts_.get();
    context_.launcher = launcher_.get();
    context_.shell = shell_.get();
    context_.modules = &modules_;
    context_.folders = Folders::OfCurrentUser();
    context_.version = QStringLiteral(PONTREC_VERSION);
    context_.notice = QStringLiteral(PONTREC_NOTICE);
    context_.homePage = QStringLiteral(PONTREC_HOMEPAGE);
}

SystemServices::~SystemServices() = default;
