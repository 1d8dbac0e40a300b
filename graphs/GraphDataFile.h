#pragma once
#include "GraphDetails.h"
#include "GraphFileDialog.h"

#include <QString>
#include <memory>

namespace Kelvo {

class GraphData;

// Readers of model output and of graph files; static members only.
class GraphDataFile {
public:
    GraphDataFile() = delete;

    // --- graph files (GraphDataFileOpen.cpp) ---
    static inline const QString lineGraphExt = QStringLiteral(".kelvoline");
    static inline const QString histGraphExt = QStringLiteral(".kelvohist");

    // Reads a graph file. Throws GraphFileError (GraphFileNotFound when there is no such file);
    // never returns a half-built document.
    static std::unique_ptr<GraphData> OpenGraphData(const QString& path);
    // The graph-file dialogs, set up and not shown. folder "#" leaves the platform's choice.
    static GraphFileDialog CreateOpenFileDialog(GraphDetails::GraphTypeType kind, const QString& folder);
    static GraphFileDialog CreateSaveFileDialog(GraphDetails::GraphTypeType kind);
    // --- end of graph files ---
};

} // namespace Kelvo
