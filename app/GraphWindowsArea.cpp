/*
 * Turns a menu command into a graph window: a plot command fixes the kind, shape and computation,
 * OpenGraphForm asks for the input files, and newGraphForm builds and loads the window, then shows
 * or deletes it. A shown window goes into graphFormList, the list behind the Window menu, and its
 * closed signal leads to graphForm_Close, which takes it out and rebuilds the menu. The list holds
 * guarded pointers, so code that walks the windows goes through GraphFormList, which skips
 * destroyed ones. Graph files opened through openGraphicFile take a shorter path and are shown
 * without being listed.
 */
#include "GraphWindowsArea.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "GraphDataFile.h"
#include "GraphForm.h"
#include "HistogramGraphForm.h"
#include "LanguageHelper.h"
#include "LineGraphForm.h"
#include "MultipleFilesSelectionForm.h"
#include "Paths.h"
#include "Trace.h"
#include "WorkspaceSettings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QWindow>

namespace Kelvo {

GraphWindowsArea::GraphWindowsArea(const WorkspaceSettings& settings, QWidget* dialogParent, QMenu* windowMenu,
                                   std::function<void()> saveParameters)
    : QObject(dialogParent)
    , m_settings(settings)
    , m_dialogParent(dialogParent)
    , m_windowMenu(windowMenu)
    , m_saveParameters(std::move(saveParameters))
{
    RegisterKind(Kind::Line, [](Shape shape, const QStringList& files, Computation computation, QWidget* parent) {
        return new LineGraphForm(shape, files, computation, parent);
    });
    RegisterKind(Kind::Histogram, [](Shape shape, const QStringList& files, Computation computation, QWidget* parent) {
        // A plain histogram takes one file, any other computation the whole list. value(0) yields
        // an empty string for an empty list instead of reading past its end.
        if (computation == Computation::Default)
            return new HistogramGraphForm(shape, files.value(0), 0, computation, {}, parent);
        return new HistogramGraphForm(shape, files, 0, computation, {}, parent);
    });
}

GraphWindowsArea::~GraphWindowsArea() = default;

QString GraphWindowsArea::workspace() const { return m_settings.workspacePath; }

// Registering a kind a second time replaces its factory, because QHash::insert overwrites.
void GraphWindowsArea::RegisterKind(Kind kind, WindowFactory factory) { m_factories.insert(int(kind), std::move(factory)); }

void GraphWindowsArea::simpleGraphSinglePlot()
{
    OpenGraphForm(Kind::Line, Shape::simpleGraph, Computation::Default, workspace());
}
void GraphWindowsArea::simpleGraphAveragePlot()
{
    OpenGraphForm(Kind::Line, Shape::simpleGraph, Computation::Average, workspace());
}
void GraphWindowsArea::stratGraphSinglePlot()
{
    OpenGraphForm(Kind::Line, Shape::stratifiedGraph, Computation::Default, workspace());
}
void GraphWindowsArea::stratGraphAveragePlot()
{
    OpenGraphForm(Kind::Line, Shape::stratifiedGraph, Computation::Average, workspace());
}
void GraphWindowsArea::distributionHist()
{
    OpenGraphForm(Kind::Histogram, Shape::density, Computation::Default, workspace());
}
void GraphWindowsArea::averageHist()
{
    OpenGraphForm(Kind::Histogram, Shape::density, Computation::Average, workspace());
}

QList<GraphForm*> GraphWindowsArea::GraphFormList() const
{
    // Builds a separate list of plain pointers, so a caller can close windows while walking it
    // even though closing edits graphFormList. The order is kept, because the Window menu entries
    // refer to windows by their position in this list.
    QList<GraphForm*> out;
    for (const QPointer<GraphForm>& w : graphFormList)
        if (w)
            out << w.data();
    return out;
}

void GraphWindowsArea::OpenGraphForm(Kind kind, Shape shape, Computation computation, const QString& folder)
{
    // Back in a window asks for the files again: a loop, so that no opening runs inside another.
    QString startFolder = folder;
    for (;;) {
        listPath.clear();
        // Tested before any dialog appears, so a kind without a factory ends the command without
        // asking for files.
        if (!m_factories.contains(int(kind)))
            return;
        if (computation == Computation::Default) {
            Platform::Dialogs::FileRequest request;
            request.title = Helper::LanguageHelper::FrenchIfFrancais(QStringLiteral("Select input file"),
                                                                     QStringLiteral("S\u00e9lectionner le fichier d'entr\u00e9e"));
            request.initialDirectory = startFolder;
            request.filter = QStringLiteral("Input Files (*.txt)|*.txt");
            request.defaultExtension = QStringLiteral("txt");
            // The working directory is put back after the dialog, so that a folder change made by
            // the file chooser does not shift relative paths used elsewhere.
            const QString current = QDir::currentPath();
            const Platform::Dialogs::FileAnswer answer = Platform::Dialogs::Instance().OpenFile(m_dialogParent, request, false);
            QDir::setCurrent(current);
            if (answer.files.isEmpty() || answer.files.first().isEmpty())
                return;
            listPath << answer.files.first();
            // Runs once a single file is chosen and before it is loaded, so it happens even if the
            // load then fails. The callback may be empty, and calling an empty std::function would
            // throw.
            if (m_saveParameters)
                m_saveParameters();
        } else {
            MultipleFilesSelectionForm dialog(startFolder, m_dialogParent);
            Platform::Dialogs::Instance().Exec(dialog);
            if (!dialog.hasValues() || dialog.selectedFiles().isEmpty())
                return;
            listPath = dialog.selectedFiles();
        }
        const LoadOutcome outcome = newGraphForm(kind, shape, listPath, computation);
        // a refused header or data without anything to show: other files may do
        if (outcome != LoadOutcome::Back && outcome != LoadOutcome::HeaderRefused && outcome != LoadOutcome::NoData)
            return;
        // The folder passed in counts for the first round; a repeat starts in the workspace.
        startFolder = workspace();
    }
}

LoadOutcome GraphWindowsArea::newGraphForm(Kind kind, Shape shape, const QStringList& files, Computation computation)
{
    // value() gives an empty function for an unregistered kind, so a direct call with such a kind
    // returns NotLoaded instead of throwing.
    const auto factory = m_factories.value(int(kind));
    if (!factory)
        return LoadOutcome::NotLoaded;
    GraphForm* window = factory(shape, files, computation, m_dialogParent);
    if (computation == Computation::Default)
        window->HideErrorBarManager();
    // Stays NotLoaded if Load returns without emitting loadFinished; the window is then deleted
    // below, as after a failure.
    LoadOutcome outcome = LoadOutcome::NotLoaded;
    const QMetaObject::Connection reported =
        connect(window, &GraphForm::loadFinished, this, [&outcome](LoadOutcome o) { outcome = o; });
    // The window reports its own failures; anything else it throws ends the opening here.
    if (!AppGlobals::Guard(m_dialogParent, [window] { window->Load(); }))
        outcome = LoadOutcome::Failed;
    // The lambda writes to the local outcome by reference, so the connection must end before this
    // function returns. A shown window that emitted loadFinished later would otherwise write to a
    // variable that no longer exists.
    disconnect(reported);

    // Both conditions are needed: a window that reports Read but has no GraphDetails is deleted
    // too. Read is still returned then, and OpenGraphForm stops asking.
    if (outcome == LoadOutcome::Read && window->GraphDetails()) {
        connect(window, &GraphForm::closed, this, [this, window] { graphForm_Close(window); });
        graphFormList << QPointer<GraphForm>(window);
        // Shown without an owner: the main window may come in front of it. It stays the main
        // window's child, so that it goes when the main window goes; and, being without an
        // owner, it is told not to keep the program running once the main window has closed.
        window->setAttribute(Qt::WA_QuitOnClose, false);
        // winId() forces the native window into existence; before that, windowHandle() can be null
        // and there would be no transient parent to clear.
        window->winId();
        if (QWindow* handle = window->windowHandle())
            handle->setTransientParent(nullptr);
        window->show();
        RefreshMenus();
        return outcome;
    }
    // Not shown: the window goes, and its merged file with it.
    delete window;
    return outcome;
}

void GraphWindowsArea::RefreshMenus()
{
    QMenu* menu = m_windowMenu;
    // The entry being triggered (Close all) may be among them: it goes once its signal is over.
    for (QAction* entry : menu->actions()) {
        // Removing entries here does not disturb the loop, because actions() returned its own
        // list.
        menu->removeAction(entry);
        entry->deleteLater();
    }
    const QList<GraphForm*> windows = GraphFormList();
    for (int k = 0; k < windows.size(); ++k) {
        QAction* entry = menu->addAction(windows[k]->windowTitle());
        // The entry remembers a position, not a pointer. With two windows the entries carry 0 and
        // 1; when the first closes, the rebuild gives the remaining one 0. A change to
        // graphFormList must therefore be followed by RefreshMenus.
        connect(entry, &QAction::triggered, this, [this, k] { activateWindow(k); });
    }
    menu->menuAction()->setEnabled(!windows.isEmpty());
    if (windows.isEmpty())
        return;
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Minimize all")), &QAction::triggered, this, &GraphWindowsArea::minimizeAll);
    connect(menu->addAction(QStringLiteral("Normalize all")), &QAction::triggered, this, &GraphWindowsArea::normalizeAll);
    connect(menu->addAction(QStringLiteral("Maximize all")), &QAction::triggered, this, &GraphWindowsArea::maximizeAll);
    connect(menu->addAction(QStringLiteral("Close all")), &QAction::triggered, this, &GraphWindowsArea::closeAll);
}

void GraphWindowsArea::activateWindow(int position)
{
    const QList<GraphForm*> windows = GraphFormList();
    // A position that no longer fits the list is ignored.
    if (position < 0 || position >= windows.size())
        return;
    GraphForm* w = windows[position];
    // Raising does not restore a minimized window, so that comes first; a maximized window keeps
    // its state.
    if (w->isMinimized())
        w->showNormal();
    w->raise();
    w->activateWindow();
}

void GraphWindowsArea::minimizeAll()
{
    for (GraphForm* w : GraphFormList())
        w->showMinimized();
}

void GraphWindowsArea::normalizeAll()
{
    for (GraphForm* w : GraphFormList())
        w->showNormal();
}

void GraphWindowsArea::maximizeAll()
{
    for (GraphForm* w : GraphFormList())
        w->showMaximized();
}

void GraphWindowsArea::closeAll()
{
    // A close can run graphForm_Close at once, which shortens graphFormList and rebuilds the menu;
    // the loop walks the copy and is not affected.
    for (GraphForm* w : GraphFormList())
        w->close();
}

void GraphWindowsArea::graphForm_Close(GraphForm* window)
{
    graphFormList.removeAll(QPointer<GraphForm>(window));
    // A cleared QPointer equals a null one, so this also sweeps out entries whose window was
    // destroyed without passing through here.
    graphFormList.removeAll(QPointer<GraphForm>());
    RefreshMenus();
    // Exactly the file this window wrote: another window's merged file is never touched.
    const QString merged = window->MergedFilePath();
    // An empty path means that there is no merged file to remove.
    if (!merged.isEmpty())
        QFile::remove(merged);
    Platform::Trace::WriteLine(window->windowTitle() + QStringLiteral(" closed."));
}

void GraphWindowsArea::openGraphicFile()
{
    GraphFileDialog dialog = GraphDataFile::CreateOpenFileDialog(Kind::Unknown, workspace());
    if (!dialog.ShowDialog(m_dialogParent))
        return;
    const QString path = dialog.FileName;
    // The kind is judged from the file name alone, before a window is created or the file is
    // opened.
    if (GraphForm::GetGraphTypeFromFileName(path) != Kind::Line) {
        // Only line graphs are kept in graph files; a histogram window opens none.
        const QString name = Platform::Path::GetFileName(path);
        const QString message = Helper::LanguageHelper::FrenchIfFrancais(
            QStringLiteral("The file %1 is not a line graph file (*%2): only line graphs can be opened.")
                .arg(name, GraphDataFile::lineGraphExt),
            QStringLiteral("Le fichier %1 n'est pas un fichier de graphe lin\u00e9aire (*%2) : seuls les graphes "
                           "lin\u00e9aires peuvent \u00eatre ouverts.")
                .arg(name, GraphDataFile::lineGraphExt));
        AppGlobals::ReportError(m_dialogParent, message);
        return;
    }
    AppGlobals::Guard(m_dialogParent, [&] {
        // The main window is the parent and deletes the window at the latest when it goes itself.
        // If the constructor throws, Guard ends the opening and nothing is shown.
        auto* window = new LineGraphForm(path, m_dialogParent);
        window->setAttribute(Qt::WA_QuitOnClose, false); // the program ends with the main window
        window->show();
    });
}

} // namespace Kelvo
