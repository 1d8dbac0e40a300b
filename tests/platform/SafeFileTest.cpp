/*
 * A save must either put the complete new content in place or leave the old file as it was, with
 * nothing else left in the folder. Writes go to a SafeFile and take effect at Commit, while
 * SaveFile and WriteAllLines do the whole save in one call. Failures are provoked by a file size
 * limit, a missing folder or a folder that takes no file. After each one the tests look at the
 * IOError, the old bytes and the folder's listing.
 */
#include "IOError.h"
#include "SafeFile.h"
#include "TextFile.h"
#include "TestUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <iostream>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// The buffer starts uninitialized, and the loop sets each byte, running through a to z again and
// again.
QByteArray pattern(qsizetype n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char('a' + i % 26);
    return b;
}

} // namespace

TEST(SafeFile, AFullDiskLeavesTheOldFileAndNoScratchFile)
{
    // Sizes inside one write buffer of the platform (16 KB), across it, and beyond our own.
    const struct {
        qsizetype size;
        rlim_t limit;
    } cases[] = {{100, 50}, {5000, 4096}, {40000, 16384}, {3 * SafeFile::BufferSize, SafeFile::BufferSize}};
    // Each limit is smaller than its content, as 50 against 100 bytes, so no row can be saved in
    // full.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        QTemporaryDir dir;
        const QString path = dir.filePath("kept.dat");
        ASSERT_TRUE(TestUtil::writeBytes(path, "the old file"));
        QString error;
        {
            // The limit ends with this block, before the checks below run.
            TestUtil::FileSizeLimit full(c.limit);
            try {
                SaveFile(path, pattern(c.size));
            } catch (const IOError& e) {
                // If nothing is thrown, error stays empty and the check for the path fails, so a
                // silent failure is caught too.
                error = e.Message();
            }
        }
        EXPECT_TRUE(error.contains(path)) << error.toStdString(); // failed, and said so
        EXPECT_EQ(TestUtil::readBytes(path), QByteArray("the old file"));
        EXPECT_EQ(TestUtil::filesIn(dir.path()), QStringList{"kept.dat"});
    }
}

TEST(SafeFile, WritesStreamedAndWholeFilesAndReplacesTheOldOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.dat");
    ASSERT_TRUE(TestUtil::writeBytes(path, "old"));
    // The extra 7 bytes leave a partly filled buffer for Commit to write out.
    const QByteArray big = pattern(2 * SafeFile::BufferSize + 7);
    {
        SafeFile f(path);
        for (qsizetype at = 0; at < big.size(); at += 1000)
            ASSERT_GT(f.write(big.mid(at, 1000)), 0);
        f.Commit();
    }
    EXPECT_EQ(TestUtil::readBytes(path), big);
    // Empty content is a valid save and must truncate the old file, not be ignored.
    SaveFile(path, QByteArray());
    EXPECT_EQ(TestUtil::readBytes(path), QByteArray());
    EXPECT_EQ(TestUtil::filesIn(dir.path()), QStringList{"f.dat"});
}

TEST(SafeFile, AnAbandonedOrImpossibleSaveChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.dat");
    ASSERT_TRUE(TestUtil::writeBytes(path, "old"));
    {
        SafeFile f(path);
        f.write("new text");
    } // no Commit
    EXPECT_EQ(TestUtil::readBytes(path), QByteArray("old"));
    EXPECT_EQ(TestUtil::filesIn(dir.path()), QStringList{"f.dat"});

    EXPECT_THROW(SaveFile(dir.filePath("no/such/folder/f.dat"), "x"), IOError);
}

TEST(SafeFile, TextFilesOnAFullDiskFailAndKeepTheOldFile)
{
    // A settings file is two short lines: far less than any write buffer.
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.txt");
    ASSERT_TRUE(TestUtil::writeBytes(path, "C:\\old\r\nEnglish\r\n"));
    QString error;
    {
        // Both lines with their ends take 22 + 9 = 31 bytes, well over 8. A buffering writer would
        // accept them and meet the limit only when it flushes, so the result of that flush must be
        // checked.
        TestUtil::FileSizeLimit full(8);
        try {
            WriteAllLines(path, {"/home/user/workspace", "English"});
        } catch (const IOError& e) {
            error = e.Message();
        }
    }
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_EQ(TestUtil::readBytes(path), QByteArray("C:\\old\r\nEnglish\r\n"));
    EXPECT_EQ(TestUtil::filesIn(dir.path()), QStringList{"settings.txt"});
}

TEST(SafeFile, AFolderThatTakesNoFileGivesTheSystemsReason)
{
    // A stream writer sees the reason in the device's error text, the saver in the exception.
    QTemporaryDir dir;
    ASSERT_TRUE(TestUtil::writeBytes(dir.filePath("plain"), "a file, not a folder"));
    const QString readOnly = dir.filePath("read-only");
    ASSERT_TRUE(QDir().mkdir(readOnly));
    ASSERT_TRUE(TestUtil::writeBytes(readOnly + "/kept.dat", "the old file"));
    // The folder can still be entered and listed, but no file can be created in it.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString paths[] = {dir.filePath("plain/f.dat"), readOnly + "/kept.dat"};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        // A plain QFile beside the target meets the same obstacle, so its error text is the
        // system's own reason, whatever the platform's wording.
        QFile probe(path + ".probe");
        // A user such as root may write despite the permissions; then the expected failure cannot
        // happen and the path is skipped.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            std::cout << "[ SKIPPED  ] running with rights that write into any folder\n";
            continue;
        }
        const QString reason = probe.errorString();
        ASSERT_FALSE(reason.isEmpty());
        SafeFile f(path);
        // The failure must show at the first write, before Commit.
        EXPECT_EQ(f.write("new text"), -1);
        EXPECT_EQ(f.errorString(), reason);
        EXPECT_EQ(f.Reason(), reason);
        try {
            f.Commit();
            ADD_FAILURE() << "saved";
        } catch (const IOError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Could not write file '%1': %2").arg(path, reason));
        }
    }
    EXPECT_EQ(TestUtil::readBytes(readOnly + "/kept.dat"), QByteArray("the old file"));
    // Write permission comes back so that the temporary folder can delete its contents.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(TestUtil::filesIn(readOnly), QStringList{"kept.dat"});
}
