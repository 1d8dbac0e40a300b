#pragma once
#include <QObject>

namespace Kelvo {

class KelvoMainForm;

// The main window's graph windows: the Graphs menu, File > Open Graphic File... and the Window menu.
class GraphWindowsArea : public QObject {
    Q_OBJECT

public:
    explicit GraphWindowsArea(KelvoMainForm& form);
    ~GraphWindowsArea() override;

    void openGraphicFile();
    void simpleGraphSinglePlot();
    void simpleGraphAveragePlot();
    void stratGraphSinglePlot();
    void stratGraphAveragePlot();
    void distributionHist();
    void averageHist();

private:
    KelvoMainForm& m_form;
};

} // namespace Kelvo
