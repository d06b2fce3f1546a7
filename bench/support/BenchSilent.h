// Message boxes and help that answer at once, for benchmarks that drive windows.
#pragma once

#include "ui/Messages.h"

namespace bench {

class SilentMessages : public MessageService {
public:
    int Show(const QString&, MsgKind, int, int, QWidget*) override { return MsgOk; }
};
class NoHelp : public HelpService {
public:
    void ShowHelp(int) override {}
};

} // namespace bench
