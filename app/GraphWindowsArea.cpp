#include "GraphWindowsArea.h"

#include "KelvoMainForm.h"

namespace Kelvo {

GraphWindowsArea::GraphWindowsArea(KelvoMainForm& form) : QObject(&form), m_form(form) {}

GraphWindowsArea::~GraphWindowsArea() = default;

void GraphWindowsArea::openGraphicFile() {}
void GraphWindowsArea::simpleGraphSinglePlot() {}
void GraphWindowsArea::simpleGraphAveragePlot() {}
void GraphWindowsArea::stratGraphSinglePlot() {}
void GraphWindowsArea::stratGraphAveragePlot() {}
void GraphWindowsArea::distributionHist() {}
void GraphWindowsArea::averageHist() {}

} // namespace Kelvo
