/*
 * Builds the main window in code and connects its menus to the settings, the languages, the log
 * and the dialogs. Construction creates the menus and controls, reads the defaults, loads the
 * workspace's settings and applies the language; the first showing then attaches the log and opens
 * the project given at launch. m_settings holds the current workspace path, and a change of
 * workspace runs the same sequence wherever it starts: set the path, save the defaults, reload the
 * workspace's settings. Most settings work runs inside AppGlobals::Guard, so an exception ends
 * that step and not the program. Controls are placed by hand in layoutControls, which must run
 * again when texts or sizes change.
 */
#include "KelvoMainForm.h"

#include "AboutForm.h"
#include "AddonsArea.h"
#include "AppGlobals.h"
#include "Dialogs.h"
#include "GlobalOptionsForm.h"
#include "GraphWindowsArea.h"
#include "LanguageHelper.h"
#include "Languages.h"
#include "MainWindowLog.h"
#include "MenuBarToolTips.h"
#include "MenuBuilder.h"
#include "NewWorkspaceForm.h"
#include "Paths.h"
#include "ProjectEditingArea.h"
#include "StartupAhead.h"
#include "Trace.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <stdexcept>

namespace Kelvo {

namespace {
// The design size of the client area, menu bar included. layoutControls subtracts MenuHeight from
// the design's vertical positions, since the central widget begins below the menu: a label
// designed at y = 38 lands at 38 - 24 = 14.
constexpr int ClientWidth = 689;
constexpr int ClientHeight = 468;
constexpr int MenuHeight = 24;

QString stamp() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")); }

// The logo as QPixmap(":/logo.png") reads it, with the built-in PNG reader, but without first
// asking every image plugin whether it reads PNG (none does).
QImage readLogo()
{
    QImageReader reader(QStringLiteral(":/logo.png"), "png");
    // With detection off, the reader uses just the format named above. A failed read gives a null
    // image, which createControls checks for.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

KelvoMainForm::KelvoMainForm(const std::optional<QString>& para, const KelvoMainFormSettings& settings,
                             QWidget* parent)
    : QMainWindow(parent)
    , m_settings(settings.executableFolder.isEmpty() ? AppGlobals::ExecutableFolder() : settings.executableFolder)
{
    // Comes before the work below, so that relative paths used there resolve against the requested
    // folder. An empty setting leaves the working directory as it is.
    if (!settings.currentFolder.isEmpty())
        QDir::setCurrent(settings.currentFolder);
    // Paired with StartupAhead::Finish in the destructor.
    StartupAhead::Start(m_settings);

    CreateProjectEditor(); // the empty project and its editor, which registers its controls now
    // Only stored here; the project is opened in KelvoMainForm_Load, when the window is first
    // shown.
    launchParameter = para;
    // Must precede LoadParameters, which writes the workspace path into a label created here.
    InitializeComponent();
    // Sets the workspace and the language that the following steps depend on: the two saves write
    // the language in force, and loadWorkspaceSettings works with the workspace held in
    // m_settings.
    LoadParameters();
    SaveParameters();
    SaveLanguageSettings();
    loadWorkspaceSettings();
    // Comes after LoadParameters has loaded the labels, so that the texts applied are those of the
    // chosen language.
    AddComponentsToLanguageManager();
    CreateSvsSelection();
    CreateExtensionManager();
    CreateCommentsWindow();
}

KelvoMainForm::~KelvoMainForm() { StartupAhead::Finish(); }

void KelvoMainForm::InitializeComponent()
{
    setObjectName(QStringLiteral("KelvoMainForm"));
    setWindowTitle(QStringLiteral("BRANTIX"));
    createMenus();
    createControls();
    createAreas();
    // Client area 689 x 468, of which the menu bar takes the top. The controls are placed once
    // their texts are in (AddComponentsToLanguageManager): placing them measures text, which
    // waits for the font database, and nothing before that looks at where they are.
    resize(ClientWidth, ClientHeight);
    // Comes to 607 x 451, without the window frame, since Qt's minimum size does not count it.
    setMinimumSize(623 - 16, 490 - 39);
}

// Builds the menu bar from left to right; the order of the calls is the order on screen. The
// string given first to each call is the object name and repeats the member's name, while the
// second is the text shown until a language replaces it. An ampersand marks the access key.
void KelvoMainForm::createMenus()
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuStrip1"));
    setMenuBar(bar);
    Platform::ShowMenuBarToolTips(bar);
    Platform::MenuBuilder m(bar);
    using F = KelvoMainForm;

    fileTsItem = m.menu("fileTsItem", "&File");
    newWorkplaceToolStripMenuItem = m.item(fileTsItem, "newWorkplaceToolStripMenuItem", "New workplace...",
                                           this, &F::newWorkplaceToolStripMenuItem_Click);
    changeWorkspaceToolStripMenuItem = m.item(fileTsItem, "changeWorkspaceToolStripMenuItem", "Change workspace...",
                                              this, &F::changeWorkspaceToolStripMenuItem_Click);
    toolStripSeparator3 = m.separator(fileTsItem, "toolStripSeparator3");
    newProjectToolStripMenuItem = m.item(fileTsItem, "newProjectToolStripMenuItem", "New project...",
                                         this, &F::newProjectToolStripMenuItem_Click);
    openProjectToolStripMenuItem = m.item(fileTsItem, "openProjectToolStripMenuItem", "Open project...",
                                          this, &F::openProjectToolStripMenuItem_Click);
    toolStripSeparator4 = m.separator(fileTsItem, "toolStripSeparator4");
    openGraphicFileTsItem = m.item(fileTsItem, "openGraphicFileTsItem", "Open Graphic &File...",
                                   this, &F::openGraphicFileTsItem_Click);
    globalOptionsTsItem = m.item(fileTsItem, "globalOptionsTsItem", "&Languages", this, &F::globalOptionsTsItem_Click);
    exitTsItem = m.item(fileTsItem, "exitTsItem", "E&xit", this, &F::exitTsItem_Click);

    editToolStripMenuItem = m.menu("editToolStripMenuItem", "Edit");
    editCurrentProjectToolStripMenuItem = m.item(editToolStripMenuItem, "editCurrentProjectToolStripMenuItem",
                                                 "Edit current project", this, &F::editCurrentProjectToolStripMenuItem_Click);
    // No project has been opened while the menus are being built, so this item and the two
    // simulation commands start disabled.
    editCurrentProjectToolStripMenuItem->setEnabled(false);

    simulationToolStripMenuItem = m.menu("simulationToolStripMenuItem", "&Simulation");
    startToolStripMenuItem = m.item(simulationToolStripMenuItem, "startToolStripMenuItem", "&Run simulation",
                                    this, &F::startToolStripMenuItem_Click);
    startToolStripMenuItem->setEnabled(false);
    StopToolStripMenuItem = m.item(simulationToolStripMenuItem, "StopToolStripMenuItem", "S&top simulation",
                                   this, &F::StopToolStripMenuItem_Click);
    StopToolStripMenuItem->setEnabled(false);

    viewToolStripMenuItem1 = m.menu("viewToolStripMenuItem1", "View");
    projectCommentToolStripMenuItem = m.item(viewToolStripMenuItem1, "projectCommentToolStripMenuItem",
                                             "Project comments... ", this, &F::viewCommentsToolStripMenuItem_Click);
    availableProjectToolStripMenuItem = m.item(viewToolStripMenuItem1, "availableProjectToolStripMenuItem",
                                               "Available project...", this, &F::availableProjectToolStripMenuItem_Click);

    graphicsTsItem = m.menu("graphicsTsItem", "&Graphs");
    graphicsTsItem->menuAction()->setToolTip(QStringLiteral("Create graph from output file"));
    lineGraphTsItem = m.menu(graphicsTsItem, "lineGraphTsItem", "&Line graph");
    simpleGraphGraphTsMenuItem = m.menu(lineGraphTsItem, "simpleGraphGraphTsMenuItem", "&Simple graph");
    simpleGraphSinglePlotGraphTsItem = m.item(simpleGraphGraphTsMenuItem, "simpleGraphSinglePlotGraphTsItem",
                                              "&Single result graph", this, &F::simpleGraphSinglePlotGraphTsItem_Click);
    simpleGraphAveragePlotGraphTsItem = m.item(simpleGraphGraphTsMenuItem, "simpleGraphAveragePlotGraphTsItem",
                                               "&Average result graph ", this, &F::simpleGraphAveragePlotGraphTsItem_Click);
    stratGraphGraphTsMenuItem = m.menu(lineGraphTsItem, "stratGraphGraphTsMenuItem", "&Stratified graph");
    stratGraphSinglePlotGraphTsItem = m.item(stratGraphGraphTsMenuItem, "stratGraphSinglePlotGraphTsItem",
                                             "&Single result graph", this, &F::stratGraphSinglePlotGraphTsItem_Click);
    stratGraphAveragePlotGraphTsItem = m.item(stratGraphGraphTsMenuItem, "stratGraphAveragePlotGraphTsItem",
                                              "&Average result Graph ", this, &F::stratGraphAveragePlotGraphTsItem_Click);
    histogramTsItem = m.menu(graphicsTsItem, "histogramTsItem", "&Histogram");
    distributionHistTsItem = m.item(histogramTsItem, "distributionHistTsItem", "&Distribution histogram...",
                                    this, &F::distributionHistTsItem_Click);
    averageHistTsItem = m.item(histogramTsItem, "averageHistTsItem", "&Average histogram...",
                               this, &F::averageHistTsItem_Click);
    toolStripSeparator2 = m.separator(graphicsTsItem, "toolStripSeparator2");

    visualAddToolStripMenuItem = m.menu("visualAddToolStripMenuItem", "Visual add-ons");
    SVSToolStripMenuItem = m.menu(visualAddToolStripMenuItem, "SVSToolStripMenuItem", "SVS");
    SVSSetupToolStripMenuItem = m.item(SVSToolStripMenuItem, "SVSSetupToolStripMenuItem", "Setup...",
                                       this, &F::SVSSetupToolStripMenuItem_Click);
    SVSStartToolStripMenuItem = m.item(SVSToolStripMenuItem, "SVSStartToolStripMenuItem", "Start",
                                       this, &F::SVSStartToolStripMenuItem1_Click);

    QGIStoolStripMenuItem = m.menu("QGIStoolStripMenuItem", "&QGIS");
    QGISsetupToolStripMenuItem = m.item(QGIStoolStripMenuItem, "QGISsetupToolStripMenuItem", "&Setup...",
                                        this, &F::QGISsetupToolStripMenuItem_Click);
    QGISstartToolStripMenuItem = m.item(QGIStoolStripMenuItem, "QGISstartToolStripMenuItem", "S&tart",
                                        this, &F::QGISstartToolStripMenuItem_Click);

    extansionToolStripMenuItem = m.menu("extansionToolStripMenuItem", "Extensions");
    manageToolStripMenuItem = m.item(extansionToolStripMenuItem, "manageToolStripMenuItem", "Add/Delete extensions",
                                     this, &F::addDeleteExtensions_Click);
    runToolStripMenuItem = m.menu(extansionToolStripMenuItem, "runToolStripMenuItem", "Run...");
    // Has no entries yet; KelvoMainForm_Load enables it if it has received any by then.
    runToolStripMenuItem->menuAction()->setEnabled(false);

    windowToolStripMenuItem = m.menu("windowToolStripMenuItem", "&Window");
    // Stays disabled while there are no graph windows to list; GraphWindowsArea::RefreshMenus
    // switches the state of the Window menu it is given.
    windowToolStripMenuItem->menuAction()->setEnabled(false);

    aboutToolStripMenuItem = m.barItem("aboutToolStripMenuItem", "&About", this, &F::aboutToolStripMenuItem_Click);
}

void KelvoMainForm::createControls()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    // Makes a named label as a child of the central widget, which then owns it. The texts are
    // placeholders until settings, language or project supply the real ones.
    auto label = [central](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), central);
        l->setObjectName(QString::fromLatin1(name));
        // Paths and project names are shown literally; with automatic detection, a text that looks
        // like markup would be rendered as rich text.
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    workplaceLbl = label("workplaceLbl", "Workplace : ");
    workplacePathLbl = label("workplacePathLbl", "Workplace path");
    projectNameLbl = label("projectNameLbl", "Project loaded : ");
    projectNameLbl2 = label("projectNameLbl2", "Project name ");
    pictureBox1 = label("pictureBox1", "");
    const QPixmap logo = QPixmap::fromImage(readLogo());
    // Without a readable logo the label stays empty and start-up goes on. The picture is fitted
    // inside 247 x 73 with its proportions kept, so one side may come out smaller.
    if (!logo.isNull())
        pictureBox1->setPixmap(logo.scaled(247, 73, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pictureBox1->setAlignment(Qt::AlignCenter);
    // A label whose text changes asks its parent for a new layout.
    central->installEventFilter(this);
    lbLog = new QListWidget(central);
    lbLog->setObjectName(QStringLiteral("lbLog"));
    // The log writes to this list box but is not attached until KelvoMainForm_Load.
    m_log = std::make_unique<MainWindowLog>(lbLog);
}

// Computes each control's place from the current width and the measured captions. It runs after a
// resize, after a label's text changes and after a language is applied, so it must give the same
// result when repeated.
void KelvoMainForm::layoutControls()
{
    // A resize can arrive before createControls has made the central widget.
    if (!centralWidget())
        return;
    // The control places are given in the whole client area; the central widget starts below the menu.
    const int w = centralWidget()->width() > 0 ? centralWidget()->width() : ClientWidth;
    // A widget without a size yet is treated as having the design size: 468 - 24 = 444 high.
    const int h = centralWidget()->height() > 0 ? centralWidget()->height() : ClientHeight - MenuHeight;
    // The width gained over the design, passed on to the value labels: a window 789 wide gives
    // them 100 more pixels. It is negative in a narrower window.
    const int stretch = w - ClientWidth;
    // A caption longer than its designed width (French, or a larger font) pushes its value right.
    workplaceLbl->adjustSize();
    workplaceLbl->move(12, 38 - MenuHeight);
    // The project caption label also holds the project's name; it is cut after the caption, so
    // that the name shows once, in the value label beside it.
    const QString projectCaption =
        Languages::Text(QStringLiteral("projectNameLbl")).value_or(QStringLiteral("Project loaded : "));
    // Measured from the caption alone, because the label's own text may also contain the project's
    // name.
    const int projectCaptionWidth = projectNameLbl->fontMetrics().horizontalAdvance(projectCaption);
    // The widest of both captions, and at least 85, so projectLeft below can never be less than
    // workLeft.
    const int captionWidth = std::max({85, workplaceLbl->sizeHint().width(), projectCaptionWidth});
    // 12 is the left margin and 4 the gap before the value. A caption 80 wide gives 12 + 85 + 4 =
    // 101, raised to 103; one 120 wide gives 136.
    const int workLeft = std::max(103, 12 + std::max(85, workplaceLbl->sizeHint().width()) + 4);
    const int projectLeft = std::max(103, 12 + captionWidth + 4);
    // The two values share a left edge when they would start less than 40 pixels apart. With
    // captions 80 and 120 wide the starts are 103 and 136, so both use 136; with 80 and 150 they
    // are 103 and 166, and the workspace path keeps 103.
    const int valueLeft = projectLeft - workLeft < 40 ? projectLeft : workLeft;
    // The right edge stays at 416 plus the stretch: starting at 103 in the design size, the label
    // is 313 wide. The floor of 60 keeps it from vanishing or getting a negative width.
    workplacePathLbl->setGeometry(valueLeft, 38 - MenuHeight - 6, std::max(60, 416 + stretch - valueLeft), 26);
    // captionWidth is at least as large as the project caption, so the width comes out one pixel
    // under the caption's own, which hides the name that follows it.
    projectNameLbl->setGeometry(12, 74 - MenuHeight - 6, std::min(captionWidth, projectCaptionWidth - 1), 25);
    projectNameLbl2->setGeometry(projectLeft, 74 - MenuHeight - 6, std::max(60, 416 + stretch - projectLeft), 25);
    pictureBox1->setGeometry(w - 247, 27 - MenuHeight, 247, 73);
    const int top = 102 - MenuHeight;
    // The log fills the rest below y = 78, 366 pixels in the design size, but keeps at least 212
    // even if its lower part then runs out of view.
    lbLog->setGeometry(0, top, w, std::max(h - top, 212));
}

bool KelvoMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::LayoutRequest)
        layoutControls();
    // The event is passed on, not consumed, so the central widget still receives it.
    return QMainWindow::eventFilter(watched, event);
}

void KelvoMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layoutControls();
}

// Keeps the stored path and the label in step. It neither saves nor reloads, so callers that
// change the workspace do both afterwards.
void KelvoMainForm::setWorkplacePath(const QString& path)
{
    m_settings.workspacePath = path;
    workplacePathLbl->setText(path);
}

void KelvoMainForm::AddComponentsToLanguageManager()
{
    // The labels that hold a path or a project's name are left out, because applying a language
    // would replace their content with a caption.
    const QList<QObject*> components = {
        fileTsItem, newWorkplaceToolStripMenuItem, changeWorkspaceToolStripMenuItem,
        newProjectToolStripMenuItem, openProjectToolStripMenuItem, openGraphicFileTsItem,
        globalOptionsTsItem, exitTsItem,
        editToolStripMenuItem, editCurrentProjectToolStripMenuItem,
        simulationToolStripMenuItem, startToolStripMenuItem, StopToolStripMenuItem,
        viewToolStripMenuItem1, projectCommentToolStripMenuItem, availableProjectToolStripMenuItem,
        graphicsTsItem, lineGraphTsItem, simpleGraphGraphTsMenuItem, simpleGraphSinglePlotGraphTsItem,
        simpleGraphAveragePlotGraphTsItem, stratGraphGraphTsMenuItem, stratGraphSinglePlotGraphTsItem,
        stratGraphAveragePlotGraphTsItem, histogramTsItem, distributionHistTsItem, averageHistTsItem,
        visualAddToolStripMenuItem, SVSSetupToolStripMenuItem, SVSStartToolStripMenuItem,
        QGISsetupToolStripMenuItem, QGISstartToolStripMenuItem,
        manageToolStripMenuItem, runToolStripMenuItem, windowToolStripMenuItem, aboutToolStripMenuItem,
        projectNameLbl, workplaceLbl,
    };
    for (QObject* c : components)
        Languages::AddComponent(c);
    Languages::ApplyLng();
    // Captions differ in width between languages, so the controls can be placed correctly only
    // once the new texts are in.
    layoutControls();
}

