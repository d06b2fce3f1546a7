#include "ui/FontDialog.h"

#include <QFontDialog>

std::optional<QFont> QtFontDialogService::ChooseFont(const QFont& initial, QWidget* over) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, over);
    if (!ok)
        return std::nullopt;
    return chosen;
}
