#include "Project.h"

#include "Paths.h"

#include <stdexcept>

namespace Kelvo {

using namespace ProjectFile;

namespace {

[[noreturn]] void outOfRange()
{
    throw std::out_of_range("Index was out of range. Must be non-negative and less than the size of the collection.");
}

} // namespace

Project::Project(QObject* parent) : QObject(parent) {}

qsizetype Project::firstEntryOf(qsizetype index) const
{
    const qsizetype first = index * EntryCount;
    if (index < 0 || first + EntryCount > m_simulations.size())
        outOfRange();
    return first;
}

Simulation Project::simulation(qsizetype index) const { return SimulationAt(m_simulations, firstEntryOf(index)); }

void Project::setContent(const QStringList& simulations, const CommentListList& comments)
{
    m_simulations = simulations;
    m_comments = comments;
    emit changed();
}

void Project::setSimulations(const QStringList& simulations)
{
    m_simulations = simulations;
    emit changed();
}

void Project::setComments(const CommentListList& comments)
{
    m_comments = comments;
    emit changed();
}

void Project::appendSimulation(const QStringList& entries, const CommentList& comments)
{
    m_simulations << entries;
    m_comments << comments;
    emit changed();
}

void Project::setSimulation(qsizetype index, const QStringList& entries)
{
    const qsizetype first = firstEntryOf(index);
    if (entries.size() != EntryCount)
        outOfRange();
    for (int e = 0; e < EntryCount; ++e)
        m_simulations[first + e] = entries[e];
    emit changed();
}

void Project::setCommentList(qsizetype index, const CommentList& comments)
{
    if (index < 0)
        outOfRange();
    while (m_comments.size() <= index)
        m_comments << CommentList();
    m_comments[index] = comments;
    emit changed();
}

void Project::removeSimulation(qsizetype index)
{
    m_simulations.remove(firstEntryOf(index), EntryCount);
    if (index < m_comments.size())
        m_comments.removeAt(index);
    emit changed();
}

void Project::addMissingCommentLists()
{
    if (!m_comments.isEmpty())
        return;
    for (qsizetype i = 0; i < simulationCount(); ++i)
        m_comments << CommentList();
    if (!m_comments.isEmpty())
        emit changed();
}

QString Project::baseName() const
{
    const qsizetype dot = m_name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? m_name : m_name.left(dot);
}

// A new project's results folder is also the one that opening its saved file uses again
// (stand.north is saved as stand.pro, whose folder is stand_results).
QString Project::resultsFolderName() const { return baseName() + QStringLiteral("_results"); }

QString Project::savePath() const { return Platform::Path::Combine(m_folder, baseName()); }

void Project::read(const QString& filePath)
{
    QStringList simulations;
    CommentListList comments;
    ProjectFile::Read(filePath, simulations, comments);
    replace(Platform::Path::GetDirectoryName(filePath), Platform::Path::GetFileName(filePath), simulations, comments);
}

void Project::write(const QString& path) const
{
    ProjectFile::Write(path + QStringLiteral(".pro"), m_simulations, m_comments);
}

void Project::startNew(const QString& folder, const QString& typedName) { replace(folder, typedName, {}, {}); }

void Project::replace(const QString& folder, const QString& name, const QStringList& simulations,
                      const CommentListList& comments)
{
    m_folder = folder;
    m_name = name;
    m_simulations = simulations;
    m_comments = comments;
    emit replaced();
    emit changed();
}

} // namespace Kelvo
