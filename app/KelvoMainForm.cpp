#include "KelvoMainForm.h"

#include "AboutForm.h"
#include "AddonsArea.h"
#include "AppGlobals.h"
#include "Dialogs.h"
#include "GlobalOptionsForm.h"
#include "GraphWindowsArea.h"
#include "Languages.h"
#include "MenuBarToolTips.h"
#include "NewWorkspaceForm.h"
#include "ProjectEditingArea.h"
#include "Paths.h"
#include "TextFile.h"
#include "Trace.h"
#include "WindowLogTraceListener.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMutex>
#include <QMutexLocker>
#include <QPixmap>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QFontMetrics>
#include <QThread>
#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Kelvo {

namespace {
constexpr int ClientWidth = 689;
constexpr int ClientHeight = 468;
constexpr int MenuHeight = 24;
// Lines appended per turn of the event loop, so that a flood of lines keeps the window responsive.
constexpr qsizetype LogBatch = 5000;

// Every log entry is one line of the same height; its width is that of the widest line so far, so
// that the list can use uniform item sizes (fast with very many lines) and still scroll sideways
// to the end of a long line.
class LogItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int widest = 0;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize base = QStyledItemDelegate::sizeHint(option, index);
        return QSize(std::max(base.width(), widest), 14);
    }

protected:
    // An entry that ends with a line feed ("-All simulations are completed\n") shows as its one
    // line, not as an elided second line; the entry itself keeps its text.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        while (!option->text.isEmpty()
               && (option->text.back() == QLatin1Char('\n') || option->text.back() == QLatin1Char('\r')
                   || option->text.back() == QChar::LineSeparator))
            option->text.chop(1);
    }
};

QString stamp() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")); }

std::optional<QString> lineAt(const QStringList& lines, qsizetype i)
{
    if (i < lines.size())
        return lines[i];
    return std::nullopt;
}
} // namespace

// Lines on their way to the log list. Shared with the trace listener, so a writer on another
// thread never touches the window itself: it queues the line and posts one drain call.
struct KelvoMainForm::LogQueue {
    QMutex mutex;
    QStringList pending;
    bool scheduled = false;
    KelvoMainForm* window = nullptr; // null once the window is gone
    QThread* uiThread = nullptr;

    static void post(const std::shared_ptr<LogQueue>& q, const QString& msg)
    {
        if (msg.isNull())
            return;
        if (QThread::currentThread() == q->uiThread) {
            KelvoMainForm* w;
            {
                QMutexLocker lock(&q->mutex);
                w = q->window;
            }
            if (!w)
                return;
            // Lines posted earlier go first, then this one, at once.
            QStringList lines = q->take(std::numeric_limits<qsizetype>::max());
            lines << msg;
            w->appendLogLines(lines);
            return;
        }
        QMutexLocker lock(&q->mutex);
        if (!q->window)
            return;
        q->pending << msg;
        if (!q->scheduled) {
            q->scheduled = true;
            // Posting does not wait for the UI thread.
            QMetaObject::invokeMethod(q->window, [q] { drain(q); }, Qt::QueuedConnection);
        }
    }

    // On the UI thread: appends the waiting lines, a batch per turn of the event loop.
    static void drain(const std::shared_ptr<LogQueue>& q)
    {
        KelvoMainForm* w;
        QStringList lines;
        {
            QMutexLocker lock(&q->mutex);
            w = q->window;
            lines = q->takeLocked(LogBatch);
            if (q->pending.isEmpty())
                q->scheduled = false;
            else if (w)
                QMetaObject::invokeMethod(w, [q] { drain(q); }, Qt::QueuedConnection);
        }
        if (w && !lines.isEmpty())
            w->appendLogLines(lines);
    }

    QStringList take(qsizetype max)
    {
        QMutexLocker lock(&mutex);
        return takeLocked(max);
    }
    QStringList takeLocked(qsizetype max)
    {
        if (pending.size() <= max) {
            QStringList all;
            all.swap(pending);
            return all;
        }
        QStringList head = pending.mid(0, max);
        pending.remove(0, max);
        return head;
    }
};

