/*
 * Carries out the add-on menu actions: it opens the setup dialogs, copies their results into the
 * workspace settings, calls the shell's hooks to save them, and starts the outside programs. The
 * action bodies run inside AppGlobals::Guard and signal a failure by throwing. For SVS, the setup
 * loads the tree table and fills the year selection, and the start action exports from these two.
 * Extensions and QGIS are waited for, whereas SVS is started detached.
 */
#include "AddonsArea.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "ExtensionsForm.h"
#include "LanguageHelper.h"
#include "Paths.h"
#include "QGISSetup.h"
#include "SvsExport.h"
#include "SvsSetupForm_1.h"
#include "Trace.h"
#include "Trees.h"
#include "WorkspaceSettings.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <stdexcept>

namespace Kelvo {

namespace {

using Helper::LanguageHelper;

// toStdString gives UTF-8, so the accents of a French message survive as long as what() is read
// back as UTF-8.
std::runtime_error failure(const QString& message) { return std::runtime_error(message.toStdString()); }

// The QGIS programs lie in the "bin" folder of the chosen folder.
QString qgisBinFolder(const QString& folder)
{
    // Separators at the end are dropped for the comparison, so "/opt/qgis/bin/" is seen to end in
    // "bin"; a lone "/" is kept. "/opt/qgis" gives "/opt/qgis/bin". A folder that already ends in
    // "bin" comes back unchanged, so passing a result in again adds nothing.
    QString trimmed = folder;
    while (trimmed.size() > 1 && Platform::Path::IsSeparator(trimmed.back()))
        trimmed.chop(1);
    if (Platform::Path::GetFileName(trimmed) == QStringLiteral("bin"))
        return folder;
    return Platform::Path::Combine(folder, QStringLiteral("bin"));
}

// The text of a program that would not start, worded as a model's is: the program, the
// system's reason without the name of the call that failed, and what to check.
enum class Started { Extension, Svs, Qgis };

// Builds an English and a French text side by side and picks one at the end. Both must keep the
// same numbered places, because the same values are filled into whichever is chosen.
QString startFailure(Started kind, const QString& program, QString reason)
{
    // A reason such as "execvp: Permission denied" is cut to "Permission denied".
    reason.remove(QRegularExpression(QStringLiteral("^exec\\w*: ")));
    // This decides the advice: a file that is not there calls for a look at the folder or the
    // list, one that is there for a look at its run permission. A folder of that name counts as
    // missing too.
    const bool missing = !QFileInfo(program).isFile();
    QString english, french;
    bool namesFile = false; // the text has a third place, for the file's name
    switch (kind) {
    case Started::Extension:
        english = QStringLiteral("The extension program \"%1\" could not be started (%2). ");
        french = QStringLiteral("Le programme d'extension \"%1\" n'a pas pu \u00EAtre lanc\u00E9 (%2). ");
        if (missing) {
            english += QStringLiteral("Check that it is still in the workspace, or add it again under Extensions > "
                                      "Add/Delete extensions.");
            french += QStringLiteral("V\u00E9rifiez qu'il est toujours dans l'espace de travail, ou ajoutez-le de nouveau "
                                     "dans Extensions > Ajouter/Supprimer des extensions.");
        }
        break;
    case Started::Svs:
        english = QStringLiteral("The SVS program \"%1\" could not be started (%2). ");
        french = QStringLiteral("Le programme SVS \"%1\" n'a pas pu \u00EAtre lanc\u00E9 (%2). ");
        if (missing) {
            namesFile = true;
            english += QStringLiteral("Check the SVS folder under Visual add-ons > SVS > Setup...: it must hold %3.");
            french += QStringLiteral("V\u00E9rifiez le dossier SVS dans Modules de visualisation > SVS > Configuration... : "
                                     "il doit contenir %3.");
        }
        break;
    case Started::Qgis:
        english = QStringLiteral("The QGIS script \"%1\" could not be started (%2). ");
        french = QStringLiteral("Le script QGIS \"%1\" n'a pas pu \u00EAtre lanc\u00E9 (%2). ");
        if (missing) {
            namesFile = true;
            english += QStringLiteral("Check the QGIS folder under QGIS > Setup...: its \"bin\" folder must hold %3.");
            french += QStringLiteral("V\u00E9rifiez le dossier QGIS dans QGIS > Configuration... : son dossier \u00AB bin \u00BB "
                                     "doit contenir %3.");
        }
        break;
    }
    // The file exists, so the advice does not depend on the kind of program and is shared by all
    // three.
    if (!missing) {
        english += QStringLiteral("Check that it is a program and that it may be run (its run permission).");
        french += QStringLiteral("V\u00E9rifiez que c'est bien un programme et qu'il peut \u00EAtre ex\u00E9cut\u00E9 "
                                 "(droit d'ex\u00E9cution).");
    }
    // The file's name goes only into a text with a place for it: one value more than a text has
    // places makes Qt warn.
    const QString text = LanguageHelper::FrenchIfFrancais(english, french);
    if (!namesFile)
        return text.arg(program, reason);
    // The values are filled in by a single call, so a "%1" or "%2" inside a path is not taken for
    // another place to fill.
    return text.arg(program, reason, Platform::Path::GetFileName(program));
}

} // namespace

// The dialog parent is also the QObject parent, so this object is deleted with that widget if it
// still exists then.
AddonsArea::AddonsArea(WorkspaceSettings& settings, QWidget* dialogParent, Shell shell)
    : QObject(dialogParent)
    , m_settings(settings)
    , m_dialogParent(dialogParent)
    , m_shell(std::move(shell))
{
}

// Defined here because Trees.h is included: a smart pointer such as std::unique_ptr can delete a
// Trees only where the type is complete.
AddonsArea::~AddonsArea() = default;

// Back to an empty plot identifier, plot -1 and no years. Until years are chosen again, svsStart
// writes an index without tree lists and asks for a selection.
void AddonsArea::createSvsSelection() { m_infoTrees = SVSSetup::InfoTrees(); }

// The form is created at the first need and then reused, so repeated calls cost nothing.
void AddonsArea::createExtensionManager()
{
    if (!m_extensionsData)
        m_extensionsData = new ExtensionsForm(m_dialogParent);
}

// Blocks the caller until the program has ended. Only a failed start throws; the exit code is not
// looked at.
void AddonsArea::runAndWait(const QString& program, const QStringList& arguments, bool qgis)
{
    QProcess process;
    // An absolute path, so that a bare name is never looked up on the search path.
    process.setProgram(QFileInfo(program).absoluteFilePath());
    process.setArguments(arguments);
    // Relative paths that the program uses are resolved against this folder.
    process.setWorkingDirectory(QDir::currentPath());
    // The program shares this process's output and input, so no output piles up in a pipe that
    // nobody reads during the wait.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start();
    // A time of -1 means no limit. The program's absolute path goes into the message, so the user
    // sees which file was tried.
    if (!process.waitForStarted(-1))
        throw failure(startFailure(qgis ? Started::Qgis : Started::Extension, process.program(), process.errorString()));
    // The window waits until the program ends; log lines posted meanwhile appear then.
    process.waitForFinished(-1);
}

void AddonsArea::addDeleteExtensions()
{
    AppGlobals::Guard(m_dialogParent, [this] {
        createExtensionManager();
        // The form outlives a single use, so the list and the workspace are handed over before
        // every run; otherwise it would show those of the previous one.
        m_extensionsData->setExtensionsList(m_settings.kelvoExtensions_List);
        m_extensionsData->setWorkplacePath(m_settings.workspacePath);
        const int result = Platform::Dialogs::Instance().Exec(*m_extensionsData);
        // The list is read back and the menu rebuilt whatever the answer was; only saving depends
        // on OK.
        m_settings.kelvoExtensions_List = m_extensionsData->ExtensionsList();
        call(m_shell.rebuildExtensionsMenu);
        // After Cancel the list is unchanged: the file is left as it is (it may hold entries
        // that could not be read).
        if (result == QDialog::Accepted)
            call(m_shell.saveExtensions);
    });
}

void AddonsArea::runExtension(QAction* item)
{
    AppGlobals::Guard(m_dialogParent, [this, item] {
        if (!item)
            throw failure(QStringLiteral("no extension"));
        // The action's object name holds the program's path, so whoever builds the menu has to set
        // it. No arguments are passed.
        runAndWait(item->objectName(), {});
    }, QStringLiteral("EXTENSIONstartToolStripMenuItem_Click"));
}

// Runs two dialogs in a row: the first picks the paths, the second picks a plot and its years from
// the table read in between.
void AddonsArea::svsSetup()
{
    AppGlobals::Guard(m_dialogParent, [this] {
        // Kept from before the dialog, to log the SVS folder and the tree form only when one of
        // them changed.
        const std::optional<QString> oldDirectory = m_settings.SVSDirectory;
        const std::optional<QString> oldTreeForm = m_settings.initPathSVS;
        SvsSetupForm_1 paths(m_dialogParent);
        paths.setWorkspace(m_settings.workspacePath);
        paths.setSelectedSVSDirectory(m_settings.SVSDirectory);
        paths.setSelectedSVSFilePath(m_settings.initPathSVS);
        paths.setSelectedPlotsInfoFile(m_settings.SVSplotsInfoFile);
        paths.setSelectedSVStreeDBHFile(m_settings.SVStreeDBHfile);
        // Cancel ends the action here: the settings, the loaded table and the year selection stay
        // as they were.
        if (Platform::Dialogs::Instance().Exec(paths) != QDialog::Accepted)
            return;
        m_settings.SVSDirectory = paths.SelectedSVSDirectory();
        m_settings.initPathSVS = paths.SelectedSVSFilePath();
        m_settings.SVSplotsInfoFile = paths.PlotsInfoFile();
        m_settings.SVStreeDBHfile = paths.TreeDBHfile();
        if (m_settings.SVSDirectory != oldDirectory || m_settings.initPathSVS != oldTreeForm) {
            Platform::Trace::WriteLine(QStringLiteral("SVS directory: ") + m_settings.SVSDirectory.value_or(QString()));
            Platform::Trace::WriteLine(QStringLiteral("Initialization file (SVS): ") + m_settings.initPathSVS.value_or(QString()));
        }
        // Saving comes before reading the files, so the chosen paths are kept even when a file
        // cannot be read.
        call(m_shell.saveSvsSettings);
        // The table is read anew after each OK, even with the same paths, so changes made to the
        // files in the meantime are picked up.
        m_trees = std::make_unique<Trees>(m_settings.SVStreeDBHfile.value_or(QString()),
                                          m_settings.SVSplotsInfoFile.value_or(QString()));
        if (!m_trees->ReadFailures().isEmpty())
            throw failure(QStringLiteral("These files could not be read:\n\n") + m_trees->ReadFailures().join(QLatin1Char('\n')));
        // The dialog works on m_infoTrees by reference, which is why nothing is copied back after
        // it closes.
        SVSSetup selection(*m_trees, m_infoTrees, m_dialogParent);
        Platform::Dialogs::Instance().Exec(selection);
    });
}

void AddonsArea::svsStart()
{
    AppGlobals::Guard(m_dialogParent, [this] {
        // Stands in while no setup has loaded a table. With no year chosen the export still writes
        // its bare index; with a year chosen it finds no tree and throws.
        Trees none;
        Trees& trees = m_trees ? *m_trees : none;
        // One folder serves both as the export's target and as the viewer's working directory. The
        // index is passed to SVS as a relative path, so the two must stay the same.
        const QString folder = QDir::currentPath();
        // The export comes before the check of the SVS program, so the tree lists are written even
        // when the program cannot be found.
        if (!ExportSvsTreeLists(trees, m_infoTrees, m_settings.initPathSVS.value_or(QString()), folder)) {
            Platform::Dialogs::Instance().MessageBox(
                m_dialogParent, LanguageHelper::EnglishIfEnglish(
                             QStringLiteral("Select one or more year under 'Visual add-ons->SVS->Setup'."),
                             QStringLiteral("S\u00E9lectionnez une ou plusieurs ann\u00E9es dans 'Modules visuels->SVS->Configurer'.")));
            return;
        }
        m_svsProgPath = Platform::Path::Combine(m_settings.SVSDirectory.value_or(QString()), SvsProgramName());
        // The empty folder is tested on its own, so that the program's name alone is not looked
        // for in the current directory.
        if (m_settings.SVSDirectory.value_or(QString()).isEmpty() || !Platform::Path::FileExists(*m_svsProgPath)) {
            Platform::Dialogs::Instance().MessageBox(
                m_dialogParent,
                LanguageHelper::EnglishIfEnglish(
                    QStringLiteral("The path of the SVS program is unknown. Please, select the SVS program in the 'Setup' "
                                   "item of the 'SVS' menu."),
                    QStringLiteral("Le chemin du programme SVS est inconnue. S'il vous pla\u00EEt, s\u00E9lectionner le "
                                   "programme SVS dans le \u00AB Setup \u00BB \u00E9l\u00E9ment du menu \u00AB SVS \u00BB.")));
            return;
        }
        // SVS runs on its own; the window goes on at once.
        QProcess viewer;
        viewer.setProgram(QFileInfo(*m_svsProgPath).absoluteFilePath());
        viewer.setArguments({SVSTrees::IndexFileName()});
        viewer.setWorkingDirectory(folder);
        // A detached process does not belong to the QProcess object, so SVS keeps running when
        // viewer goes out of scope.
        if (!viewer.startDetached())
            throw failure(startFailure(Started::Svs, viewer.program(), viewer.errorString()));
    });
}

void AddonsArea::qgisSetup()
{
    AppGlobals::Guard(m_dialogParent, [this] {
        const std::optional<QString> oldFolder = m_settings.QGISProgPath;
        const std::optional<QString> oldProject = m_settings.QGISProjectPath;
        QGISSetup dialog(m_dialogParent);
        dialog.setSelectedDirPathQGISProg(m_settings.QGISProgPath);
        dialog.setSelectedFilePathQGISProject(m_settings.QGISProjectPath);
        dialog.setCurrentWorkspace(m_settings.workspacePath);
        // The dialog's answer is not needed: its values change only by OK, so after Cancel the
        // getters return what was set above.
        Platform::Dialogs::Instance().Exec(dialog);
        m_settings.QGISProgPath = dialog.SelectedDirPathQGISProg();
        // The dialog may return the program folder or its "bin" folder; the settings hold the
        // latter. It is converted before the comparison, so a stored "bin" folder that was not
        // changed is neither logged nor saved again.
        if (m_settings.QGISProgPath)
            m_settings.QGISProgPath = qgisBinFolder(*m_settings.QGISProgPath);
        if (m_settings.QGISProgPath != oldFolder) {
            Platform::Trace::WriteLine(QStringLiteral("QGIS bin directory: ") + m_settings.QGISProgPath.value_or(QString()));
            call(m_shell.saveQgisSettings);
        }
        m_settings.QGISProjectPath = dialog.SelectedFilePathQGISProject();
        // Folder and project are compared separately. When both change, the save hook runs twice,
        // the second time with the new project in the settings.
        if (m_settings.QGISProjectPath != oldProject) {
            Platform::Trace::WriteLine(QStringLiteral("QGIS project directory: ") + m_settings.QGISProjectPath.value_or(QString()));
            call(m_shell.saveQgisSettings);
        }
    }, QStringLiteral("QGISsetupToolStripMenuItem_Click :"));
}

void AddonsArea::qgisStart()
{
    AppGlobals::Guard(m_dialogParent, [this] {
        const QString folder = m_settings.QGISProgPath.value_or(QString());
        const QString project = m_settings.QGISProjectPath.value_or(QString());
        // Both settings are checked before anything is shown, so one message names everything that
        // has to be chosen.
        QString missing;
        if (folder.isEmpty() || !Platform::Path::DirectoryExists(folder))
            missing += LanguageHelper::FrenchIfFrancais(QStringLiteral("QGIS folder not found: "),
                                                        QStringLiteral("Dossier QGIS introuvable : "))
                + folder + QLatin1Char('\n');
        if (project.isEmpty() || !Platform::Path::FileExists(project))
            missing += LanguageHelper::FrenchIfFrancais(QStringLiteral("QGIS project not found: "),
                                                        QStringLiteral("Projet QGIS introuvable : "))
                + project + QLatin1Char('\n');
        if (!missing.isEmpty()) {
            missing += LanguageHelper::FrenchIfFrancais(QStringLiteral("Please choose them under QGIS > Setup..."),
                                                        QStringLiteral("Veuillez les choisir dans QGIS > Configurer..."));
            Platform::Dialogs::Instance().MessageBox(m_dialogParent, missing);
            return;
        }
        // The project is an argument of its own, so spaces in its path need no quoting. The last
        // argument selects the QGIS wording should the script fail to start.
        runAndWait(Platform::Path::Combine(folder, QgisScriptName()), {QStringLiteral("--project"), project}, true);
    }, QStringLiteral("QGISstartToolStripMenuItem_Click "));
}

} // namespace Kelvo
