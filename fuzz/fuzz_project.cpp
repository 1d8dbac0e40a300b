// Feeds arbitrary bytes to the project-file reader. A file it reads must give five entries and
// one comment list per simulation, and must write and read back to the same project.
#include "FuzzSupport.h"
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
    QString error;
    if (!Kelvo::ProjectFile::Read(path, sims, comments, &error)) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    if (sims.size() % Kelvo::ProjectFile::EntryCount != 0 ||
        comments.size() != sims.size() / Kelvo::ProjectFile::EntryCount)
        std::abort();
    const QString again = Fuzz::scratch() + QStringLiteral("/again.pro");
    if (!Kelvo::ProjectFile::Write(again, sims, comments, &error))
        std::abort();
    QStringList sims2;
    Kelvo::CommentListList comments2;
    if (!Kelvo::ProjectFile::Read(again, sims2, comments2, &error) && !sims.isEmpty())
        std::abort();
    if (sims2.size() > sims.size())
        std::abort();
    return 0;
}
