// What the card windows ask of the outside beyond messages, help, settings and file dialogs:
// the clipboard's text (tests hand in fakes); and the ranges of the card file exports.
#pragma once

#include <QString>
#include <optional>

class TextClipboard {
public:
    virtual ~TextClipboard() = default;
    // nullopt when the clipboard holds no text.
    virtual std::optional<QString> Text() const = 0;
    virtual void SetText(const QString& text) = 0;
};

enum class CardExportRange { PreviousMonth, CurrentMonth, BothMonths };
