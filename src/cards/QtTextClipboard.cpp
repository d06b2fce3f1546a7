/*
 * Plain text to and from the application clipboard. Text returns nothing, not an empty string,
 * when no text is offered.
 */
#include "cards/QtTextClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

std::optional<QString> QtTextClipboard::Text() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

void QtTextClipboard::SetText(const QString& text) { QGuiApplication::clipboard()->setText(text); }
