#pragma once
#include "GraphDetails.h"
#include "GraphFileDialog.h"
#include "LoadOutcome.h"
#include "MergedAverageFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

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
    // The variable dialog that the window which reads shows (modally) once the header is read:
    // the variable lists ([plain] for a simple graph, [stratification, category, plain] for a
    // stratified one), the shape, the data file's name without folder and, for an average graph,
    // the chosen files.
    using VariableDialog = std::function<VariableChoice(const VariableLists& lists,
                                                        GraphDetails::GraphTypeParameter shape,
                                                        const QString& dataFileName, const QStringList& dataList)>;

    // Reads a model output file into `inputData` (new and empty), asking `variableDialog` for
    // the columns; a header that does not fit the shape is refused with a message over
    // `messageOwner`. A stratified shape becomes stratGraphNOcateg when the header has no
    // category variable. The outcome is Read, Back, Cancelled or HeaderRefused. Throws
    // Platform::FileNotFoundError / Platform::IOError when the file cannot be read.
    static LoadOutcome ReadDataFile(GraphDetails::GraphTypeParameter& _graphParam, const QString& dataPath,
                                    InputDataLine& inputData, const VariableDialog& variableDialog,
                                    QWidget* messageOwner = nullptr);
    // Reads the merged average file `dataPath`, written from the chosen files `dataList`.
    static LoadOutcome ReadDataFile(GraphDetails::GraphTypeParameter& _graphParam, const QStringList& dataList,
                                    const QString& dataPath, InputDataLine& inputData,
                                    const VariableDialog& variableDialog, QWidget* messageOwner = nullptr);
    // Reads the merged average file `dataPath` as the overload above does and averages its rows:
    // the table is the one ComputeSimpleAverage or ComputeStratifiedAverage would make of them.
    // `kept`, when given, is the merger's text of `dataPath` (read instead of the file).
    static LoadOutcome ReadAverageFile(GraphDetails::GraphTypeParameter& _graphParam, const QStringList& dataList,
                                       const QString& dataPath, InputDataLine& inputData,
                                       const VariableDialog& variableDialog, QWidget* messageOwner = nullptr,
                                       const MergedAverageFile::Written* kept = nullptr);
    // --- end of model output files ---
};

} // namespace Kelvo
