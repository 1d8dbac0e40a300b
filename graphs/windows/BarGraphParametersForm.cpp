/*
 * Fills the controls from the graph document and only then connects them, after which each change
 * is stored at once and followed by a repaint request. Sliders hold whole numbers, so the width
 * factor is kept as thousandths, 0 to 1000 standing for 0.0 to 1.0. Ok stores all three values
 * again from the controls and closes the dialog.
 */
#include "BarGraphParametersForm.h"

#include "GraphData.h"
#include "Languages.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <cmath>

namespace Kelvo {

// The document is held by reference and must outlive the dialog.
BarGraphParametersForm::BarGraphParametersForm(GraphData& data, QWidget* form)
    : QDialog(form), graphData(data), graphForm(form)
{
    setObjectName(QStringLiteral("BarGraphParametersForm"));
    setWindowTitle(QStringLiteral("Bar Parameters"));
    setFixedSize(192, 252);

    barparamBarwlbl = new QLabel(QStringLiteral("Bar width:"), this);
    barparamBarwlbl->setObjectName(QStringLiteral("barparamBarwlbl"));
    barparamBarwlbl->move(9, 15);
    trackBar1 = new QSlider(Qt::Horizontal, this);
    trackBar1->setObjectName(QStringLiteral("trackBar1"));
    trackBar1->setGeometry(12, 31, 175, 45);
    trackBar1->setRange(0, 1000);
    trackBar1->setTickInterval(100);
    trackBar1->setTickPosition(QSlider::TicksBelow);
    barparamLineschkbx = new QCheckBox(QStringLiteral("Lines"), this);
    barparamLineschkbx->setObjectName(QStringLiteral("barparamLineschkbx"));
    barparamLineschkbx->move(12, 103);
    barparamLineStplbl = new QLabel(QStringLiteral("Line step:"), this);
    barparamLineStplbl->setObjectName(QStringLiteral("barparamLineStplbl"));
    barparamLineStplbl->move(9, 136);
    trackBar2 = new QSlider(Qt::Horizontal, this);
    trackBar2->setObjectName(QStringLiteral("trackBar2"));
    trackBar2->setGeometry(12, 152, 175, 45);
    trackBar2->setRange(1, 10);
    trackBar2->setTickInterval(1);
    trackBar2->setTickPosition(QSlider::TicksBelow);
    barparamBtnOK = new QPushButton(QStringLiteral("Ok"), this);
    barparamBtnOK->setObjectName(QStringLiteral("barparamBtnOK"));
    barparamBtnOK->setGeometry(60, 203, 79, 28);

    for (QObject* o : QList<QObject*>{this, barparamBarwlbl, barparamLineStplbl, barparamLineschkbx, barparamBtnOK})
        Languages::AddComponent(o);
    Languages::ApplyLng();

    // The document's values first, then the handlers, so that opening changes nothing.
    const GraphDetails& d = graphData.Details();
    // A factor of 0.25 gives position 250 and 1.7 is held at 1000. NaN and infinity become 0,
    // since NaN would pass through the clamp and has no defined conversion to int.
    const double factor = std::isfinite(d.Factor()) ? std::clamp(std::trunc(1000 * d.Factor()), 0.0, 1000.0) : 0.0;
    trackBar1->setValue(int(factor));
    // The slider limits the step to 1 to 10. With no handler connected yet, a value outside that
    // range stays in the document until the slider moves or Ok is pressed.
    trackBar2->setValue(d.LineStep());
    barparamLineschkbx->setChecked(d.Lines());
    // Set by hand, because the handler that keeps this in step with the check box is not connected
    // yet.
    trackBar2->setEnabled(d.Lines());

    connect(trackBar1, &QSlider::valueChanged, this, &BarGraphParametersForm::trackBar1_Scroll);
    connect(trackBar2, &QSlider::valueChanged, this, &BarGraphParametersForm::trackBar2_Scroll);
    connect(barparamLineschkbx, &QCheckBox::toggled, this, &BarGraphParametersForm::barparamLineschkbx_CheckedChanged);
    connect(barparamBtnOK, &QPushButton::clicked, this, &BarGraphParametersForm::barparamBtnOK_Click);
}

void BarGraphParametersForm::repaintGraph()
{
    // update() only schedules a paint, so quick slider moves can share one.
    if (graphForm)
        graphForm->update();
}

void BarGraphParametersForm::trackBar1_Scroll(int position)
{
    graphData.Details().SetFactor(position / 1000.0);
    repaintGraph();
}

void BarGraphParametersForm::trackBar2_Scroll(int position)
{
    graphData.Details().SetLineStep(position);
    repaintGraph();
}

void BarGraphParametersForm::barparamLineschkbx_CheckedChanged(bool checked)
{
    graphData.Details().SetLines(checked);
    // Disabling the slider keeps its position, so the step returns unchanged when lines are
    // switched on again.
    trackBar2->setEnabled(checked);
    repaintGraph();
}

void BarGraphParametersForm::barparamBtnOK_Click()
{
    // Also reached when nothing was moved, so a factor or step that was limited on loading is
    // stored here in its limited form.
    GraphDetails& d = graphData.Details();
    d.SetFactor(trackBar1->value() / 1000.0);
    d.SetLineStep(trackBar2->value());
    d.SetLines(barparamLineschkbx->isChecked());
    accept();
}

} // namespace Kelvo
