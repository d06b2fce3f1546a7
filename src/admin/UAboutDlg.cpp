/*
 * Shows the program's name, version, notice and a clickable home page link in a small modal dialog
 * with a cream background. The constructor builds all the labels and the grid once. showEvent
 * fills in the icon on the first showing only. ShowOver places the dialog relative to the main
 * window before running it modally, and the header's accessors give callers the version, link and
 * icon labels.
 */
#include "admin/UAboutDlg.h"
#include "ui/DialogKeys.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

using namespace Qt::StringLiterals;

TAboutDlg::TAboutDlg(const QString& version, const QString& notice, const QString& homePage,
                     QWidget* mainWindow)
    : QDialog(mainWindow), mainWindow_(mainWindow) {
    setObjectName(u"TAboutDlg"_s);
    setWindowTitle(u"バージョン情報"_s);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 251, 240)); // cream
    setPalette(pal);

    // The picture is decoded when the dialog is first shown, not at start-up.
    icon_ = new QLabel;
    icon_->setFixedSize(32, 32);
    auto* lbName = new QLabel(u"ポントレック"_s);
    lbName->setObjectName(u"LbName"_s);
    QFont nameFont(u"ＭＳ Ｐ明朝"_s);
    nameFont.setPixelSize(21);
    nameFont.setBold(true);
    lbName->setFont(nameFont);
    lbVersion_ = new QLabel(version);
    lbVersion_->setObjectName(u"LbVersion"_s);
    QFont bold = lbVersion_->font();
    bold.setBold(true);
    lbVersion_->setFont(bold);
    auto* versionCaption = new QLabel(u"バージョン "_s);
    versionCaption->setFont(bold);
    auto* lbCopyright = new QLabel(notice);
    lbCopyright->setObjectName(u"LbCopyright"_s);
    // The address is HTML-escaped before it becomes both the link target and the visible text, so
    // characters such as & or quotes stay inside the anchor markup.
    hpText_ = new QLabel(u"<a href=\"%1\" style=\"color:blue\">%1</a>"_s.arg(homePage.toHtmlEscaped()));
    hpText_->setObjectName(u"HP_Text"_s);
    hpText_->setToolTip(u"クリックでホームページを表示"_s);
    hpText_->setCursor(Qt::PointingHandCursor);
    hpText_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // Only mouse activation is enabled; activating the link hands its URL to the desktop's default
    // handler.
    connect(hpText_, &QLabel::linkActivated, this,
            [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
    auto* ok = new QPushButton(u"OK"_s);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* g = new QGridLayout(this);
    // The icon spans rows 0 and 1 of column 0, beside the name and version; every other widget
    // starts at column 1.
    g->addWidget(icon_, 0, 0, 2, 1, Qt::AlignTop);
    g->addWidget(lbName, 0, 1, 1, 2);
    g->addWidget(versionCaption, 1, 1);
    g->addWidget(lbVersion_, 1, 2);
    g->addWidget(lbCopyright, 2, 1, 1, 2);
    g->addWidget(new QLabel(u"ホームページ　："_s), 3, 1);
    g->addWidget(hpText_, 3, 2);
    g->addWidget(ok, 4, 2, Qt::AlignRight);
    KeepEnterForDefault(*this);
}

void TAboutDlg::showEvent(QShowEvent* event) {
    // A non-null pixmap means an earlier showing already set it, so the lookup runs once; without
    // an application icon the style's computer icon is used.
    if (icon_->pixmap().isNull()) {
        QIcon appIcon = QApplication::windowIcon();
        if (appIcon.isNull())
            appIcon = style()->standardIcon(QStyle::SP_ComputerIcon);
        icon_->setPixmap(appIcon.pixmap(32, 32));
    }
    QDialog::showEvent(event);
}

void TAboutDlg::ShowOver() {
    if (mainWindow_)
        move(mainWindow_->frameGeometry().topLeft() + QPoint(250, 100));
    exec();
}
