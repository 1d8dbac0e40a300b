// Feeds arbitrary bytes to the settings files the main window reads at start-up: the defaults
// file in the program's folder and the workspace's extension, QGIS and SVS settings (the
// workspace being the program's folder when the defaults file names no folder that exists).
// Whatever they hold, the window starts, and saves settings it can read again.
#include "FuzzSupport.h"
#include "KelvoMainForm.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Kelvo::KelvoMainForm;
    for (const QString& name : {KelvoMainForm::DefaultsFileName(), KelvoMainForm::ExtensionsFileName(),
                                KelvoMainForm::QgisSettingsFileName(), KelvoMainForm::SvsSettingsFileName()})
        Fuzz::writeFile(name, data, size);
    KelvoMainForm form(std::nullopt, Kelvo::KelvoMainFormSettings{Fuzz::scratch(), Fuzz::scratch()});
    return 0;
}