// ---- Settings files ----

void KelvoMainForm::LoadParameters()
{
    AppGlobals::Guard(this, [&] {
        // If the defaults cannot be read, neither the path nor the language is set here.
        const WorkspaceSettings::Defaults defaults = m_settings.ReadDefaults();
        // The workspace first: a broken label file must not leave the program without one.
        setWorkplacePath(defaults.workspace);
        Languages::LoadLabelsByLanguage(defaults.language);
    });
}

// The language comes from Languages, not from m_settings, so a new language has to be loaded there
// before saving.
void KelvoMainForm::SaveParameters() { AppGlobals::Guard(this, [&] { m_settings.SaveDefaults(Languages::getInitLng()); }); }

void KelvoMainForm::SaveLanguageSettings()
{
    AppGlobals::Guard(this, [&] { m_settings.SaveLanguage(Languages::getInitLng()); });
}

void KelvoMainForm::LoadExtensions()
{
    AppGlobals::Guard(this, [&] {
        m_settings.LoadExtensions();
        // Skipped when loading throws, so the entries are not rebuilt from a failed read.
        generateExtensionsButton();
    });
}

void KelvoMainForm::SaveExtensions() { AppGlobals::Guard(this, [&] { m_settings.SaveExtensions(); }); }
void KelvoMainForm::LoadQgisSettings() { AppGlobals::Guard(this, [&] { m_settings.LoadQgis(); }); }
void KelvoMainForm::SaveQgisSettings() { AppGlobals::Guard(this, [&] { m_settings.SaveQgis(); }); }
void KelvoMainForm::LoadSvsSettings() { AppGlobals::Guard(this, [&] { m_settings.LoadSvs(); }); }
void KelvoMainForm::SaveSvsSettings() { AppGlobals::Guard(this, [&] { m_settings.SaveSvs(); }); }

