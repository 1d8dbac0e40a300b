#pragma once
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>
#include <type_traits>

namespace Platform {

// A control of a window, named for the label table, at its place (an empty rectangle leaves the
// placing to the window; a label keeps its own size).
template <class Control>
Control* NamedControl(QWidget* parent, const char* name, const QRect& place = QRect())
{
    auto* c = new Control(parent);
    c->setObjectName(QString::fromLatin1(name));
    if (!place.isNull())
        c->setGeometry(place);
    return c;
}

template <class Control>
Control* NamedControl(QWidget* parent, const char* name, int x, int y, int width, int height)
{
    auto* c = new Control(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(x, y, width, height);
    return c;
}

template <class Control>
Control* NamedControl(QWidget* parent, const char* name, const char* text, const QRect& place)
{
    auto* c = NamedControl<Control>(parent, name, place);
    c->setText(QString::fromLatin1(text));
    if constexpr (std::is_base_of_v<QPushButton, Control>)
        c->setAutoDefault(false);
    return c;
}

// A label at a point, sized to its text.
template <class Label>
Label* NamedLabel(QWidget* parent, const char* name, const char* text, int x, int y)
{
    auto* l = NamedControl<Label>(parent, name);
    l->setText(QString::fromLatin1(text));
    l->move(x, y);
    return l;
}

} // namespace Platform
