// Extensions > Run...: one item per extension program of the workspace.
#include "KelvoMainForm.h"

#include "AppGlobals.h"
#include "Paths.h"

#include <QAction>
#include <QMenu>

namespace Kelvo {

void KelvoMainForm::generateExtensionsButton()
{
    AppGlobals::Guard(this, [&] {
        runToolStripMenuItem->clear();
        for (const QString& entry : m_settings.kelvoExtensions_List) {
            QAction* item = runToolStripMenuItem->addAction(entry);
            // The item's Name is the program file it starts, fixed now: a later change of
            // workspace without a rebuild leaves it on the old folder.
            item->setObjectName(Platform::Path::Combine(m_settings.workspacePath, entry));
            connect(item, &QAction::triggered, this, &KelvoMainForm::EXTENSIONstartToolStripMenuItem_Click);
        }
    });
    runToolStripMenuItem->menuAction()->setEnabled(!runToolStripMenuItem->actions().isEmpty());
}

} // namespace Kelvo