// Must follow setWorkplacePath. Each of the three loads has its own Guard, so a damaged file for
// one does not keep the others from loading.
void KelvoMainForm::loadWorkspaceSettings()
{
    LoadExtensions();
    LoadQgisSettings();
    LoadSvsSettings();
}

// ---- Load and close ----

void KelvoMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Later showings, such as after minimizing, neither move the window nor load again.
    if (!m_loaded) {
        // Moves the window by the distance between the two centres. With the screen's centre at
        // (960, 520), the frame's at (400, 300) and the window at (50, 60), it goes to (610, 280).
        // Without a primary screen it stays where it is.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - frameGeometry().center() + pos());
        KelvoMainForm_Load();
    }
}

void KelvoMainForm::KelvoMainForm_Load()
{
    if (m_loaded)
        return;
    // Set before the work starts, so that another show event arriving while a project is being
    // opened does not begin a second load.
    m_loaded = true;
    // Comes before the start line is traced, so that the log is already attached when that line is
    // written.
    m_log->Attach();
    // Removes the placeholder text. It has to come before OpenProject, or it would wipe a name set
    // there.
    projectNameLbl2->setText(QString(QLatin1String("")));
    Platform::Trace::WriteLine(QStringLiteral("Application started %1").arg(stamp()));
    // Tests whether a parameter was given at all; one that is present but empty is still passed to
    // OpenProject.
    if (launchParameter)
        OpenProject(*launchParameter);
    runToolStripMenuItem->menuAction()->setEnabled(!runToolStripMenuItem->actions().isEmpty());
}