KelvoMainForm::KelvoMainForm(const std::optional<QString>& para, const KelvoMainFormSettings& settings,
                             QWidget* parent)
    : QMainWindow(parent)
    , logQueue(std::make_shared<LogQueue>())
{
    logQueue->window = this;
    logQueue->uiThread = thread();
    executableFolder = settings.executableFolder.isEmpty() ? AppGlobals::ExecutableFolder() : settings.executableFolder;
    if (!settings.currentFolder.isEmpty())
        QDir::setCurrent(settings.currentFolder);

    m_graphWindows = new GraphWindowsArea(*this);
    m_projectEditing = new ProjectEditingArea(*this);
    m_addons = new AddonsArea(*this);

    // 1. Empty application state; the project editor registers its controls now.
    CreateProjectEditor();
    launchParameter = para;
    // 2.
    InitializeComponent();
    // 3-6.
    LoadParameters();
    SaveParameters();
    SaveLanguageSettings();
    LoadExtensions();
    LoadQgisSettings();
    LoadSvsSettings();
    // 7.
    AddComponentsToLanguageManager();
    // 8.
    CreateSvsSelection();
    CreateExtensionManager();
    CreateCommentsWindow();
}

KelvoMainForm::~KelvoMainForm()
{
    if (logListener)
        logListener->Detach();
    QMutexLocker lock(&logQueue->mutex);
    logQueue->window = nullptr;
    logQueue->pending.clear();
}

