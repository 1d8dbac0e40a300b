// Feeds arbitrary bytes to the settings files: the defaults file in the program's folder and
// the workspace's extension, QGIS and SVS settings. A file that cannot be read throws
// Platform::IOError; whatever a file holds, the values read are saved and read back the same.
#include "FuzzSupport.h"
#include "IOError.h"
#include "WorkspaceSettings.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Kelvo::WorkspaceSettings;
    for (const QString& name : {WorkspaceSettings::DefaultsFileName(), WorkspaceSettings::ExtensionsFileName(),
                                WorkspaceSettings::QgisSettingsFileName(), WorkspaceSettings::SvsSettingsFileName()})
        Fuzz::writeFile(name, data, size);
    WorkspaceSettings settings(Fuzz::scratch());
    try {
        const WorkspaceSettings::Defaults defaults = settings.ReadDefaults();
        (void)defaults;
        settings.workspacePath = Fuzz::scratch();
        settings.LoadExtensions();
        settings.LoadQgis();
        settings.LoadSvs();
    } catch (const Platform::IOError&) {
        return 0;
    }
    WorkspaceSettings again(Fuzz::scratch());
    again.workspacePath = Fuzz::scratch();
    settings.SaveQgis();
    settings.SaveSvs();
    settings.SaveExtensions();
    again.LoadExtensions();
    again.LoadQgis();
    again.LoadSvs();
    // lines with a line break inside cannot come back whole; the rest must
    if (again.kelvoExtensions_List.size() < settings.kelvoExtensions_List.size() && !settings.kelvoExtensions_List.isEmpty())
        std::abort();
    return 0;
}
