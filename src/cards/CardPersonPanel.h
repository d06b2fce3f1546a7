// The panel above a card grid that shows whose card it is (display name, legal name and
// memo), with its own small close button. The card window and the file correction window
// both offer it.
#pragma once

#include <QWidget>

class QLabel;
struct TTCA;

class CardPersonPanel : public QWidget {
    Q_OBJECT
public:
    explicit CardPersonPanel(QWidget* parent);
    // The three lines for a card's header.
    void SetCard(const TTCA& header);
    QLabel* Label(int i) const { return labels_[i]; }

signals:
    // The close button hid the panel.
    void Closed();

private:
    QLabel* labels_[3] = {};
};
