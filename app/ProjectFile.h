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

// Writes the project file `filePath` (extension included). The old file is replaced only once
// the new one is complete; false with `error` set when writing failed (the old file is left).
bool Write(const QString& filePath, const QStringList& simulations, const CommentListList& comments,
           QString* error = nullptr);

// Reads the project file `filePath`. On success replaces `simulations` and `comments` (five
// entries and one comment list per simulation) and returns true; on failure returns false with
// `error` set and leaves both untouched. A file with text in it but none of the four markers is
// not a project and fails too; an empty file is a project without simulations.
bool Read(const QString& filePath, QStringList& simulations, CommentListList& comments,
          QString* error = nullptr);

// Finds a comment's line again in its simulation (entries from `first`): sets ComponentType and
// ComponentPos from Component_Text.
void FindComponent(Comment& comment, const QStringList& simulations, qsizetype first);

} // namespace Kelvo::ProjectFile
