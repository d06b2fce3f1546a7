// Access keys (the letter after "&" in a caption) of every menu and button group of the
// running program, and the ones that two items of one group share.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QWidget>

using namespace Qt::StringLiterals;

// The access key of a caption, upper case; a null character when it has none ("&&" is a
// plain ampersand).
inline QChar AccessKeyOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return QChar();
}

// "group: key in «a» and «b»" for every key that two captions of the group share.
inline QStringList AccessKeyClashes(const QString& group, const QStringList& captions) {
    QStringList out;
    QHash<QChar, QString> seen;
    for (const QString& c : captions) {
        const QChar key = AccessKeyOf(c);
        if (key.isNull())
            continue;
        if (seen.contains(key))
            out << QStringLiteral("%1: %2 in «%3» and «%4»").arg(group, key, seen[key], c);
        else
            seen.insert(key, c);
    }
    return out;
}

// Every group of every widget the application has now: each menu and menu bar with its
// commands, each pop-up menu made of a widget's commands, each button group, and the
// buttons that sit side by side in one parent (a dialog's buttons, a panel's buttons).
inline QStringList AllAccessKeyClashes() {
    QStringList out;
    const auto texts = [](const QList<QAction*>& actions) {
        QStringList t;
        for (const QAction* a : actions)
            if (!a->isSeparator())
                t << a->text();
        return t;
    };
    for (QWidget* w : QApplication::allWidgets()) {
        const QString name = w->window()->objectName() + u'/' +
                             (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                        : w->objectName());
        if (auto* menu = qobject_cast<QMenu*>(w))
            out << AccessKeyClashes(u"menu "_s + menu->title(), texts(menu->actions()));
        else if (auto* bar = qobject_cast<QMenuBar*>(w))
            out << AccessKeyClashes(u"menu bar of "_s + name, texts(bar->actions()));
        else if (w->contextMenuPolicy() == Qt::ActionsContextMenu)
            out << AccessKeyClashes(u"pop-up menu of "_s + name, texts(w->actions()));
        QStringList siblings;
        for (const QAbstractButton* b :
             w->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            siblings << b->text();
        out << AccessKeyClashes(u"buttons of "_s + name, siblings);
        for (const QButtonGroup* g : w->findChildren<QButtonGroup*>(Qt::FindDirectChildrenOnly)) {
            QStringList t;
            for (const QAbstractButton* b : g->buttons())
                t << b->text();
            out << AccessKeyClashes(u"button group of "_s + name, t);
        }
    }
    return out;
}
