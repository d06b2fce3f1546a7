/*
 * Builds the person panel: three stacked labels named Lb1 to Lb3 beside a close button, hidden
 * until its owner shows it. SetCard fills the labels from a card header, and the close button
 * hides the panel and then emits Closed.
 */
#include "cards/CardPersonPanel.h"

#include "store/CardFile.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

CardPersonPanel::CardPersonPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(u"PanelPerson"_s);
    setToolTip(u"変更は社員の登録・変更で行う"_s);
    auto* person = new QHBoxLayout(this);
    auto* lines = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        labels_[i] = new QLabel(this);
        labels_[i]->setObjectName(u"Lb%1"_s.arg(i + 1));
        lines->addWidget(labels_[i]);
    }
    person->addLayout(lines, 1);
    auto* close = new QToolButton(this);
    close->setObjectName(u"SBtnPersonClose"_s);
    close->setText(u"×"_s);
    close->setToolTip(u"ここだけ消す"_s);
    person->addWidget(close, 0, Qt::AlignTop);
    // The panel is hidden before Closed is emitted, so receivers already see it hidden.
    connect(close, &QToolButton::clicked, this, [this] {
        hide();
        emit Closed();
    });
    hide();
}

void CardPersonPanel::SetCard(const TTCA& header) {
    // Each prefix is padded to the same six characters plus colon as the others, so the three
    // values start in one column.
    labels_[0]->setText(u"表示上の名前："_s + header.displayName);
    labels_[1]->setText(u"氏名・役職等："_s + header.legalName);
    labels_[2]->setText(u"メモ　　　　："_s + header.memo);
}
