#pragma once
#include "Project.h"
#include "WorkspaceSettings.h"

#include <QMainWindow>
#include <QString>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QListWidget;
class QMenu;

namespace Kelvo {

class MainWindowLog;
class SimulationRunner;
class GraphWindowsArea;
class ProjectEditingArea;
class AddonsArea;

// Where the main window finds its files; a test points both at temporary folders.
struct KelvoMainFormSettings {
    // The folder of "Default_BRANTIX.txt"; "" = the executable's folder.
    QString executableFolder;
    // When set, becomes the process's current folder before anything is read (the label files
    // and the "SVS" folder are found there); "" = keep the current folder.
    QString currentFolder;
};

// The main window: menus, workspace, log list, and the application state for the whole run.
// The window builds its controls and keeps its handlers' names; the work is done elsewhere:
//   WorkspaceSettings          the settings files and their values
//   Project                    the open project
//   MainWindowLog              the log list, fed from any thread
//   KelvoMainFormProject.cpp   the project commands; KelvoMainFormRun.cpp the simulation menu
//   GraphWindowsArea, ProjectEditingArea, AddonsArea   one object per area, which the
//                              handlers in KelvoMainFormAreas.cpp forward to; each is given
//                              what it uses, never the window
class KelvoMainForm : public QMainWindow {
    Q_OBJECT

public:
    // `para`: the project file to open at start-up (the first command-line argument), or none.
    explicit KelvoMainForm(const std::optional<QString>& para, const KelvoMainFormSettings& settings = {},
                           QWidget* parent = nullptr);
    ~KelvoMainForm() override;

    QString WorkplacePath() const { return m_settings.workspacePath; }
    // Also shows the path in the workspace label.
    void setWorkplacePath(const QString& path);

    QString ExecutableFolder() const { return m_settings.ExecutableFolder(); }
    WorkspaceSettings& workspaceSettings() { return m_settings; }
    // The open project, which the project editor, the simulation dialog, the comments window
    // and the run work on.
    Project& project() { return m_project; }
    // The area objects the handlers forward to.
    GraphWindowsArea& graphWindows() { return *m_graphWindows; }
    ProjectEditingArea& projectEditing() { return *m_projectEditing; }
    AddonsArea& addons() { return *m_addons; }

    // Settings files. Each reports its own failure (debug line and message box) and returns.
    void LoadParameters();
    void SaveParameters();
    void SaveLanguageSettings();
    void LoadExtensions();
    void SaveExtensions();
    void LoadQgisSettings();
    void SaveQgisSettings();
    void LoadSvsSettings();
    void SaveSvsSettings();

    // Rebuilds Extensions > Run... from the extension list.
    void generateExtensionsButton();

    // The log sink: may be called on any thread (see MainWindowLog::Post).
    void OnWriteTraceHandler(const QString& msg);

    // True for a name without the characters Windows forbids in file names; "" is valid.
    static bool IsValidFileName(const QString& path);

    // First showing: attaches the log, logs the start, opens the command-line project.
    void KelvoMainForm_Load();

    // Opens the project file `projectFile` (File > Open project..., and the command line's at
    // start-up): its folder becomes the workspace.
    void OpenProject(const QString& projectFile);
    // Writes the project to `path` followed by ".pro"; false when it failed, which is reported
    // and leaves the old file as it was.
    bool update_proFile(const QString& path);

public slots:
    // File
    void newWorkplaceToolStripMenuItem_Click();
    void changeWorkspaceToolStripMenuItem_Click();
    void globalOptionsTsItem_Click();
    void exitTsItem_Click();
    // View
    void availableProjectToolStripMenuItem_Click();
    // About
    void aboutToolStripMenuItem_Click();

    // Projects (KelvoMainFormProject.cpp), runs (KelvoMainFormRun.cpp), and the handlers that
    // forward to an area object (KelvoMainFormAreas.cpp).
    void newProjectToolStripMenuItem_Click();
    void openProjectToolStripMenuItem_Click();
    void editCurrentProjectToolStripMenuItem_Click();
    void startToolStripMenuItem_Click();
    void StopToolStripMenuItem_Click();
    void viewCommentsToolStripMenuItem_Click();
    void openGraphicFileTsItem_Click();
    void simpleGraphSinglePlotGraphTsItem_Click();
    void simpleGraphAveragePlotGraphTsItem_Click();
    void stratGraphSinglePlotGraphTsItem_Click();
    void stratGraphAveragePlotGraphTsItem_Click();
    void distributionHistTsItem_Click();
    void averageHistTsItem_Click();
    void SVSSetupToolStripMenuItem_Click();
    void SVSStartToolStripMenuItem1_Click();
    void QGISsetupToolStripMenuItem_Click();
    void QGISstartToolStripMenuItem_Click();
    void addDeleteExtensions_Click();
    void EXTENSIONstartToolStripMenuItem_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Start-up steps of the area objects (KelvoMainFormAreas.cpp).
    void CreateProjectEditor(); // before the window's controls are built
    void createAreas();         // once the menus are built
    void CreateSvsSelection();
    void CreateExtensionManager();
    void CreateCommentsWindow();

