#include "SimulationRunner.h"

#include "AppGlobals.h"
#include "CsvConverter.h"
#include "DateTimeText.h"
#include "LanguageHelper.h"
#include "Paths.h"
#include "Project.h"
#include "TextLines.h"
#include "Trace.h"
#include "WorkspaceSettings.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <csignal>
#endif

namespace Kelvo {
namespace {

class RunError : public std::runtime_error {
public:
    explicit RunError(const QString& text)
        : std::runtime_error(text.toStdString())
    {
    }
};

QByteArray eightBit(const QString& path) { return QFile::encodeName(path); }

} // namespace

SimulationRunner::SimulationRunner(const Project& project, QObject* parent)
    : QObject(parent)
    , m_project(project)
{
}

SimulationRunner::~SimulationRunner()
{
    // Destroying a running QProcess kills its model; a model still running when the main
    // window goes away carries on by itself, so its process object is let go instead.
    for (ModelProcess* p : findChildren<ModelProcess*>(Qt::FindDirectChildrenOnly)) {
        if (p->state() == QProcess::NotRunning)
            continue;
        p->disconnect();
        p->setParent(nullptr);
        if (p->console)
            p->console->forgetDone();
    }
    for (ModelProcess* p : findChildren<ModelProcess*>(Qt::FindDirectChildrenOnly))
        if (p->console)
            p->console->forgetDone();
}

QString SimulationRunner::text(const char* english, const char* french) const
{
    return Helper::LanguageHelper::FrenchIfFrancais(m_language ? m_language() : QString(), QString::fromUtf8(english),
                                                    QString::fromUtf8(french));
}

void SimulationRunner::setEnabled(QAction* action, bool on)
{
    if (action)
        action->setEnabled(on);
}

void SimulationRunner::enableAfterRun(bool includingEdit)
{
    setEnabled(m_menus.newProject, true);
    setEnabled(m_menus.openProject, true);
    setEnabled(m_menus.run, true);
    if (includingEdit)
        setEnabled(m_menus.editCurrentProject, true);
}

void SimulationRunner::reportFailure(const QString& message) { AppGlobals::ReportError(m_dialogParent, message); }

void SimulationRunner::run()
{
    if (m_running)
        return;
    const QString workspace = m_workspace ? m_workspace() : QString();
    if (workspace.isEmpty()) {
        reportFailure(WorkspaceSettings::NoWorkspaceMessage(m_language ? m_language() : QString()));
        return;
    }
    simX = 0;
    Platform::Trace::WriteLine(QString(""));
    setEnabled(m_menus.newProject, false);
    setEnabled(m_menus.openProject, false);
    setEnabled(m_menus.run, false);
    setEnabled(m_menus.editCurrentProject, false);
    m_running = true;
    startNextSimulation();
}

void SimulationRunner::startNextSimulation()
{
    QPointer<ModelProcess> started;
    try {
        const qsizetype end = m_project.simulations().size();
        if (simX >= end) {
            Platform::Trace::WriteLine(QStringLiteral("-All simulations are completed\n"));
            m_running = false;
            enableAfterRun(true);
            emit runFinished();
            return;
        }
        ProcessList.clear();
        if (simX + ProjectFile::EntryCount > end) {
            simX = int(end);
            throw RunError(QStringLiteral("The project's simulation list ends inside a simulation."));
        }
        const ProjectFile::Simulation simulation = m_project.simulation(simX / ProjectFile::EntryCount);
        modelName = simulation.model;
        simX += ProjectFile::EntryCount;

        const QString workspace = m_workspace ? m_workspace() : QString();
        if (workspace.isEmpty())
            throw RunError(WorkspaceSettings::NoWorkspaceMessage(m_language ? m_language() : QString()));

        const QString program = Platform::Path::Combine(workspace, modelName);
        // A batch model runs in the workspace; any other model in the project's results folder.
        const QString workingFolder = Platform::Path::GetExtension(modelName) == QLatin1String(".bat")
                                          ? workspace
                                          : Platform::Path::Combine(workspace, m_project.resultsFolderName());

        auto* p = new ModelProcess(this);
        p->simulationName = simulation.name;
        p->setProgram(program);
        p->setArguments({});
        p->setWorkingDirectory(workingFolder);
        p->setProcessChannelMode(QProcess::SeparateChannels);
#ifdef Q_OS_WIN
        p->setCreateProcessArgumentsModifier(
            [](QProcess::CreateProcessArguments* args) { args->flags |= CREATE_NO_WINDOW; });
#else
        // A model still writing to its console when the program closes goes on by itself: its
        // writes then fail instead of killing it.
        p->setChildProcessModifier([] { ::signal(SIGPIPE, SIG_IGN); });
#endif
        p->console = std::make_unique<ConsoleReader>([p](const QString& line) { ConsoleHandler(p, line); });
        connect(p, &QProcess::readyReadStandardOutput, this, [p] { p->console->feed(0, p->readAllStandardOutput()); });
        connect(p, &QProcess::readyReadStandardError, this, [p] { p->console->feed(1, p->readAllStandardError()); });
        connect(p, &QProcess::finished, this, [p] {
            p->exitTime = QDateTime::currentDateTime();
            p->console->feed(0, p->readAllStandardOutput());
            p->console->feed(1, p->readAllStandardError());
        });
        // Queued, so that an exit noticed while input is being written (or inside a message
        // box) never re-enters the sequencer.
        QPointer<ModelProcess> guarded(p);
        // The input goes to the model as it reads it, without holding up the window; a model
        // that stops reading makes the write fail here, later.
        connect(
            p, &QProcess::errorOccurred, this,
            [this, guarded](QProcess::ProcessError error) {
                if (guarded && error == QProcess::WriteError)
                    inputWriteFailed(guarded);
            },
            Qt::QueuedConnection);
        connect(
            p, &QProcess::finished, this,
            [this, guarded] {
                if (guarded)
                    simulationProcess_Exited(guarded);
            },
            Qt::QueuedConnection);

        if (simulationProcess && simulationProcess->state() == QProcess::NotRunning)
            simulationProcess->deleteLater();
        simulationProcess = p;

        p->start(QIODevice::ReadWrite);
        if (!p->waitForStarted())
            throw RunError(startFailure(simulation.name, program, p->errorString()));
        started = p;
        ProcessList.append(p);
        setEnabled(m_menus.stop, true);

        const QDateTime startTime = QDateTime::currentDateTime();
        Platform::Trace::WriteLine(Platform::Path::GetFileName(program) + QStringLiteral(" ---->Start on ") +
                                   Platform::GeneralDateTime(startTime));
        Platform::Trace::WriteLine(QStringLiteral("-Waiting for initialization or outputs files ..."));
        // The model's console lines follow the two lines above.
        p->console->start();

        for (const QString& line : Platform::SplitLines(simulation.initializationFiles)) {
            const QString path = Platform::Path::Combine(workspace, line);
            if (Platform::Path::GetExtension(path) == QLatin1String(".txt"))
                writeInputLine(p, eightBit(path));
            else
                writeInputLine(p, QByteArray::fromStdString(toText(eightBit(path).toStdString())));
        }
        for (const QString& line : Platform::SplitLines(simulation.outputNames))
            writeInputLine(p, eightBit(line + QStringLiteral(".txt")));
        const QStringList interLines = Platform::SplitLines(simulation.interventionFiles);
        if (interLines.isEmpty())
            writeInputLine(p, "######");
        for (const QString& line : interLines)
            writeInputLine(p, eightBit(Platform::Path::Combine(workspace, line)));
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        if (started) {
            // The model's exit goes on with the run; Stop still has it to kill.
            if (started->state() != QProcess::NotRunning) {
                started->killedByRun = true;
                started->kill();
            }
        } else {
            m_running = false;
            enableAfterRun(false);
            emit runFinished();
        }
        reportFailure(message);
    }
}

QString SimulationRunner::startFailure(const QString& simulation, const QString& program, const QString& reason) const
{
    // The system's words without the name of the call that failed ("execvp: ...").
    QString why = reason;
    why.remove(QRegularExpression(QStringLiteral("^exec\\w*: ")));
    const QFileInfo file(program);
    if (!file.isFile())
        return text("Simulation \"%1\": the model program \"%2\" could not be started (%3). Check the model's name "
                    "in the project: it must name a program in the workspace, or give its full path.",
                    "Simulation \"%1\" : le programme du modèle \"%2\" n'a pas pu être lancé (%3). Vérifiez le nom "
                    "du modèle dans le projet : il doit nommer un programme de l'espace de travail, ou donner son "
                    "chemin complet.")
            .arg(simulation, program, why);
    return text("Simulation \"%1\": the model program \"%2\" could not be started (%3). Check that it is a program "
                "and that it may be run (its run permission).",
                "Simulation \"%1\" : le programme du modèle \"%2\" n'a pas pu être lancé (%3). Vérifiez que c'est "
                "bien un programme et qu'il peut être exécuté (droit d'exécution).")
        .arg(simulation, program, why);
}

void SimulationRunner::writeInputLine(ModelProcess* process, const QByteArray& line)
{
    const QByteArray data = line + "\r\n";
    // Queued in the process object and written as the model reads: a model that reads slowly,
    // or not at all, never holds up the window (nor Stop).
    if (process->inputFailed || process->state() != QProcess::Running || process->write(data) != data.size())
        throw RunError(QStringLiteral("Could not write to the standard input of %1: %2")
                           .arg(Platform::Path::GetFileName(process->program()), process->errorString()));
}

void SimulationRunner::inputWriteFailed(ModelProcess* process)
{
    // A model killed on purpose refuses the rest of its input: no news.
    if (process->inputFailed || process->killedByRun)
        return;
    process->inputFailed = true;
    // As a failure while the lines were written: the model is killed, and its exit goes on
    // with the run.
    if (process->state() != QProcess::NotRunning) {
        process->killedByRun = true;
        process->kill();
    }
    reportFailure(QStringLiteral("Could not write to the standard input of %1: %2")
                      .arg(Platform::Path::GetFileName(process->program()), process->errorString()));
}

void SimulationRunner::simulationProcess_Exited(ModelProcess* sender)
{
    if (!m_running)
        return;
    setEnabled(m_menus.stop, false);
    if (!sender->console) {
        consoleDrained(sender);
        return;
    }
    // Every console line of the model goes before its finish line. The reader may still be
    // handing lines over: the rest of the exit waits for it without holding up the window.
    QPointer<ModelProcess> guarded(sender);
    sender->console->finish([this, guarded] {
        QMetaObject::invokeMethod(
            this,
            [this, guarded] {
                if (guarded)
                    consoleDrained(guarded);
            },
            Qt::QueuedConnection);
    });
}

void SimulationRunner::consoleDrained(ModelProcess* sender)
{
    if (!m_running)
        return;
    AppGlobals::Guard(m_dialogParent, [&] {
        const QDateTime exitTime = sender->exitTime.isValid() ? sender->exitTime : QDateTime::currentDateTime();
        const QString program = Platform::Path::GetFileName(sender->program());
        Platform::Trace::WriteLine(program + QStringLiteral(" ---->finished on ") + Platform::GeneralDateTime(exitTime));
        if (!sender->killedByRun) {
            if (sender->exitStatus() == QProcess::CrashExit)
                Platform::Trace::WriteLine(text("-Simulation \"%1\": the model %2 crashed",
                                                "-Simulation \"%1\" : le modèle %2 s'est arrêté brutalement")
                                               .arg(sender->simulationName, program));
            else if (sender->exitCode() != 0)
                Platform::Trace::WriteLine(text("-Simulation \"%1\": the model %2 ended with exit code %3",
                                                "-Simulation \"%1\" : le modèle %2 s'est terminé avec le code %3")
                                               .arg(sender->simulationName, program)
                                               .arg(sender->exitCode()));
        }
        Platform::Trace::WriteLine(QString(""));
        startNextSimulation();
    });
}

void SimulationRunner::stop()
{
    // The run position moves first, so the exit the kill causes ends the run.
    simX = std::max<int>(StoppedPosition, int(m_project.simulations().size()));
    for (const QPointer<ModelProcess>& p : ProcessList)
        if (p && p->state() != QProcess::NotRunning) {
            p->killedByRun = true;
            p->kill();
        }
}

void SimulationRunner::ConsoleHandler(ModelProcess* /*sendingProcess*/, const QString& outLine)
{
    Platform::Trace::WriteLine(outLine);
}

} // namespace Kelvo