void KelvoMainForm::InitializeComponent()
{
    setObjectName(QStringLiteral("KelvoMainForm"));
    setWindowTitle(QStringLiteral("BRANTIX"));

    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuStrip1"));
    setMenuBar(bar);
    Platform::ShowMenuBarToolTips(bar);

    auto menu = [](QWidget* owner, const char* name, const char* text) {
        auto* m = new QMenu(QString::fromUtf8(text), owner);
        m->setObjectName(QString::fromLatin1(name));
        m->setToolTipsVisible(true);
        if (auto* b = qobject_cast<QMenuBar*>(owner))
            b->addMenu(m);
        else
            static_cast<QMenu*>(owner)->addMenu(m);
        return m;
    };
    auto item = [](QMenu* owner, const char* name, const char* text, bool enabled = true) {
        QAction* a = owner->addAction(QString::fromUtf8(text));
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(enabled);
        return a;
    };
    auto separator = [](QMenu* owner, const char* name) {
        QAction* a = owner->addSeparator();
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };

    fileTsItem = menu(bar, "fileTsItem", "&File");
    newWorkplaceToolStripMenuItem = item(fileTsItem, "newWorkplaceToolStripMenuItem", "New workplace...");
    changeWorkspaceToolStripMenuItem = item(fileTsItem, "changeWorkspaceToolStripMenuItem", "Change workspace...");
    toolStripSeparator3 = separator(fileTsItem, "toolStripSeparator3");
    newProjectToolStripMenuItem = item(fileTsItem, "newProjectToolStripMenuItem", "New project...");
    openProjectToolStripMenuItem = item(fileTsItem, "openProjectToolStripMenuItem", "Open project...");
    toolStripSeparator4 = separator(fileTsItem, "toolStripSeparator4");
    openGraphicFileTsItem = item(fileTsItem, "openGraphicFileTsItem", "Open Graphic &File...");
    globalOptionsTsItem = item(fileTsItem, "globalOptionsTsItem", "&Languages");
    exitTsItem = item(fileTsItem, "exitTsItem", "E&xit");

    editToolStripMenuItem = menu(bar, "editToolStripMenuItem", "Edit");
    editCurrentProjectToolStripMenuItem = item(editToolStripMenuItem, "editCurrentProjectToolStripMenuItem", "Edit current project", false);

    simulationToolStripMenuItem = menu(bar, "simulationToolStripMenuItem", "&Simulation");
    startToolStripMenuItem = item(simulationToolStripMenuItem, "startToolStripMenuItem", "&Run simulation", false);
    StopToolStripMenuItem = item(simulationToolStripMenuItem, "StopToolStripMenuItem", "S&top simulation", false);

    viewToolStripMenuItem1 = menu(bar, "viewToolStripMenuItem1", "View");
    projectCommentToolStripMenuItem = item(viewToolStripMenuItem1, "projectCommentToolStripMenuItem", "Project comments... ");
    availableProjectToolStripMenuItem = item(viewToolStripMenuItem1, "availableProjectToolStripMenuItem", "Available project...");

    graphicsTsItem = menu(bar, "graphicsTsItem", "&Graphs");
    graphicsTsItem->menuAction()->setToolTip(QStringLiteral("Create graph from output file"));
    lineGraphTsItem = menu(graphicsTsItem, "lineGraphTsItem", "&Line graph");
    simpleGraphGraphTsMenuItem = menu(lineGraphTsItem, "simpleGraphGraphTsMenuItem", "&Simple graph");
    simpleGraphSinglePlotGraphTsItem = item(simpleGraphGraphTsMenuItem, "simpleGraphSinglePlotGraphTsItem", "&Single result graph");
    simpleGraphAveragePlotGraphTsItem = item(simpleGraphGraphTsMenuItem, "simpleGraphAveragePlotGraphTsItem", "&Average result graph ");
    stratGraphGraphTsMenuItem = menu(lineGraphTsItem, "stratGraphGraphTsMenuItem", "&Stratified graph");
    stratGraphSinglePlotGraphTsItem = item(stratGraphGraphTsMenuItem, "stratGraphSinglePlotGraphTsItem", "&Single result graph");
    stratGraphAveragePlotGraphTsItem = item(stratGraphGraphTsMenuItem, "stratGraphAveragePlotGraphTsItem", "&Average result Graph ");
    histogramTsItem = menu(graphicsTsItem, "histogramTsItem", "&Histogram");
    distributionHistTsItem = item(histogramTsItem, "distributionHistTsItem", "&Distribution histogram...");
    averageHistTsItem = item(histogramTsItem, "averageHistTsItem", "&Average histogram...");
    toolStripSeparator2 = separator(graphicsTsItem, "toolStripSeparator2");

    visualAddToolStripMenuItem = menu(bar, "visualAddToolStripMenuItem", "Visual add-ons");
    SVSToolStripMenuItem = menu(visualAddToolStripMenuItem, "SVSToolStripMenuItem", "SVS");
    SVSSetupToolStripMenuItem = item(SVSToolStripMenuItem, "SVSSetupToolStripMenuItem", "Setup...");
    SVSStartToolStripMenuItem = item(SVSToolStripMenuItem, "SVSStartToolStripMenuItem", "Start");

    QGIStoolStripMenuItem = menu(bar, "QGIStoolStripMenuItem", "&QGIS");
    QGISsetupToolStripMenuItem = item(QGIStoolStripMenuItem, "QGISsetupToolStripMenuItem", "&Setup...");
    QGISstartToolStripMenuItem = item(QGIStoolStripMenuItem, "QGISstartToolStripMenuItem", "S&tart");

    extansionToolStripMenuItem = menu(bar, "extansionToolStripMenuItem", "Extensions");
    manageToolStripMenuItem = item(extansionToolStripMenuItem, "manageToolStripMenuItem", "Add/Delete extensions");
    runToolStripMenuItem = menu(extansionToolStripMenuItem, "runToolStripMenuItem", "Run...");
    runToolStripMenuItem->menuAction()->setEnabled(false);

    windowToolStripMenuItem = menu(bar, "windowToolStripMenuItem", "&Window");
    windowToolStripMenuItem->menuAction()->setEnabled(false);

    // A menu-bar item without a submenu.
    aboutToolStripMenuItem = bar->addAction(QStringLiteral("&About"));
    aboutToolStripMenuItem->setObjectName(QStringLiteral("aboutToolStripMenuItem"));

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    auto label = [central](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), central);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    workplaceLbl = label("workplaceLbl", "Workplace : ");
    workplacePathLbl = label("workplacePathLbl", "Workplace path");
    projectNameLbl = label("projectNameLbl", "Project loaded : ");
    projectNameLbl2 = label("projectNameLbl2", "Project name ");
    pictureBox1 = label("pictureBox1", "");
    {
        const QPixmap logo(QStringLiteral(":/logo.png"));
        if (!logo.isNull())
            pictureBox1->setPixmap(logo.scaled(247, 73, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        pictureBox1->setAlignment(Qt::AlignCenter);
    }
    // A label whose text changes asks its parent for a new layout.
    central->installEventFilter(this);
    lbLog = new QListWidget(central);
    lbLog->setObjectName(QStringLiteral("lbLog"));
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSizeF(8.25);
    lbLog->setFont(mono);
    lbLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lbLog->setSelectionMode(QAbstractItemView::SingleSelection);
    lbLog->setMinimumSize(382, 212);
    lbLog->setUniformItemSizes(true);
    lbLog->setLayoutMode(QListView::Batched);
    lbLog->setBatchSize(5000);
    lbLog->setItemDelegate(new LogItemDelegate(lbLog));

    connect(newWorkplaceToolStripMenuItem, &QAction::triggered, this, &KelvoMainForm::newWorkplaceToolStripMenuItem_Click);
    connect(changeWorkspaceToolStripMenuItem, &QAction::triggered, this, &KelvoMainForm::changeWorkspaceToolStripMenuItem_Click);
    connect(newProjectToolStripMenuItem, &QAction::triggered, this, &KelvoMainForm::newProjectToolStripMenuItem_Click);
    connect(openProjectToolStripMenuItem, &QAction::triggered, this, &KelvoMainForm::openProjectToolStripMenuItem_Click);
    connect(openGraphicFileTsItem, &QAction::triggered, this, &KelvoMainForm::openGraphicFileTsItem_Click);
    connect(globalOptionsTsItem, &QAction::triggered, this, &KelvoMainForm::globalOptionsTsItem_Click);
    connect(exitTsItem, &QAction::triggered, this, &KelvoMainForm::exitTsItem_Click);
    connect(editCurrentProjectToolStripMenuItem, &QAction::triggered, this, &KelvoMainForm::editCurrentProjectToolStripMenuItem_Click);
    connect(startToolStripMenuItem, &QAction::triggered, this, &KelvoMainForm::startToolStripMenuItem_Click);
    connect(StopToolStripMenuItem, &QAction::triggered, this, &KelvoMainForm::StopToolStripMenuItem_Click);
    connect(projectCommentToolStripMenuItem, &QAction::triggered, this, &KelvoMainForm::viewCommentsToolStripMenuItem_Click);
    connect(availableProjectToolStripMenuItem, &QAction::triggered, this, &KelvoMainForm::availableProjectToolStripMenuItem_Click);
    connect(simpleGraphSinglePlotGraphTsItem, &QAction::triggered, this, &KelvoMainForm::simpleGraphSinglePlotGraphTsItem_Click);
    connect(simpleGraphAveragePlotGraphTsItem, &QAction::triggered, this, &KelvoMainForm::simpleGraphAveragePlotGraphTsItem_Click);
    connect(stratGraphSinglePlotGraphTsItem, &QAction::triggered, this, &KelvoMainForm::stratGraphSinglePlotGraphTsItem_Click);
    connect(stratGraphAveragePlotGraphTsItem, &QAction::triggered, this, &KelvoMainForm::stratGraphAveragePlotGraphTsItem_Click);
    connect(distributionHistTsItem, &QAction::triggered, this, &KelvoMainForm::distributionHistTsItem_Click);
    connect(averageHistTsItem, &QAction::triggered, this, &KelvoMainForm::averageHistTsItem_Click);
    connect(SVSSetupToolStripMenuItem, &QAction::triggered, this, &KelvoMainForm::SVSSetupToolStripMenuItem_Click);
    connect(SVSStartToolStripMenuItem, &QAction::triggered, this, &KelvoMainForm::SVSStartToolStripMenuItem1_Click);
    connect(QGISsetupToolStripMenuItem, &QAction::triggered, this, &KelvoMainForm::QGISsetupToolStripMenuItem_Click);
    connect(QGISstartToolStripMenuItem, &QAction::triggered, this, &KelvoMainForm::QGISstartToolStripMenuItem_Click);
    connect(manageToolStripMenuItem, &QAction::triggered, this, &KelvoMainForm::addDeleteExtensions_Click);
    connect(aboutToolStripMenuItem, &QAction::triggered, this, &KelvoMainForm::aboutToolStripMenuItem_Click);

    // Client area 689 x 468, of which the menu bar takes the top.
    resize(ClientWidth, ClientHeight);
    setMinimumSize(623 - 16, 490 - 39);
    layoutControls();
}

void KelvoMainForm::layoutControls()
{
    if (!centralWidget())
        return;
    // The designer places controls in the whole client area; the central widget starts below the menu.
    const int w = centralWidget()->width() > 0 ? centralWidget()->width() : ClientWidth;
    const int h = centralWidget()->height() > 0 ? centralWidget()->height() : ClientHeight - MenuHeight;
    const int stretch = w - ClientWidth;
    // A caption longer than its designed width (French, or a larger font) pushes its value right.
    workplaceLbl->adjustSize();
    workplaceLbl->move(12, 38 - MenuHeight);
    // The project caption label also holds the project's name; like the designer's fixed-width
    // label it is cut after the caption, and the name shows once, in the value label beside it.
    const QString projectCaption =
        Languages::Text(QStringLiteral("projectNameLbl")).value_or(QStringLiteral("Project loaded : "));
    const int projectCaptionWidth = projectNameLbl->fontMetrics().horizontalAdvance(projectCaption);
    const int captionWidth = std::max({85, workplaceLbl->sizeHint().width(), projectCaptionWidth});
    const int workLeft = std::max(103, 12 + std::max(85, workplaceLbl->sizeHint().width()) + 4);
    const int projectLeft = std::max(103, 12 + captionWidth + 4);
    const int valueLeft = projectLeft - workLeft < 40 ? projectLeft : workLeft;
    workplacePathLbl->setGeometry(valueLeft, 38 - MenuHeight - 6, std::max(60, 416 + stretch - valueLeft), 26);
    projectNameLbl->setGeometry(12, 74 - MenuHeight - 6, std::min(captionWidth, projectCaptionWidth - 1), 25);
    projectNameLbl2->setGeometry(projectLeft, 74 - MenuHeight - 6, std::max(60, 416 + stretch - projectLeft), 25);
    pictureBox1->setGeometry(w - 247, 27 - MenuHeight, 247, 73);
    const int top = 102 - MenuHeight;
    lbLog->setGeometry(0, top, w, std::max(h - top, 212));
}

bool KelvoMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::LayoutRequest)
        layoutControls();
    return QMainWindow::eventFilter(watched, event);
}

void KelvoMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layoutControls();
}

void KelvoMainForm::setWorkplacePath(const QString& path)
{
    workspacePath = path;
    workplacePathLbl->setText(path);
}

void KelvoMainForm::AddComponentsToLanguageManager()
{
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
    layoutControls();
}

void KelvoMainForm::reportFailure(const QString& message) { AppGlobals::ReportError(this, message); }

QString KelvoMainForm::workspaceFile(const QString& name) const
{
    if (workspacePath.isNull())
        throw std::runtime_error("The workspace folder is not set: choose one with File > Change workspace...");
    return Platform::Path::Combine(workspacePath, name);
}

// ---- Settings files ----

void KelvoMainForm::LoadParameters()
{
    try {
        const QString path = Platform::Path::Combine(executableFolder, DefaultsFileName());
        if (Platform::Path::FileExists(path)) {
            QString error;
            const auto lines = Platform::ReadAllLines(path, &error);
            if (!lines)
                throw std::runtime_error(error.toStdString());
            const auto folder = lineAt(*lines, 0);
            setWorkplacePath(folder && Platform::Path::DirectoryExists(*folder) ? *folder : executableFolder);
            Languages::LoadLabelsByLanguage(lineAt(*lines, 1).value_or(QStringLiteral("English")));
        } else {
            // The workspace first: a broken label file must not leave the program without one.
            setWorkplacePath(executableFolder);
            Languages::LoadLabelsByLanguage(QStringLiteral("English"));
        }
    } catch (const std::exception& e) {
        reportFailure(AppGlobals::ErrorText(e));
    }
}

