#pragma once
#include "SVSSetup.h"

#include <QString>

namespace Kelvo {

class Trees;

// Writes the chosen years of the SVS selection as tree-list files under `folder`/SVS, then the
// index file that lists them. Every chosen year is looked up first: when one has no tree,
// NoTreesError is thrown and nothing is written, so an earlier index file stays whole. A file
// that cannot be written throws std::runtime_error. Returns false when no year is chosen, after
// writing the index file with its first line only.
bool ExportSvsTreeLists(Trees& trees, const SVSSetup::InfoTrees& selection, const QString& treeForm,
                        const QString& folder);

} // namespace Kelvo
