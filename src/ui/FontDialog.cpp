#include "ui/FontDialog.h"

#include <QFontDialog>
#include <QFontInfo>

std::optional<QFont> QtFontDialogService::ChooseFont(const QFont& initial, QWidget* over) {
    // The data name fonts as the workplace's own system does ("ＭＳ Ｐゴシック"), and other
    // fonts stand in for those names here. The dialog lists only the fonts it can see, so it
    // opens on the one standing in; choosing that same one keeps the name the data has.
    const QString standingIn = QFontInfo(initial).family();
    QFont start = initial;
    start.setFamily(standingIn);
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, start, over);
    if (!ok)
        return std::nullopt;
    if (chosen.family() == standingIn)
        chosen.setFamily(initial.family());
    return chosen;
}