void KelvoMainForm::SaveParameters()
{
    try {
        QString error;
        const QString path = Platform::Path::Combine(executableFolder, DefaultsFileName());
        if (!Platform::WriteAllLines(path, {workspacePath, Languages::getInitLng()}, &error))
            throw std::runtime_error(error.toStdString());
    } catch (const std::exception& e) {
        reportFailure(AppGlobals::ErrorText(e));
    }
}

void KelvoMainForm::SaveLanguageSettings()
{
    try {
        QString error;
        if (!Platform::WriteAllLines(workspaceFile(LanguageFileName()), {Languages::getInitLng()}, &error))
            throw std::runtime_error(error.toStdString());
    } catch (const std::exception& e) {
        reportFailure(AppGlobals::ErrorText(e));
    }
}

void KelvoMainForm::LoadExtensions()
{
    try {
        kelvoExtensions_List.clear();
        const QString path = workspaceFile(ExtensionsFileName());
        if (Platform::Path::FileExists(path)) {
            QString error;
            const auto lines = Platform::ReadAllLines(path, &error);
            if (!lines)
                throw std::runtime_error(error.toStdString());
            kelvoExtensions_List = *lines;
        }
        generateExtensionsButton();
    } catch (const std::exception& e) {
        reportFailure(AppGlobals::ErrorText(e));
    }
}

