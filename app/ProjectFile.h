#pragma once
#include "Comment.h"

#include <QString>
#include <QStringList>

namespace Kelvo::ProjectFile {

// The four section markers, 20 characters each.
inline const QString SimulationMarker = QStringLiteral("#####Simulation#####");
inline const QString InterMarker = QStringLiteral("#######Inter########");
inline const QString OutPutMarker = QStringLiteral("#######OutPut#######");
inline const QString CommentsMarker = QStringLiteral("######Comments######");

// Offsets of the five entries of a simulation in the simulation list.
enum Entry { NameEntry = 0, ModelEntry = 1, InitEntry = 2, InterEntry = 3, OutputEntry = 4, EntryCount = 5 };

// One simulation's five entries, by name.
struct Simulation {
    QString name;
    QString model;
    QString initializationFiles; // one line each, each followed by "\n"
    QString interventionFiles;
    QString outputNames;
};

// The simulation whose entries start at `first` (first + EntryCount <= simulations.size()).
inline Simulation SimulationAt(const QStringList& simulations, qsizetype first)
{
    return {simulations[first + NameEntry], simulations[first + ModelEntry], simulations[first + InitEntry],
            simulations[first + InterEntry], simulations[first + OutputEntry]};
}

// Writes the project file `filePath` (extension included). The old file is replaced only once
// the new one is complete; throws Platform::IOError when writing failed (the old file is left).
void Write(const QString& filePath, const QStringList& simulations, const CommentListList& comments);

// Reads the project file `filePath`: replaces `simulations` and `comments` (five entries and one
// comment list per simulation). Throws Platform::IOError when the file cannot be read, or when
// it has text but none of the four markers (it is no project; an empty file is a project
// without simulations), and then leaves both untouched.
void Read(const QString& filePath, QStringList& simulations, CommentListList& comments);

// Finds a comment's line again in its simulation (entries from `first`): sets ComponentType and
// ComponentPos from Component_Text.
void FindComponent(Comment& comment, const QStringList& simulations, qsizetype first);

} // namespace Kelvo::ProjectFile
