/*
 * Forwards graph-file reading to GraphFile and prepares the open and save dialogs without showing
 * them. Both dialog creators go through makeDialog, which sets the shared options and picks filter
 * and default extension by graph kind. The open path then adds its starting folder, which the save
 * path leaves untouched.
 */
#include "GraphData.h"
#include "GraphDataFile.h"
#include "GraphFile.h"

namespace Kelvo {

std::unique_ptr<GraphData> GraphDataFile::OpenGraphData(const QString& path)
{
    return GraphFile::OpenGraphData(path);
}

namespace {
GraphFileDialog makeDialog(GraphFileDialog::Mode mode, const QString& title, GraphDetails::GraphTypeType kind)
{
    const QString lineFilter = QStringLiteral("Kelvo Line Graphs (*{0})|*{0}");
    const QString histFilter = QStringLiteral("Kelvo Histograms (*{0})|*{0}");
    // Takes format by value, so the replacement works on a copy. Every {0} is replaced: the line
    // filter becomes "Kelvo Line Graphs (*.kelvoline)|*.kelvoline".
    auto fill = [](QString format, const QString& ext0, const QString& ext1 = QString()) {
        return format.replace(QStringLiteral("{0}"), ext0).replace(QStringLiteral("{1}"), ext1);
    };
    GraphFileDialog dialog;
    dialog.mode = mode;
    dialog.request.title = title;
    dialog.request.filterIndex = 1;
    dialog.CheckFileExists = false;
    dialog.CheckPathExists = true;
    dialog.RestoreDirectory = true;
    // A save needs one kind, so Unknown turns into Histogram here; the two-kind filter below is
    // thus reached for opening only.
    if (kind == GraphDetails::GraphTypeType::Unknown && mode == GraphFileDialog::Mode::Save)
        kind = GraphDetails::GraphTypeType::Histogram;
    switch (kind) {
    case GraphDetails::GraphTypeType::Unknown:
        dialog.request.filter = fill(QStringLiteral("Kelvo Line Graphs (*{0})|*{0}|Kelvo Histograms (*{1})|*{1}"),
                                     GraphDataFile::lineGraphExt, GraphDataFile::histGraphExt);
        // mid(1) drops the leading dot: ".kelvoline" gives "kelvoline".
        dialog.request.defaultExtension = GraphDataFile::lineGraphExt.mid(1);
        break;
    case GraphDetails::GraphTypeType::Line:
        dialog.request.filter = fill(lineFilter, GraphDataFile::lineGraphExt);
        dialog.request.defaultExtension = GraphDataFile::lineGraphExt.mid(1);
        break;
    case GraphDetails::GraphTypeType::Histogram:
    default:
        dialog.request.filter = fill(histFilter, GraphDataFile::histGraphExt);
        dialog.request.defaultExtension = GraphDataFile::histGraphExt.mid(1);
        break;
    }
    return dialog;
}
} // namespace

GraphFileDialog GraphDataFile::CreateOpenFileDialog(GraphDetails::GraphTypeType kind, const QString& folder)
{
    GraphFileDialog dialog = makeDialog(GraphFileDialog::Mode::Open, QStringLiteral("Open Kelvo file..."), kind);
    // Only "#" skips the assignment; an empty folder is still stored.
    if (folder != QLatin1String("#"))
        dialog.request.initialDirectory = folder;
    return dialog;
}

GraphFileDialog GraphDataFile::CreateSaveFileDialog(GraphDetails::GraphTypeType kind)
{
    return makeDialog(GraphFileDialog::Mode::Save, QStringLiteral("Save Kelvo file..."), kind);
}

} // namespace Kelvo
