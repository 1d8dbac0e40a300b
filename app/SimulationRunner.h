#pragma once
#include "ConsoleReader.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include <QWidget>

class QAction;

namespace Kelvo {

class Project;

// The model process of one simulation, with what the sequencer keeps about it.
class ModelProcess : public QProcess {
    Q_OBJECT
public:
    using QProcess::QProcess;
    QDateTime exitTime;
    std::unique_ptr<ConsoleReader> console;
    QString simulationName;
    bool killedByRun = false; // Stop or a failed input: its end is no news
    bool inputFailed = false;
};

// Runs the simulations of the open project one after another: starts each model program,
// writes its input lines to its standard input, logs its console lines, and starts the next
// simulation when the model exits. Owned and driven by the main window, on the UI thread.
class SimulationRunner : public QObject {
    Q_OBJECT
public:
    // The menu items a run enables and disables (any may be null).
    struct Menus {
        QAction* newProject = nullptr;
        QAction* openProject = nullptr;
        QAction* editCurrentProject = nullptr;
        QAction* run = nullptr;
        QAction* stop = nullptr;
    };

    // `project`: the open project, whose simulations and results folder are read as each
    // simulation starts.
    explicit SimulationRunner(const Project& project, QObject* parent = nullptr);
    ~SimulationRunner() override;

    void setMenus(const Menus& menus) { m_menus = menus; }
    // Read anew as each simulation starts.
    void setWorkspace(std::function<QString()> workspace) { m_workspace = std::move(workspace); }
    // The current interface language name, for the messages built here.
    void setLanguage(std::function<QString()> language) { m_language = std::move(language); }
    void setDialogParent(QWidget* parent) { m_dialogParent = parent; }

    // Simulation > Run simulation.
    void run();
    // Simulation > Stop simulation.
    void stop();
    // Starts the simulation at the run position, or finishes the run past the end.
    void startNextSimulation();

    bool isRunning() const { return m_running; }
    int runPosition() const { return simX; }
    QProcess* currentProcess() const { return simulationProcess; }

    // Run position after Stop: past the end of any project.
    static constexpr int StoppedPosition = 65535;

signals:
    // The run has ended (all simulations done, stopped, or a model could not be started).
    void runFinished();

private:
    void simulationProcess_Exited(ModelProcess* sender);
    // The rest of the exit, once every console line of the model is in the log.
    void consoleDrained(ModelProcess* sender);
    void inputWriteFailed(ModelProcess* process);
    QString startFailure(const QString& simulation, const QString& program, const QString& reason) const;
    // One console line of a model (either stream); runs on the model's console-reader thread.
    static void ConsoleHandler(ModelProcess* sendingProcess, const QString& outLine);
    void writeInputLine(ModelProcess* process, const QByteArray& line);
    void reportFailure(const QString& text);
    void enableAfterRun(bool includingEdit);
    void setEnabled(QAction* action, bool on);
    QString text(const char* english, const char* french) const;

    const Project& m_project;
    Menus m_menus;
    std::function<QString()> m_workspace;
    std::function<QString()> m_language;
    QPointer<QWidget> m_dialogParent;

    int simX = 0;
    QString modelName;
    QPointer<ModelProcess> simulationProcess;
    QList<QPointer<ModelProcess>> ProcessList;
    bool m_running = false;
};

} // namespace Kelvo
