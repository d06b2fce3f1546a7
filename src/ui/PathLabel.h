// A sunken label that shows a file or folder path shortened to its width, the ellipsis in the
// middle so that the beginning and the file name stay readable. It keeps the whole path, shows
// it whole in its hint, and shortens it again when its width changes.
#pragma once

#include <QLabel>

class PathLabel : public QLabel {
    Q_OBJECT
    // The path as it was given ("path" of the label).
    Q_PROPERTY(QString path READ Path)
public:
    explicit PathLabel(QWidget* parent = nullptr);

    void SetPath(const QString& path);
    const QString& Path() const { return path_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Elide();

    QString path_;
    QString shown_; // with the platform's separators
};
