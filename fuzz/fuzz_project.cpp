// Feeds arbitrary bytes to the project-file reader. A file it cannot take is refused with
// Platform::IOError; a file it reads gives five entries and one comment list per simulation,
// and what was read is written again and read back (a project without simulations may then be
// an empty file) without growing.
#include "FuzzSupport.h"
#include "IOError.h"
#include "ProjectFile.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = Fuzz::writeFile(QStringLiteral("p.pro"), data, size);
    QStringList sims;
    Kelvo::CommentListList comments;
    try {
        Kelvo::ProjectFile::Read(path, sims, comments);
    } catch (const Platform::IOError& e) {
        if (e.Message().isEmpty())
            std::abort();
        return 0;
    }
    if (sims.size() % Kelvo::ProjectFile::EntryCount != 0 ||
        comments.size() != sims.size() / Kelvo::ProjectFile::EntryCount)
        std::abort();
    const QString again = Fuzz::scratch() + QStringLiteral("/again.pro");
    Kelvo::ProjectFile::Write(again, sims, comments);
    QStringList sims2;
    Kelvo::CommentListList comments2;
    try {
        Kelvo::ProjectFile::Read(again, sims2, comments2);
    } catch (const Platform::IOError&) {
        if (!sims.isEmpty())
            std::abort();
    }
    if (sims2.size() > sims.size())
        std::abort();
    return 0;
}
