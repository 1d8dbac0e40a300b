#include "SvsExport.h"

#include "IOError.h"
#include "LanguageHelper.h"
#include "Paths.h"
#include "TextFile.h"
#include "Trees.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace Kelvo {

namespace {

using Helper::LanguageHelper;

QString nothingExported()
{
    return LanguageHelper::FrenchIfFrancais(QStringLiteral("Nothing was exported: the SVS files are as they were."),
                                            QStringLiteral("Rien n'a \u00E9t\u00E9 export\u00E9 : les fichiers SVS sont "
                                                           "rest\u00E9s tels quels."));
}

// One file of the export: written complete under `staged`, then moved over `target`.
struct StagedFile {
    QString staged;
    QString target;
    QStringList indexLines; // the index lines that list it
};

// A folder where a file of the export belongs cannot be replaced by it.
void refuseFolderInTheWay(const QString& target)
{
    if (QFileInfo(target).isDir())
        throw Platform::IOError(QStringLiteral("Could not write file '%1': a folder of that name is in the way.")
                                    .arg(target));
}

// Replaces `target` by `staged` in one step (both lie in the same folder tree, on one disk).
bool moveOver(const QString& staged, const QString& target, QString& why)
{
    std::error_code ec;
    std::filesystem::rename(QFileInfo(staged).filesystemAbsoluteFilePath(), QFileInfo(target).filesystemAbsoluteFilePath(),
                            ec);
    if (ec)
        why = QString::fromLocal8Bit(ec.message());
    return !ec;
}

} // namespace

bool ExportSvsTreeLists(Trees& trees, const SVSSetup::InfoTrees& selection, const QString& treeForm,
                        const QString& folder)
{
    for (int year : selection.YearList)
        if (trees.GetTreeList(selection.Plot_ID, selection.Plot, year).isEmpty())
            throw NoTreesError(
                LanguageHelper::FrenchIfFrancais(
                    QStringLiteral("Plot %1 %2 has no tree in year %3: nothing was exported."),
                    QStringLiteral("La placette %1 %2 n'a aucun arbre en l'ann\u00E9e %3 : rien n'a \u00E9t\u00E9 export\u00E9."))
                    .arg(selection.Plot_ID)
                    .arg(selection.Plot)
                    .arg(year)
                    .toStdString());
    const QString svsFolder = Platform::Path::Combine(folder, QStringLiteral("SVS"));
    if (!QDir().mkpath(svsFolder))
        throw std::runtime_error(QStringLiteral("Could not create the folder '%1'.").arg(svsFolder).toStdString());
    const QString indexPath = Platform::Path::Combine(folder, SVSTrees::IndexFileName());
    QStringList index{QStringLiteral("#TREELISTINDEX")};
    // Without a year the index still replaces the last export's: SVS then lists nothing.
    if (selection.YearList.isEmpty()) {
        Platform::WriteAllLines(indexPath, index);
        return false;
    }

    // Every file of the export is written complete before any file of the last export is
    // replaced: a year that cannot be written (full disk, a folder in its place) leaves the last
    // export whole, its index still describing its own files.
    QList<StagedFile> files;
    try {
        QTemporaryDir staging(Platform::Path::Combine(svsFolder, QStringLiteral(".export-XXXXXX")));
        if (!staging.isValid())
            throw Platform::IOError(QStringLiteral("Could not write in the folder '%1': %2")
                                        .arg(svsFolder, staging.errorString()));
        for (int year : selection.YearList) {
            const QString target = Platform::Path::Combine(folder, SVSTrees::YearFileName(year));
            const QString line = SVSTrees::IndexLine(selection.Plot_ID, selection.Plot, year);
            index << line;
            // The same year twice: one file, listed twice.
            const auto same = std::find_if(files.begin(), files.end(),
                                           [&](const StagedFile& f) { return f.target == target; });
            if (same != files.end()) {
                same->indexLines << line;
                continue;
            }
            refuseFolderInTheWay(target);
            const QString staged = staging.filePath(QFileInfo(target).fileName());
            try {
                trees.GetSVSTrees(selection.Plot_ID, selection.Plot, year, treeForm).CreateFile(staged);
            } catch (const Platform::IOError& e) {
                // Named by the file it was to replace, not by its draft.
                throw Platform::IOError(QString::fromUtf8(e.what()).replace(staged, target));
            }
            files.append({staged, target, {line}});
        }
        refuseFolderInTheWay(indexPath);
        const QString stagedIndex = staging.filePath(QFileInfo(indexPath).fileName());
        try {
            Platform::WriteAllLines(stagedIndex, index);
        } catch (const Platform::IOError& e) {
            throw Platform::IOError(QString::fromUtf8(e.what()).replace(stagedIndex, indexPath));
        }

        // The years first, the index last: it lists its files once they are all in place.
        files.append({stagedIndex, indexPath, {}});
        QStringList listed{index.front()};
        for (const StagedFile& file : files) {
            QString why;
            if (!moveOver(file.staged, file.target, why)) {
                // The files already replaced stay; the index then lists exactly those.
                try {
                    Platform::WriteAllLines(indexPath, listed);
                } catch (const std::exception&) {
                }
                throw std::runtime_error(
                    LanguageHelper::FrenchIfFrancais(
                        QStringLiteral("Could not write file '%1': %2\n\nOnly the years listed in the index were exported."),
                        QStringLiteral("Impossible d'\u00E9crire le fichier '%1' : %2\n\nSeules les ann\u00E9es list\u00E9es "
                                       "dans l'index ont \u00E9t\u00E9 export\u00E9es."))
                        .arg(file.target, why)
                        .toStdString());
            }
            listed << file.indexLines;
        }
    } catch (const Platform::IOError& e) {
        throw Platform::IOError(QString::fromUtf8(e.what()) + QStringLiteral("\n\n") + nothingExported());
    }
    return true;
}

} // namespace Kelvo
