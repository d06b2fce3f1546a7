// The font chooser: the seam through which a window lets the user pick a font.
#pragma once

#include <QFont>
#include <optional>

class QWidget;

class FontDialogService {
public:
    virtual ~FontDialogService() = default;
    // Lets the user choose a font, starting from initial; nullopt when cancelled.
    virtual std::optional<QFont> ChooseFont(const QFont& initial, QWidget* over) = 0;
};

// The platform's font dialog.
class QtFontDialogService : public FontDialogService {
public:
    std::optional<QFont> ChooseFont(const QFont& initial, QWidget* over) override;
};
