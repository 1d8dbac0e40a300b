#pragma once
#include "GraphDetails.h"
#include "LoadOutcome.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QMenu;
class QWidget;

namespace Kelvo {

class GraphForm;
class WorkspaceSettings;

// The main window's graph windows: the Graphs menu, File > Open Graphic File... and the Window
// menu. Each graph kind brings a factory; the opening procedure is the same for every kind.
// The area listens to the windows' signals; a window never calls it.
class GraphWindowsArea : public QObject {
    Q_OBJECT

public:
    using Kind = GraphDetails::GraphTypeType;
    using Shape = GraphDetails::GraphTypeParameter;
    using Computation = GraphDetails::GraphTypeComputation;
    // Makes a window for the Graphs menu (not loaded yet), owned by `parent`.
    using WindowFactory =
        std::function<GraphForm*(Shape shape, const QStringList& files, Computation computation, QWidget* parent)>;

    // `settings`: the workspace the dialogs start in; `dialogParent`: the owner of the dialogs and
    // of the windows; `windowMenu`: the Window menu; `saveParameters`: writes the defaults file.
    GraphWindowsArea(const WorkspaceSettings& settings, QWidget* dialogParent, QMenu* windowMenu,
                     std::function<void()> saveParameters);
    ~GraphWindowsArea() override;

    // The Graphs menu opens windows of the kinds that have a factory.
    void RegisterKind(Kind kind, WindowFactory factory);

    void openGraphicFile();
    void simpleGraphSinglePlot();
    void simpleGraphAveragePlot();
    void stratGraphSinglePlot();
    void stratGraphAveragePlot();
    void distributionHist();
    void averageHist();

    // Asks for the file or files and opens the window; Back, a refused header or data with
    // nothing to show ask again.
    void OpenGraphForm(Kind kind, Shape shape, Computation computation, const QString& folder);
    // Creates and loads the window on `files` and acts on its outcome, which it returns.
    LoadOutcome newGraphForm(Kind kind, Shape shape, const QStringList& files, Computation computation);
    // Rebuilds the Window menu from the window list.
    void RefreshMenus();
    // A listed window was closed by the user.
    void graphForm_Close(GraphForm* window);

    // The Window menu's commands.
    void activateWindow(int position);
    void minimizeAll();
    void normalizeAll();
    void maximizeAll();
    void closeAll();

    // The input files chosen for the graph being opened (emptied at the start of each opening).
    const QStringList& ListPath() const { return listPath; }
    // The listed windows, in the order they were shown.
    QList<GraphForm*> GraphFormList() const;

private:
    QString workspace() const;

    const WorkspaceSettings& m_settings;
    QWidget* m_dialogParent;
    QMenu* m_windowMenu;
    std::function<void()> m_saveParameters;
    QHash<int, WindowFactory> m_factories;
    QStringList listPath;
    QList<QPointer<GraphForm>> graphFormList;
};

} // namespace Kelvo
