// The main window's Simulation menu: the run sequencer does the work.
#include "KelvoMainForm.h"

#include "Languages.h"
#include "SimulationRunner.h"

namespace Kelvo {

SimulationRunner* KelvoMainForm::simulationRunner()
{
    if (!m_simulationRunner) {
        m_simulationRunner = new SimulationRunner(m_project, this);
        m_simulationRunner->setMenus({newProjectToolStripMenuItem, openProjectToolStripMenuItem,
                                     editCurrentProjectToolStripMenuItem, startToolStripMenuItem,
                                     StopToolStripMenuItem});
        m_simulationRunner->setWorkspace([this] { return m_settings.workspacePath; });
        m_simulationRunner->setLanguage([] { return Languages::getInitLng(); });
        m_simulationRunner->setDialogParent(this);
    }
    return m_simulationRunner;
}

void KelvoMainForm::startToolStripMenuItem_Click() { simulationRunner()->run(); }

// Stopping before a first run creates the runner too, then calls stop() on it.
void KelvoMainForm::StopToolStripMenuItem_Click() { simulationRunner()->stop(); }

} // namespace Kelvo