void KelvoMainForm::SaveExtensions()
{
    try {
        QString error;
        if (!Platform::WriteAllLines(workspaceFile(ExtensionsFileName()), kelvoExtensions_List, &error))
            throw std::runtime_error(error.toStdString());
    } catch (const std::exception& e) {
        reportFailure(AppGlobals::ErrorText(e));
    }
}

void KelvoMainForm::LoadQgisSettings()
{
    try {
        const QString path = workspaceFile(QgisSettingsFileName());
        if (!Platform::Path::FileExists(path))
            return; // the values of the previous workspace stay
        QString error;
        const auto lines = Platform::ReadAllLines(path, &error);
        if (!lines)
            throw std::runtime_error(error.toStdString());
        QGISProgPath = lineAt(*lines, 0);
        QGISProjectPath = lineAt(*lines, 1);
    } catch (const std::exception& e) {
        reportFailure(AppGlobals::ErrorText(e));
    }
}

void KelvoMainForm::SaveQgisSettings()
{
    try {
        if (!QGISProgPath && !QGISProjectPath)
            return;
        QString error;
        if (!Platform::WriteAllLines(workspaceFile(QgisSettingsFileName()),
                                     {QGISProgPath.value_or(QString()), QGISProjectPath.value_or(QString())}, &error))
            throw std::runtime_error(error.toStdString());
    } catch (const std::exception& e) {
        reportFailure(AppGlobals::ErrorText(e));
    }
}

void KelvoMainForm::LoadSvsSettings()
{
    try {
        const QString path = workspaceFile(SvsSettingsFileName());
        if (!Platform::Path::FileExists(path))
            return;
        QString error;
        const auto lines = Platform::ReadAllLines(path, &error);
        if (!lines)
            throw std::runtime_error(error.toStdString());
        SVSDirectory = lineAt(*lines, 0);
        initPathSVS = lineAt(*lines, 1);
        SVSplotsInfoFile = lineAt(*lines, 2);
        SVStreeDBHfile = lineAt(*lines, 3);
    } catch (const std::exception& e) {
        reportFailure(AppGlobals::ErrorText(e));
    }
}

void KelvoMainForm::SaveSvsSettings()
{
    try {
        if (!SVSDirectory && !initPathSVS)
            return;
        QString error;
        if (!Platform::WriteAllLines(workspaceFile(SvsSettingsFileName()),
                                     {SVSDirectory.value_or(QString()), initPathSVS.value_or(QString()),
                                      SVSplotsInfoFile.value_or(QString()), SVStreeDBHfile.value_or(QString())},
                                     &error))
            throw std::runtime_error(error.toStdString());
    } catch (const std::exception& e) {
        reportFailure(AppGlobals::ErrorText(e));
    }
}

// ---- Load and close ----

void KelvoMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!loaded) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - frameGeometry().center() + pos());
        KelvoMainForm_Load();
    }
}

void KelvoMainForm::KelvoMainForm_Load()
{
    if (loaded)
        return;
    loaded = true;
    logListener = std::make_unique<WindowLogTraceListener>();
    logListener->setOnWriteTrace([q = logQueue](const QString& msg) { LogQueue::post(q, msg); });
    logListener->Attach();
    projectNameLbl2->setText(QString(QLatin1String("")));
    Platform::Trace::WriteLine(QStringLiteral("Application started %1").arg(stamp()));
    if (launchParameter)
        OpenProject();
    runToolStripMenuItem->menuAction()->setEnabled(!runToolStripMenuItem->actions().isEmpty());
}

void KelvoMainForm::closeEvent(QCloseEvent* event)
{
    KelvoMainForm_FormClosing();
    QMainWindow::closeEvent(event);
}

