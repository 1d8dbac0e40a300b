#pragma once
#include "SVSSetup.h"

#include <QString>

namespace Kelvo {

class Trees;

// Writes the chosen years of the SVS selection as tree-list files under `folder`/SVS, then the
// index file that lists them. Every chosen year is looked up first: when one has no tree,
// NoTreesError is thrown and nothing is written, so an earlier index file stays whole. The
// files are all written complete before any earlier one is replaced: a file that cannot be
// written throws Platform::IOError and leaves the earlier export as it was. Should replacing
// fail midway, the index lists the years replaced so far (std::runtime_error). Returns false
// when no year is chosen, after writing the index file with its first line only.
bool ExportSvsTreeLists(Trees& trees, const SVSSetup::InfoTrees& selection, const QString& treeForm,
                        const QString& folder);

} // namespace Kelvo
