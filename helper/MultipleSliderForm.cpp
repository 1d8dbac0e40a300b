/*
 * Stacks the caller's sliders above an OK/Cancel row in a dialog whose edits can be undone. The
 * sliders write straight into their holders, so rememberValues() snapshots those values at
 * construction and again on showing, and done() writes them back unless the result is Accepted.
 * Both buttons reach done() by way of accept() and reject().
 */
#include "MultipleSliderForm.h"

#include "FormsHelper.h"
#include "LanguageString.h"
#include "SliderSelector.h"

#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace Helper {

MultipleSliderForm::MultipleSliderForm()
{
    setObjectName(QStringLiteral("MultipleSliderForm"));
    setWindowTitle(QStringLiteral("MultipleSliderForm"));
    resize(311, 305);

    panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("panel1"));
    panel1->resize(311, 100);
    panel1->setFixedHeight(100);
    button1 = new QPushButton(LanguageString::OKText().Value(), panel1);
    button1->setObjectName(QStringLiteral("button1"));
    button1->setGeometry(60, 40, 75, 23);
    button2 = new QPushButton(LanguageString::CancelText().Value(), panel1);
    button2->setObjectName(QStringLiteral("button2"));
    button2->setGeometry(179, 40, 75, 23);
    connect(button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(button2, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel1);
}

MultipleSliderForm::MultipleSliderForm(const QList<SliderSelector*>& sliderList, QWidget* parent)
    : MultipleSliderForm()
{
    // Passing windowFlags() keeps this a window; the one-argument setParent() would clear the
    // flags and embed the dialog in its parent.
    if (parent)
        setParent(parent, windowFlags());
    button1->setText(QStringLiteral("OK"));
    button2->setText(QStringLiteral("Cancel"));
    // The cast holds because the delegated constructor installed a QVBoxLayout. Inserting at 0
    // keeps panel1 last: sliders A, B, C end up as C, B, A, panel1.
    auto* stack = static_cast<QVBoxLayout*>(layout());
    for (SliderSelector* slider : sliderList) {
        if (!slider)
            continue;
        slider->setParent(this);
        stack->insertWidget(0, slider); // each new one above the previous
        sliders.append(slider);
    }
    FormsHelper::ResizeVerticalControlMinFitsMinChildren(this);
    FormsHelper::ResizeVerticalControlFitChildren(this);
    rememberValues();
}

void MultipleSliderForm::rememberValues()
{
    valuesBefore.clear();
    for (SliderSelector* slider : sliders)
        if (auto holder = slider->SelectedValue())
            valuesBefore.emplace_back(holder, holder->Value());
}

void MultipleSliderForm::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, such as un-minimising; a snapshot then
    // would record half-made edits as the values to restore.
    if (!event->spontaneous())
        rememberValues();
    QDialog::showEvent(event);
}

void MultipleSliderForm::done(int result)
{
    // The sliders wrote into the caller's holders as they moved; a cancelled dialog changes nothing.
    if (result != QDialog::Accepted)
        for (const auto& [holder, value] : valuesBefore)
            holder->setValue(value);
    // Comes last because it hides the dialog and emits finished(), whose handlers then find the
    // holders already restored.
    QDialog::done(result);
}

} // namespace Helper
