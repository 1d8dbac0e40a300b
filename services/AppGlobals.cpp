/*
 * Gives the rest of the program its base folder, paths built on it, and message boxes for
 * failures. The one piece of state is the folder override, which MapPath reaches through
 * ExecutableFolder, so a change takes effect from the next call.
 */
#include "AppGlobals.h"

#include "Dialogs.h"
#include "Paths.h"
#include "Trace.h"

#include <QCoreApplication>

namespace Kelvo {
namespace {
QString g_executableFolder;
}

void AppGlobals::MapPath(const QString& relPath, QString& fullPath)
{
    fullPath = Platform::Path::Combine(ExecutableFolder(), relPath);
}

QString AppGlobals::MapPath(const QString& relPath)
{
    QString full;
    MapPath(relPath, full);
    return full;
}

void AppGlobals::ShowErrorMessage(QWidget* owner, const QString& relPath)
{
    Platform::Dialogs::Instance().MessageBox(owner, relPath, QStringLiteral("Error"), Platform::Dialogs::Buttons::OK);
}

void AppGlobals::ReportError(QWidget* owner, const QString& message)
{
    // Traced before the box opens, so listeners have the text first.
    Platform::Trace::DebugWriteLine(message);
    Platform::Dialogs::Instance().MessageBox(owner, message);
}

QString AppGlobals::ErrorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

QString AppGlobals::ExecutableFolder()
{
    if (!g_executableFolder.isEmpty())
        return g_executableFolder;
    return QCoreApplication::applicationDirPath();
}

void AppGlobals::setExecutableFolder(const QString& folder) { g_executableFolder = folder; }

} // namespace Kelvo
