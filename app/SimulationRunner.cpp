#include "SimulationRunner.h"

#include "AppGlobals.h"
#include "CsvConverter.h"
#include "DateTimeText.h"
#include "LanguageHelper.h"
#include "Paths.h"
#include "TextLines.h"
#include "Trace.h"

#include <QAction>
#include <QFile>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

#ifdef Q_OS_WIN
#include <windows.h>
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

SimulationRunner::SimulationRunner(const QStringList& simulations, QObject* parent)
    : QObject(parent)
    , m_simulations(simulations)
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
    }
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
        reportFailure(text("No workspace is set: create or choose a workspace first.",
                           "Aucun espace de travail n'est défini : créez ou choisissez d'abord un espace de travail."));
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
        if (simX >= m_simulations.size()) {
            Platform::Trace::WriteLine(QStringLiteral("-All simulations are completed\n"));
            m_running = false;
            enableAfterRun(true);
            emit runFinished();
            return;
        }
        ProcessList.clear();
        if (simX + 5 > m_simulations.size()) {
            simX = int(m_simulations.size());
            throw RunError(QStringLiteral("The project's simulation list ends inside a simulation."));
        }
        modelName = m_simulations[simX + 1];
        const QString initFiles = m_simulations[simX + 2];
        const QString interFiles = m_simulations[simX + 3];
        const QString outputNames = m_simulations[simX + 4];
        simX += 5;

        const QString workspace = m_workspace ? m_workspace() : QString();
        if (workspace.isEmpty())
            throw RunError(text("No workspace is set: create or choose a workspace first.",
                                "Aucun espace de travail n'est défini : créez ou choisissez d'abord un espace de travail."));

        const QString program = Platform::Path::Combine(workspace, modelName);
        // A batch model runs in the workspace; any other model in the project's results folder.
        const QString workingFolder = Platform::Path::GetExtension(modelName) == QLatin1String(".bat")
                                          ? workspace
                                          : Platform::Path::Combine(workspace, m_projFileName ? m_projFileName() : QString());

        auto* p = new ModelProcess(this);
        p->setProgram(program);
        p->setArguments({});
        p->setWorkingDirectory(workingFolder);
        p->setProcessChannelMode(QProcess::SeparateChannels);
#ifdef Q_OS_WIN
        p->setCreateProcessArgumentsModifier(
            [](QProcess::CreateProcessArguments* args) { args->flags |= CREATE_NO_WINDOW; });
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
            throw RunError(program + QStringLiteral(": ") + p->errorString());
        started = p;
        ProcessList.append(p);
        setEnabled(m_menus.stop, true);

        const QDateTime startTime = QDateTime::currentDateTime();
        Platform::Trace::WriteLine(Platform::Path::GetFileName(program) + QStringLiteral(" ---->Start on ") +
                                   Platform::GeneralDateTime(startTime));
        Platform::Trace::WriteLine(QStringLiteral("-Waiting for initialization or outputs files ..."));
        // The model's console lines follow the two lines above.
        p->console->start();

        for (const QString& line : Platform::SplitLines(initFiles)) {
            const QString path = Platform::Path::Combine(workspace, line);
            if (Platform::Path::GetExtension(path) == QLatin1String(".txt"))
                writeInputLine(p, eightBit(path));
            else
                writeInputLine(p, QByteArray::fromStdString(toText(eightBit(path).toStdString())));
        }
        for (const QString& line : Platform::SplitLines(outputNames))
            writeInputLine(p, eightBit(line + QStringLiteral(".txt")));
        const QStringList interLines = Platform::SplitLines(interFiles);
        if (interLines.isEmpty())
            writeInputLine(p, "######");
        for (const QString& line : interLines)
            writeInputLine(p, eightBit(Platform::Path::Combine(workspace, line)));
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        if (started) {
            // The model's exit goes on with the run; Stop still has it to kill.
            if (started->state() != QProcess::NotRunning)
                started->kill();
        } else {
            m_running = false;
            enableAfterRun(false);
            emit runFinished();
        }
        reportFailure(message);
    }
}

void SimulationRunner::writeInputLine(ModelProcess* process, const QByteArray& line)
{
    const QByteArray data = line + "\r\n";
    const auto fail = [&] {
        throw RunError(QStringLiteral("Could not write to the standard input of %1: %2")
                           .arg(Platform::Path::GetFileName(process->program()), process->errorString()));
    };
    if (process->state() != QProcess::Running || process->write(data) != data.size())
        fail();
    // Each line reaches the model at once.
    if (process->bytesToWrite() > 0 && !process->waitForBytesWritten(WriteTimeoutMs))
        fail();
}

void SimulationRunner::simulationProcess_Exited(ModelProcess* sender)
{
    if (!m_running)
        return;
    AppGlobals::Guard(m_dialogParent, [&] {
        setEnabled(m_menus.stop, false);
        // Every console line of the model goes before its finish line.
        if (sender->console)
            sender->console->finish();
        const QDateTime exitTime = sender->exitTime.isValid() ? sender->exitTime : QDateTime::currentDateTime();
        Platform::Trace::WriteLine(Platform::Path::GetFileName(sender->program()) + QStringLiteral(" ---->finished on ") +
                                   Platform::GeneralDateTime(exitTime));
        Platform::Trace::WriteLine(QString(""));
        startNextSimulation();
    });
}

void SimulationRunner::stop()
{
    // The run position moves first, so the exit the kill causes ends the run.
    simX = std::max<int>(StoppedPosition, int(m_simulations.size()));
    for (const QPointer<ModelProcess>& p : ProcessList)
        if (p && p->state() != QProcess::NotRunning)
            p->kill();
}

void SimulationRunner::ConsoleHandler(ModelProcess* /*sendingProcess*/, const QString& outLine)
{
    Platform::Trace::WriteLine(outLine);
}

} // namespace Kelvo
