// The main window's Simulation menu: the run sequencer does the work.
#include "KelvoMainForm.h"

#include "Languages.h"
#include "SimulationRunner.h"

namespace Kelvo {

SimulationRunner* KelvoMainForm::simulationRunner()
{
    if (!simulationRunner_) {
        simulationRunner_ = new SimulationRunner(simDataTempList, this);
        simulationRunner_->setMenus({newProjectToolStripMenuItem, openProjectToolStripMenuItem,
                                     editCurrentProjectToolStripMenuItem, startToolStripMenuItem,
                                     StopToolStripMenuItem});
        simulationRunner_->setWorkspace([this] { return workspacePath; });
        simulationRunner_->setResultsFolderName([this] { return projFileName; });
        simulationRunner_->setLanguage([] { return Languages::getInitLng(); });
        simulationRunner_->setDialogParent(this);
    }
    return simulationRunner_;
}

void KelvoMainForm::startToolStripMenuItem_Click() { simulationRunner()->run(); }

void KelvoMainForm::StopToolStripMenuItem_Click() { simulationRunner()->stop(); }

} // namespace Kelvo
