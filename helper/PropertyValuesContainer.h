#pragma once
#include "HelperExport.h"
#include "IValues.h"

#include <QString>
#include <QWidget>
#include <memory>

namespace Helper {

// A titled control that offers possible values of T and keeps the chosen ones in value holders.
// Derive from one of the typed bases below; moc needs no template, so this one has no signals.
template <typename T>
class PropertyValuesContainer : public QWidget {
public:
    // The possible values as the control keeps them; nullptr when it has none.
    virtual std::shared_ptr<const IValues<T>> PossibleValues() const = 0;
    virtual void setPossibleValues(const IValues<T>& values) = 0;
    // The chosen values' holder; nullptr when none has been given.
    virtual std::shared_ptr<const IValues<T>> SelectedValues() const = 0;

    // The title given at construction or set here (not virtual: a control may show its own).
    QString Title() const { return title; }
    void setTitle(const QString& value) { title = value; }

protected:
    explicit PropertyValuesContainer(QWidget* parent = nullptr) : QWidget(parent) {}
    PropertyValuesContainer(const QString& title, QWidget* parent = nullptr) : QWidget(parent), title(title) {}

    QString title;
};

// Base of the selectors of one or several texts.
class HELPER_EXPORT StringPropertyValuesContainer : public PropertyValuesContainer<QString> {
protected:
    explicit StringPropertyValuesContainer(QWidget* parent = nullptr) : PropertyValuesContainer(parent) {}
    StringPropertyValuesContainer(const QString& title, QWidget* parent = nullptr) : PropertyValuesContainer(title, parent) {}
};

// Base of the selectors of one or several 32-bit floats.
class HELPER_EXPORT FloatPropertyValuesContainer : public PropertyValuesContainer<float> {
protected:
    explicit FloatPropertyValuesContainer(QWidget* parent = nullptr) : PropertyValuesContainer(parent) {}
    FloatPropertyValuesContainer(const QString& title, QWidget* parent = nullptr) : PropertyValuesContainer(title, parent) {}
};

// Base of the selectors of one or several 32-bit integers.
class HELPER_EXPORT IntPropertyValuesContainer : public PropertyValuesContainer<int> {
protected:
    explicit IntPropertyValuesContainer(QWidget* parent = nullptr) : PropertyValuesContainer(parent) {}
    IntPropertyValuesContainer(const QString& title, QWidget* parent = nullptr) : PropertyValuesContainer(title, parent) {}
};

} // namespace Helper
