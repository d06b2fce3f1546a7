// The system clipboard behind the TextClipboard seam.
#pragma once

#include "cards/CardSeams.h"

class QtTextClipboard : public TextClipboard {
public:
    std::optional<QString> Text() const override;
    void SetText(const QString& text) override;
};
