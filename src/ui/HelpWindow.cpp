/*
 * Shows help pages from the :/help resources in one window, which ShowHelp builds on first use and
 * then reuses, raising it with the context's page.
 */
#include "ui/HelpWindow.h"

#include <QFile>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

using namespace Qt::StringLiterals;

QString HelpPagePath(int context) {
    // Context 12 looks for :/help/12.html, and a context with no page gets :/help/0.html.
    const QString page = u":/help/%1.html"_s.arg(context);
    return QFile::exists(page) ? page : u":/help/0.html"_s;
}

// The window may have no parent to delete it; if it is already gone the pointer is null and
// nothing is deleted.
HelpWindowService::~HelpWindowService() { delete window_.data(); }

QWidget* HelpWindowService::Window() const { return window_.data(); }

void HelpWindowService::ShowHelp(int context) {
    // The QPointer becomes null once the window is destroyed, so the next call builds a new one.
    if (!window_) {
        window_ = new QWidget(parent_, Qt::Window);
        window_->setWindowTitle(title_);
        window_->resize(560, 480);
        browser_ = new QTextBrowser(window_);
        browser_->setOpenExternalLinks(true);
        browser_->setSearchPaths({u":/help"_s});
        auto* layout = new QVBoxLayout(window_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser_);
        // Esc closes it, as it closes every other window of the programs.
        auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), window_);
        QObject::connect(esc, &QShortcut::activated, window_, &QWidget::close);
    }
    browser_->setSource(QUrl(u"qrc"_s + HelpPagePath(context)));
    window_->show();
    window_->raise();
    window_->activateWindow();
}
