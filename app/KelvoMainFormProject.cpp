// The main window's project commands: New project, Open project, Edit current project, and the
// project file behind them.
#include "KelvoMainForm.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "LanguageHelper.h"
#include "Languages.h"
#include "NameProject.h"
#include "Paths.h"
#include "ProjectEditingArea.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <stdexcept>

namespace Kelvo {
namespace {

// mkpath also creates missing parent folders and succeeds when the folder already exists, so
// reopening a project passes. A failure becomes an exception, which the callers run inside
// AppGlobals::Guard.
void makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw std::runtime_error(QStringLiteral("Could not create the folder '%1'.").arg(path).toStdString());
}

} // namespace

bool KelvoMainForm::update_proFile(const QString& path)
{
    return AppGlobals::Guard(this, [&] { m_project.write(path); });
}

void KelvoMainForm::newProjectToolStripMenuItem_Click()
{
    // The project and its results folder live in the workspace: without one they would land in
    // whatever the current folder is.
    if (m_settings.workspacePath.isEmpty()) {
        Platform::Dialogs::Instance().MessageBox(this, WorkspaceSettings::NoWorkspaceMessage(Languages::getInitLng()));
        return;
    }
    NameProject dialog(this);
    dialog.setWorkspace(m_settings.workspacePath);
    Platform::Dialogs::Instance().Exec(dialog);
    while (dialog.WrongName()) {
        dialog.SetWrongNameMessage();
        Platform::Dialogs::Instance().Exec(dialog);
    }
    while (dialog.WrongName2()) {
        dialog.SetWrongNameMessage2();
        Platform::Dialogs::Instance().Exec(dialog);
    }
    if (!dialog.OK())
        return;

    // The results folder first: a new project that cannot be made leaves the open one as it was.
    Project fresh;
    fresh.startNew(m_settings.workspacePath, dialog.SelectedNameProject());
    if (!AppGlobals::Guard(this, [&] { makeFolder(Platform::Path::Combine(m_settings.workspacePath, fresh.resultsFolderName())); }))
        return;
    m_project.startNew(fresh.folder(), fresh.name());
    AppGlobals::Guard(this, [&] {
        projectNameLbl2->setText(m_project.name());
        startToolStripMenuItem->setEnabled(true);
        editCurrentProjectToolStripMenuItem->setEnabled(true);
        displayCurrentProject();
    });
}

void KelvoMainForm::openProjectToolStripMenuItem_Click()
{
    if (const std::optional<QString> path = openProjectDialog()) {
        launchParameter = path;
        OpenProject(*path);
    }
}

std::optional<QString> KelvoMainForm::openProjectDialog()
{
    Platform::Dialogs::FileRequest request;
    request.title = Helper::LanguageHelper::FrenchIfFrancais(QStringLiteral("Select a project file (*.pro)"),
                                                             QString::fromUtf8("Sélectionnez un fichier de projet (*.pro)"));
    request.initialDirectory = m_settings.workspacePath;
    request.filter = QStringLiteral("(*.pro)|*.pro");
    request.defaultExtension = QStringLiteral("pro");
    const QString currentFolder = QDir::currentPath();
    const Platform::Dialogs::FileAnswer answer = Platform::Dialogs::Instance().OpenFile(this, request, false);
    QDir::setCurrent(currentFolder);
    if (answer.files.isEmpty())
        return std::nullopt;
    return answer.files.first();
}

void KelvoMainForm::OpenProject(const QString& projectFile)
{
    // Nothing changes until the file has been read whole: a missing or unreadable file leaves
    // the workspace, its settings, the defaults file and the open project as they were.
    const QString path = Platform::Path::GetFullPath(projectFile);
    if (!Platform::Path::FileExists(path)) {
        const QString text = Helper::LanguageHelper::FrenchIfFrancais(
            QStringLiteral("The project file \"%1\" does not exist."),
            QString::fromUtf8("Le fichier de projet \"%1\" n'existe pas."));
        AppGlobals::ReportError(this, text.arg(path));
        return;
    }
    // The editor takes its snapshots of the project read, whatever fails next.
    if (!AppGlobals::Guard(this, [&] { m_project.read(path); }))
        return;
    setWorkplacePath(m_project.folder());
    loadWorkspaceSettings();
    // The name shown is the project's in memory, also when its results folder cannot be made.
    projectNameLbl2->setText(m_project.name());
    AppGlobals::Guard(this, [&] {
        makeFolder(Platform::Path::Combine(m_settings.workspacePath, m_project.resultsFolderName()));
        startToolStripMenuItem->setEnabled(true);
        editCurrentProjectToolStripMenuItem->setEnabled(true);
    });
    displayCurrentProject();
    SaveParameters();
}

void KelvoMainForm::displayCurrentProject()
{
    AppGlobals::Guard(this, [&] {
        m_projectEditing->handProjectToEditor();
        showProjectEditor();
        const QString caption =
            Languages::Text(QStringLiteral("projectNameLbl")).value_or(QStringLiteral("Project loaded : "));
        projectNameLbl->setText(caption + m_project.name());
    });
}

void KelvoMainForm::editCurrentProjectToolStripMenuItem_Click()
{
    // Unlike displayCurrentProject(), this does not hand the project over again; it only brings up
    // the editor.
    AppGlobals::Guard(this, [&] { showProjectEditor(); });
}

void KelvoMainForm::showProjectEditor() { m_projectEditing->showProjectEditor(); }

} // namespace Kelvo
