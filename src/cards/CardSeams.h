// What the card windows ask of the outside beyond messages, help and settings: the
// clipboard's text and the card file exports. Tests hand in fakes.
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

// Writes the card in the buffer as a time card file.
class CardExporter {
public:
    virtual ~CardExporter() = default;
    virtual void Export(CardExportRange range) = 0;
};