void KelvoMainForm::closeEvent(QCloseEvent* event)
{
    // The closing line is traced first, while the window and its log still exist.
    KelvoMainForm_FormClosing();
    QMainWindow::closeEvent(event);
}

void KelvoMainForm::KelvoMainForm_FormClosing()
{
    Platform::Trace::WriteLine(QStringLiteral("Application closing %1").arg(stamp()));
}

// ---- Log ----

void KelvoMainForm::OnWriteTraceHandler(const QString& msg) { m_log->Post(msg); }

// ---- Handlers ----

void KelvoMainForm::exitTsItem_Click() { close(); }

void KelvoMainForm::aboutToolStripMenuItem_Click()
{
    AppGlobals::Guard(this, [&] {
        AboutForm about(this);
        Platform::Dialogs::Instance().Exec(about);
    });
}

void KelvoMainForm::globalOptionsTsItem_Click()
{
    AppGlobals::Guard(this, [&] {
        GlobalOptionsForm options(this);
        Platform::Dialogs::Instance().Exec(options);
        // OK starts as false, so a dialog closed without confirming changes nothing.
        if (!options.OK)
            return;
        // Has a Guard of its own, so a language that fails to load does not skip the steps below;
        // they then work with whatever language Languages reports.
        AppGlobals::Guard(this, [&] { Languages::LoadLabelsByLanguage(options.selectedLng); });
        Languages::ApplyLng();
        layoutControls();
        SaveParameters();
        SaveLanguageSettings();
    });
}

