// Feeds arbitrary bytes to the label-file readers, as the interface file and as the species
// file, in both languages. A broken file is reported or throws LanguagesError; nothing else may
// escape.
#include "FuzzSupport.h"
#include "Languages.h"

#include <QComboBox>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::init(argc, argv);
    QDir::setCurrent(Fuzz::scratch());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte says which file the rest is; the other one is missing.
    if (size == 0)
        return 0;
    const bool species = data[0] & 1;
    QFile::remove(Languages::InterfaceFileName());
    QFile::remove(Languages::SpeciesFileName());
    Fuzz::writeFile(species ? Languages::SpeciesFileName() : Languages::InterfaceFileName(), data + 1,
                    size - 1);
    for (const QString& lng : {QStringLiteral("English"), QString::fromUtf8("Français")}) {
        try {
            Languages::LoadLabelsByLanguage(lng);
        } catch (const LanguagesError&) {
        }
        for (auto it = Languages::LabelTable().cbegin(); it != Languages::LabelTable().cend(); ++it)
            (void)Languages::Text(it.key());
        QComboBox box;
        try {
            Languages::LoadLanguages(&box);
        } catch (const LanguagesError&) {
        }
    }
    return 0;
}
