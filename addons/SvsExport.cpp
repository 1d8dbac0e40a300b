/*
 * Exports the selected years of one plot in three passes: check that each year has trees, write
 * one tree-list file per year, then write the index that names them. Trees supplies the data and
 * SVSTrees the file text and names.
 */
#include "SvsExport.h"

#include "Paths.h"
#include "TextFile.h"
#include "Trees.h"

#include <QDir>
#include <stdexcept>

namespace Kelvo {

bool ExportSvsTreeLists(Trees& trees, const SVSSetup::InfoTrees& selection, const QString& treeForm,
                        const QString& folder)
{
    for (int year : selection.YearList)
        if (trees.GetTreeList(selection.Plot_ID, selection.Plot, year).isEmpty())
            throw NoTreesError(QStringLiteral("Plot %1 %2 has no tree in year %3: nothing was exported.")
                                   .arg(selection.Plot_ID)
                                   .arg(selection.Plot)
                                   .arg(year)
                                   .toStdString());
    const QString svsFolder = Platform::Path::Combine(folder, QStringLiteral("SVS"));
    // mkpath also succeeds when the folder is already there, so repeated exports pass.
    if (!QDir().mkpath(svsFolder))
        throw std::runtime_error(QStringLiteral("Could not create the folder '%1'.").arg(svsFolder).toStdString());
    QStringList index{QStringLiteral("#TREELISTINDEX")};
    // Without a year the index still replaces the last export's: SVS then lists nothing.
    if (selection.YearList.isEmpty()) {
        Platform::WriteAllLines(Platform::Path::Combine(folder, SVSTrees::IndexFileName()), index);
        return false;
    }
    for (int year : selection.YearList) {
        trees.GetSVSTrees(selection.Plot_ID, selection.Plot, year, treeForm)
            .CreateFile(Platform::Path::Combine(folder, SVSTrees::YearFileName(year)));
        index << SVSTrees::IndexLine(selection.Plot_ID, selection.Plot, year);
    }
    // Written last: if a tree-list file fails, the exception leaves the earlier index in place,
    // though some year files may already be new.
    Platform::WriteAllLines(Platform::Path::Combine(folder, SVSTrees::IndexFileName()), index);
    return true;
}

} // namespace Kelvo