    void InitializeComponent();
    void createMenus();
    void createControls();
    void AddComponentsToLanguageManager();
    void KelvoMainForm_FormClosing();
    void layoutControls();
    // Loads the extension list, the QGIS and the SVS settings of the workspace.
    void loadWorkspaceSettings();

    // File > Open project...'s dialog: the file chosen, or none.
    std::optional<QString> openProjectDialog();
    // Hands the project to the project editor, shows it, then shows the project's name.
    void displayCurrentProject();
    // Shows the project editor with the project.
    void showProjectEditor();
    // The run sequencer of Simulation > Run simulation, created on first use.
    SimulationRunner* simulationRunner();

    // The settings files' values (the workspace folder among them) and the open project.
    WorkspaceSettings m_settings;
    Project m_project;
    // The project file opened at start-up (the command-line argument), later the file chosen.
    std::optional<QString> launchParameter;

    // ---- Controls (their object names are the label table's keys) ----
    QMenu* fileTsItem = nullptr;
    QAction* newWorkplaceToolStripMenuItem = nullptr;
    QAction* changeWorkspaceToolStripMenuItem = nullptr;
    QAction* toolStripSeparator3 = nullptr;
    QAction* newProjectToolStripMenuItem = nullptr;
    QAction* openProjectToolStripMenuItem = nullptr;
    QAction* toolStripSeparator4 = nullptr;
    QAction* openGraphicFileTsItem = nullptr;
    QAction* globalOptionsTsItem = nullptr;
    QAction* exitTsItem = nullptr;
    QMenu* editToolStripMenuItem = nullptr;
    QAction* editCurrentProjectToolStripMenuItem = nullptr;
    QMenu* simulationToolStripMenuItem = nullptr;
    QAction* startToolStripMenuItem = nullptr;
    QAction* StopToolStripMenuItem = nullptr;
    QMenu* viewToolStripMenuItem1 = nullptr;
    QAction* projectCommentToolStripMenuItem = nullptr;
    QAction* availableProjectToolStripMenuItem = nullptr;
    QMenu* graphicsTsItem = nullptr;
    QMenu* lineGraphTsItem = nullptr;
    QMenu* simpleGraphGraphTsMenuItem = nullptr;
    QAction* simpleGraphSinglePlotGraphTsItem = nullptr;
    QAction* simpleGraphAveragePlotGraphTsItem = nullptr;
    QMenu* stratGraphGraphTsMenuItem = nullptr;
    QAction* stratGraphSinglePlotGraphTsItem = nullptr;
    QAction* stratGraphAveragePlotGraphTsItem = nullptr;
    QMenu* histogramTsItem = nullptr;
    QAction* distributionHistTsItem = nullptr;
    QAction* averageHistTsItem = nullptr;
    QAction* toolStripSeparator2 = nullptr;
    QMenu* visualAddToolStripMenuItem = nullptr;
    QMenu* SVSToolStripMenuItem = nullptr;
    QAction* SVSSetupToolStripMenuItem = nullptr;
    QAction* SVSStartToolStripMenuItem = nullptr;
    QMenu* QGIStoolStripMenuItem = nullptr;
    QAction* QGISsetupToolStripMenuItem = nullptr;
    QAction* QGISstartToolStripMenuItem = nullptr;
    QMenu* extansionToolStripMenuItem = nullptr;
    QAction* manageToolStripMenuItem = nullptr;
    // A menu item with a submenu: enable or disable it through runToolStripMenuItem->menuAction().
    QMenu* runToolStripMenuItem = nullptr;
    // Disabled until a graph window is listed (through windowToolStripMenuItem->menuAction()).
    QMenu* windowToolStripMenuItem = nullptr;
    QAction* aboutToolStripMenuItem = nullptr;

    QLabel* workplaceLbl = nullptr;
    QLabel* workplacePathLbl = nullptr;
    QLabel* projectNameLbl = nullptr;
    QLabel* projectNameLbl2 = nullptr;
    QLabel* pictureBox1 = nullptr;
    QListWidget* lbLog = nullptr;

    // One object per area, owned by the window.
    GraphWindowsArea* m_graphWindows = nullptr;
    ProjectEditingArea* m_projectEditing = nullptr;
    AddonsArea* m_addons = nullptr;

    std::unique_ptr<MainWindowLog> m_log;
    SimulationRunner* m_simulationRunner = nullptr;
    bool m_loaded = false;
};

} // namespace Kelvo
