#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace Kelvo {

class GraphData;

// The "Bar Parameters" dialog: bar width, hatching on or off and hatching step, written into
// the graph document while the controls move; the window is asked to repaint at each change.
// There is no Cancel: what was moved stays.
class BarGraphParametersForm : public QDialog {
    Q_OBJECT
public:
    BarGraphParametersForm(GraphData& graphData, QWidget* graphForm);

    QLabel* barparamBarwlbl = nullptr;
    QSlider* trackBar1 = nullptr;
    QCheckBox* barparamLineschkbx = nullptr;
    QLabel* barparamLineStplbl = nullptr;
    QSlider* trackBar2 = nullptr;
    QPushButton* barparamBtnOK = nullptr;

public slots:
    void trackBar1_Scroll(int position);
    void trackBar2_Scroll(int position);
    void barparamLineschkbx_CheckedChanged(bool checked);
    void barparamBtnOK_Click();

private:
    void repaintGraph();
    GraphData& graphData;
    QWidget* graphForm;
};

} // namespace Kelvo