void KelvoMainForm::KelvoMainForm_FormClosing()
{
    Platform::Trace::WriteLine(QStringLiteral("Application closing %1").arg(stamp()));
}

// ---- Log ----

void KelvoMainForm::OnWriteTraceHandler(const QString& msg) { LogQueue::post(logQueue, msg); }

void KelvoMainForm::appendLogLines(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    if (auto* delegate = dynamic_cast<LogItemDelegate*>(lbLog->itemDelegate())) {
        // The log font is monospaced: a line's width follows from its length.
        qsizetype longest = 0;
        for (const QString& line : lines)
            longest = std::max(longest, line.size());
        const int charWidth = QFontMetrics(lbLog->font()).horizontalAdvance(QLatin1Char('M'));
        delegate->widest = std::max(delegate->widest, static_cast<int>(std::min<qsizetype>(longest, 100000)) * charWidth + 8);
    }
    lbLog->addItems(lines);
    lbLog->setCurrentRow(lbLog->count() - 1);
}

// ---- Handlers ----

void KelvoMainForm::exitTsItem_Click() { close(); }

void KelvoMainForm::aboutToolStripMenuItem_Click()
{
    try {
        AboutForm about(this);
        Platform::Dialogs::Instance().Exec(about);
    } catch (const std::exception& e) {
        reportFailure(AppGlobals::ErrorText(e));
    }
}

void KelvoMainForm::globalOptionsTsItem_Click()
{
    try {
        GlobalOptionsForm options(this);
        Platform::Dialogs::Instance().Exec(options);
        if (!options.OK)
            return;
        try {
            Languages::LoadLabelsByLanguage(options.selectedLng);
        } catch (const std::exception& e) {
            reportFailure(AppGlobals::ErrorText(e));
        }
        Languages::ApplyLng();
        layoutControls();
        SaveParameters();
        SaveLanguageSettings();
    } catch (const std::exception& e) {
        reportFailure(AppGlobals::ErrorText(e));
    }
}

void KelvoMainForm::newWorkplaceToolStripMenuItem_Click()
{
    try {
        NewWorkspaceForm form(this);
        Platform::Dialogs::Instance().Exec(form);
        if (!form.CreatedDirectory())
            return;
        setWorkplacePath(*form.CreatedDirectory());
        Platform::Trace::WriteLine(QStringLiteral("New workspace created :") + *form.CreatedDirectory());
        SaveParameters();
        LoadExtensions();
        LoadQgisSettings();
        LoadSvsSettings();
    } catch (const std::exception& e) {
        reportFailure(AppGlobals::ErrorText(e));
    }
}

void KelvoMainForm::changeWorkspaceToolStripMenuItem_Click()
{
    const QString description = Languages::getInitLng() == QStringLiteral("Fran\u00E7ais")
        ? QStringLiteral("S\u00E9lectionnez le dossier qui deviendra l'espace de travail courant")
        : QStringLiteral("Select the folder that will become the current workspace");
    const QString chosen = Platform::Dialogs::Instance().BrowseExistingFolder(this, description, workspacePath);
    if (chosen.isEmpty())
        return;
    setWorkplacePath(chosen);
    SaveParameters();
    LoadExtensions();
    LoadQgisSettings();
    LoadSvsSettings();
}

void KelvoMainForm::availableProjectToolStripMenuItem_Click()
{
    try {
        if (!Platform::Path::DirectoryExists(workspacePath))
            throw std::runtime_error(
                QStringLiteral("Could not find a part of the path '%1'.").arg(workspacePath).toStdString());
        QString text = QStringLiteral("Available project in the workspace : \n");
        const QDir dir(workspacePath);
        const QStringList projects =
            dir.entryList({QStringLiteral("*.pro")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
        for (const QString& name : projects)
            text += QStringLiteral("\t-") + name + QStringLiteral("\n");
        Platform::Dialogs::Instance().MessageBox(this, text);
    } catch (const std::exception& e) {
        reportFailure(AppGlobals::ErrorText(e));
    }
}

bool KelvoMainForm::IsValidFileName(const QString& path)
{
    static const QString forbidden = QStringLiteral("\"<>|:*?\\/");
    for (const QChar c : path)
        if (c.unicode() < 32 || forbidden.contains(c))
            return false;
    return true;
}

} // namespace Kelvo
