#pragma once
#include <QAction>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QWidget>

namespace TestUtil {

// The access key of a menu text ("E&xit" gives x), or a null character when it has none.
inline QChar accessKey(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return QChar();
}

// Visible items of one menu bar or menu that share an access key, as "menu: key: a, b".
inline QStringList accessKeyClashes(const QWidget* root)
{
    QList<const QWidget*> menus;
    for (const QMenuBar* bar : root->findChildren<QMenuBar*>())
        menus << bar;
    for (const QMenu* menu : root->findChildren<QMenu*>())
        menus << menu;
    QStringList clashes;
    for (const QWidget* menu : menus) {
        QMap<QChar, QStringList> byKey;
        for (const QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            const QChar key = accessKey(a->text());
            if (!key.isNull())
                byKey[key] << a->text();
        }
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
            if (it.value().size() > 1)
                clashes << menu->objectName() + QStringLiteral(": ") + it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    }
    return clashes;
}

} // namespace TestUtil
