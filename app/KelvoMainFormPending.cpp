// Menu handlers and start-up steps whose work belongs to other areas of the shell. Each is an
// empty stub until its area lands: move the function into the area's own source file and delete
// it here (one definition each).
#include "KelvoMainForm.h"

namespace Kelvo {

// Projects (project file, project editor).
void KelvoMainForm::CreateProjectEditor() {}

// Comments.
void KelvoMainForm::CreateCommentsWindow() {}
void KelvoMainForm::viewCommentsToolStripMenuItem_Click() {}

// Graph windows.
void KelvoMainForm::openGraphicFileTsItem_Click() {}
void KelvoMainForm::simpleGraphSinglePlotGraphTsItem_Click() {}
void KelvoMainForm::simpleGraphAveragePlotGraphTsItem_Click() {}
void KelvoMainForm::stratGraphSinglePlotGraphTsItem_Click() {}
void KelvoMainForm::stratGraphAveragePlotGraphTsItem_Click() {}
void KelvoMainForm::distributionHistTsItem_Click() {}
void KelvoMainForm::averageHistTsItem_Click() {}

// Extensions and add-on launchers.
void KelvoMainForm::CreateSvsSelection() {}
void KelvoMainForm::CreateExtensionManager() {}
void KelvoMainForm::SVSSetupToolStripMenuItem_Click() {}
void KelvoMainForm::SVSStartToolStripMenuItem1_Click() {}
void KelvoMainForm::QGISsetupToolStripMenuItem_Click() {}
void KelvoMainForm::QGISstartToolStripMenuItem_Click() {}
void KelvoMainForm::addDeleteExtensions_Click() {}
void KelvoMainForm::EXTENSIONstartToolStripMenuItem_Click() {}

} // namespace Kelvo