void KelvoMainForm::newWorkplaceToolStripMenuItem_Click()
{
    AppGlobals::Guard(this, [&] {
        NewWorkspaceForm form(this);
        Platform::Dialogs::Instance().Exec(form);
        // Without a created directory the current workspace and its settings stay untouched.
        if (!form.CreatedDirectory())
            return;
        setWorkplacePath(*form.CreatedDirectory());
        Platform::Trace::WriteLine(QStringLiteral("New workspace created :") + *form.CreatedDirectory());
        // Saved before the workspace's own files are read, so trouble with those does not lose the
        // choice.
        SaveParameters();
        loadWorkspaceSettings();
    });
}

void KelvoMainForm::changeWorkspaceToolStripMenuItem_Click()
{
    const QString description = Helper::LanguageHelper::FrenchIfFrancais(
        QStringLiteral("Select the folder that will become the current workspace"),
        QStringLiteral("S\u00E9lectionnez le dossier qui deviendra l'espace de travail courant"));
    const QString chosen = Platform::Dialogs::Instance().BrowseExistingFolder(this, description, m_settings.workspacePath);
    // An empty answer means that no folder was chosen, and the current workspace is kept.
    if (chosen.isEmpty())
        return;
    setWorkplacePath(chosen);
    SaveParameters();
    loadWorkspaceSettings();
}

void KelvoMainForm::availableProjectToolStripMenuItem_Click()
{
    AppGlobals::Guard(this, [&] {
        // QDir lists a missing folder as empty, which would look like a workspace without
        // projects. The exception turns that case into a failure handled by the surrounding Guard.
        if (!Platform::Path::DirectoryExists(m_settings.workspacePath))
            throw std::runtime_error(
                QStringLiteral("Could not find a part of the path '%1'.").arg(m_settings.workspacePath).toStdString());
        QString text = QStringLiteral("Available project in the workspace : \n");
        const QDir dir(m_settings.workspacePath);
        // Looks in the workspace folder itself, not in subfolders. Hidden and system files are
        // included, and the order is whatever the file system delivers.
        const QStringList projects =
            dir.entryList({QStringLiteral("*.pro")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
        for (const QString& name : projects)
            text += QStringLiteral("\t-") + name + QStringLiteral("\n");
        // With no matching file the message consists of the heading alone.
        Platform::Dialogs::Instance().MessageBox(this, text);
    });
}

bool KelvoMainForm::IsValidFileName(const QString& path) { return Platform::Path::IsValidFileName(path); }

} // namespace Kelvo
