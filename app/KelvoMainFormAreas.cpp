// The main window's area objects: their creation at start-up, and the handlers that forward to
// them.
#include "KelvoMainForm.h"

#include "AddonsArea.h"
#include "GraphWindowsArea.h"
#include "ProjectEditingArea.h"

#include <QAction>

namespace Kelvo {

// Creates the area objects and passes each menu click straight to one of them, so the handlers
// hold no logic or state. The handlers dereference the area pointers unchecked, and those stay
// null until the creation steps have run: CreateProjectEditor must precede any project display or
// comments call, and createAreas any graph or add-on call.
void KelvoMainForm::CreateProjectEditor()
{
    // The callback hands back update_proFile's result, so a failed write, already reported there,
    // reaches the area as false.
    m_projectEditing = new ProjectEditingArea(m_project, m_settings, this,
                                              [this](const QString& path) { return update_proFile(path); });
    m_projectEditing->createProjectEditor();
}

void KelvoMainForm::createAreas()
{
    // The menu pointer is passed as it is now, so the Window menu must already exist or the area
    // would receive null.
    m_graphWindows = new GraphWindowsArea(m_settings, this, windowToolStripMenuItem, [this] { SaveParameters(); });
    // The callbacks are matched by position: extensions, QGIS, SVS, then the Run... menu rebuild.
    m_addons = new AddonsArea(m_settings, this,
                              {[this] { SaveExtensions(); }, [this] { SaveQgisSettings(); },
                               [this] { SaveSvsSettings(); }, [this] { generateExtensionsButton(); }});
}

// Projects and comments.
void KelvoMainForm::CreateCommentsWindow() { m_projectEditing->createCommentsWindow(); }
void KelvoMainForm::viewCommentsToolStripMenuItem_Click() { m_projectEditing->viewComments(); }

// Graph windows.
void KelvoMainForm::openGraphicFileTsItem_Click() { m_graphWindows->openGraphicFile(); }
void KelvoMainForm::simpleGraphSinglePlotGraphTsItem_Click() { m_graphWindows->simpleGraphSinglePlot(); }
void KelvoMainForm::simpleGraphAveragePlotGraphTsItem_Click() { m_graphWindows->simpleGraphAveragePlot(); }
void KelvoMainForm::stratGraphSinglePlotGraphTsItem_Click() { m_graphWindows->stratGraphSinglePlot(); }
void KelvoMainForm::stratGraphAveragePlotGraphTsItem_Click() { m_graphWindows->stratGraphAveragePlot(); }
void KelvoMainForm::distributionHistTsItem_Click() { m_graphWindows->distributionHist(); }
void KelvoMainForm::averageHistTsItem_Click() { m_graphWindows->averageHist(); }

// Extensions and add-on launchers.
void KelvoMainForm::CreateSvsSelection() { m_addons->createSvsSelection(); }
void KelvoMainForm::CreateExtensionManager() { m_addons->createExtensionManager(); }
void KelvoMainForm::SVSSetupToolStripMenuItem_Click() { m_addons->svsSetup(); }
void KelvoMainForm::SVSStartToolStripMenuItem1_Click() { m_addons->svsStart(); }
void KelvoMainForm::QGISsetupToolStripMenuItem_Click() { m_addons->qgisSetup(); }
void KelvoMainForm::QGISstartToolStripMenuItem_Click() { m_addons->qgisStart(); }
void KelvoMainForm::addDeleteExtensions_Click() { m_addons->addDeleteExtensions(); }
// sender() is the clicked Run... item, whose object name generateExtensionsButton set to the
// program's path; called directly rather than by a signal, this passes null.
void KelvoMainForm::EXTENSIONstartToolStripMenuItem_Click() { m_addons->runExtension(qobject_cast<QAction*>(sender())); }

} // namespace Kelvo
