#pragma once
#include "GraphDetails.h"
#include "GraphFileDialog.h"
#include "MergedAverageFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace Kelvo {

class GraphData;
class InputDataLine;

// Readers of model output and of graph files; static members only.
class GraphDataFile {
public:
    GraphDataFile() = delete;

    // --- graph files (GraphDataFileOpen.cpp) ---
    static inline const QString lineGraphExt = QStringLiteral(".kelvoline");
    static inline const QString histGraphExt = QStringLiteral(".kelvohist");

    // Reads a graph file. Throws Platform::FileNotFoundError when there is no such file, else
    // GraphFileError (GraphFile.h); never returns a half-built document.
    static std::unique_ptr<GraphData> OpenGraphData(const QString& path);
    // The graph-file dialogs, set up and not shown. folder "#" leaves the platform's choice.
    static GraphFileDialog CreateOpenFileDialog(GraphDetails::GraphTypeType kind, const QString& folder);
    static GraphFileDialog CreateSaveFileDialog(GraphDetails::GraphTypeType kind);
    // --- end of graph files ---

    // --- model output files (GraphDataFile.cpp) ---
    // One header column of a model output file.
    struct ModelVariable {
        QString Name;     // without its '$' or '&' marker
        int position = 0; // 0-based column index in the header and in every data line
        friend bool operator==(const ModelVariable&, const ModelVariable&) = default;
    };
    using VariableLists = QList<QList<ModelVariable>>;

    // What the variable dialog answered: accepted (OK), else back (Back pressed) or closed;
    // after OK the chosen records, one list per variable list, and the graph title.
    struct VariableChoice {
        bool accepted = false;
        bool back = false;
        VariableLists selected;
        QString graphicTitle;
    };
    // Shows the variable dialog modally: the variable lists ([plain] for a simple graph,
    // [stratification, category, plain] for a stratified one), the shape, the data file's name
    // without folder and, for an average graph, the chosen files.
    using VariableDialog = std::function<VariableChoice(const VariableLists& lists,
                                                        GraphDetails::GraphTypeParameter shape,
                                                        const QString& dataFileName, const QStringList& dataList)>;
    // Installed by the graph windows' side (and by tests); nullptr restores the default.
    static void SetVariableDialog(VariableDialog dialog);

    // Results of ReadDataFile.
    static constexpr int ReadOK = 0;
    static constexpr int ReadBack = -1;      // Back in the variable dialog
    static constexpr int ReadCancelled = -2; // the variable dialog was left otherwise
    static constexpr int ReadWrongHeader = -3; // the header does not fit the shape (message shown)

    // Reads a model output file into `inputData` (new and empty). A stratified shape becomes
    // stratGraphNOcateg when the header has no category variable. Throws
    // Platform::FileNotFoundError / Platform::IOError when the file cannot be read.
    static int ReadDataFile(GraphDetails::GraphTypeParameter& _graphParam, const QString& dataPath,
                            InputDataLine& inputData);
    // Reads the merged average file `dataPath`, written from the chosen files `dataList`.
    static int ReadDataFile(GraphDetails::GraphTypeParameter& _graphParam, const QStringList& dataList,
                            const QString& dataPath, InputDataLine& inputData);
    // Reads the merged average file `dataPath` as the overload above does and averages its rows:
    // the table is the one ComputeSimpleAverage or ComputeStratifiedAverage would make of them.
    // `kept`, when given, is the merger's text of `dataPath` (read instead of the file).
    static int ReadAverageFile(GraphDetails::GraphTypeParameter& _graphParam, const QStringList& dataList,
                               const QString& dataPath, InputDataLine& inputData,
                               const MergedAverageFile::Written* kept = nullptr);
    // --- end of model output files ---
};

} // namespace Kelvo
