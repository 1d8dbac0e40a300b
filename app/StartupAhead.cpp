#include "StartupAhead.h"

#include "Languages.h"
#include "WorkspaceSettings.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <exception>
#include <future>

namespace Kelvo {
namespace {

// The font database is thread-safe; built once per process, before the first text is measured.
// Measuring a text in the application's font then fills the database's cache of the families that
// stand in for the ones the font names and this system lacks, which the UI thread asks for next.
std::future<void> g_fontDatabaseWarm;

void warmFontDatabase()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    g_fontDatabaseWarm = std::async(std::launch::async, [] {
        QFontDatabase::families();
        QFontMetrics(QGuiApplication::font()).horizontalAdvance(QStringLiteral("Workplace : 0"));
    });
}

// The language the defaults file is going to load; a defaults file that cannot be read is for
// the window's LoadParameters to report.
QString expectedLanguage(const WorkspaceSettings& settings)
{
    try {
        return settings.ReadDefaults().language;
    } catch (const std::exception&) {
        return QString();
    }
}

} // namespace

void StartupAhead::Start(const WorkspaceSettings& settings)
{
    Languages::PreloadLabelFiles(expectedLanguage(settings));
    warmFontDatabase();
}

void StartupAhead::Finish()
{
    if (g_fontDatabaseWarm.valid())
        g_fontDatabaseWarm.wait();
}

} // namespace Kelvo
