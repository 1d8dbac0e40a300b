/*
 * Checks how the workspace settings reach and leave their text files, each test working on two
 * temporary folders, one in the role of the program's folder and one as the workspace. The
 * defaults file lives in the first, the language, extensions, QGIS and SVS files in the second.
 * Some tests write raw bytes and look at the loaded values, others save values and compare the
 * exact bytes or read them back through a second object. The remaining ones cover files that are
 * absent, too short, not written at all or impossible to write.
 */
#include "WorkspaceSettings.h"

#include "TestUtil.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using Kelvo::WorkspaceSettings;
using TestUtil::readBytes;
using TestUtil::writeBytes;

namespace {

class WorkspaceSettingsTest : public ::testing::Test {
protected:
    // Must stay declared before settings, whose initializer already asks exe for its path.
    QTemporaryDir exe, ws;
    WorkspaceSettings settings{exe.path()};

    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // folder that was not created.
        ASSERT_TRUE(exe.isValid() && ws.isValid());
        settings.workspacePath = ws.path();
    }
    QString inWs(const QString& name) const { return ws.filePath(name); }
};

} // namespace

TEST_F(WorkspaceSettingsTest, DefaultsFileGivesWorkspaceAndLanguage)
{
    struct Case {
        const char* what;
        // An absent file and an empty one are separate cases: std::nullopt writes nothing, while
        // "" creates a file of zero bytes.
        std::optional<QByteArray> file; // none = no defaults file
        bool workspaceIsExe;
        QString language;
    };
    const QByteArray wsLine = ws.path().toUtf8();
    // A missing second line and an empty second line differ: the workspace path plus one line end
    // gives English, but with a further empty line the language is the empty string. A first line
    // naming a folder that does not exist falls back to the program's folder and still lets the
    // second line count. Both CRLF and plain LF appear as line ends.
    const Case cases[] = {
        {"no file", std::nullopt, true, QStringLiteral("English")},
        {"folder only", wsLine + "\r\n", false, QStringLiteral("English")},
        {"folder that does not exist", "/no/such/folder\r\nDeutsch\r\n", true, QStringLiteral("Deutsch")},
        {"empty file", "", true, QStringLiteral("English")},
        {"empty language line", wsLine + "\n\n", false, QString()},
    };
    const QString path = exe.filePath(WorkspaceSettings::DefaultsFileName());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keeps the cases independent of their order; a case without a file would otherwise read
        // what the case before it left behind.
        QFile::remove(path);
        if (c.file) {
            ASSERT_TRUE(writeBytes(path, *c.file));
        }
        const WorkspaceSettings::Defaults d = settings.ReadDefaults();
        EXPECT_EQ(d.workspace, c.workspaceIsExe ? exe.path() : ws.path());
        EXPECT_EQ(d.language, c.language);
    }
}

TEST_F(WorkspaceSettingsTest, ValuesSurviveASaveAndALoad)
{
    // The empty entry in the middle must keep its place, and the accented name shows whether the
    // encoding survives the round trip.
    settings.kelvoExtensions_List = {QStringLiteral("a.exe"), QString(), QStringLiteral("d\u00E9j\u00E0.exe")};
    settings.QGISProgPath = QStringLiteral("C:\\QGIS\\bin");
    settings.QGISProjectPath = QString();
    settings.SVSDirectory = QStringLiteral("svs");
    settings.initPathSVS = QStringLiteral("t.trf");
    settings.SVSplotsInfoFile = std::nullopt; // written as an empty line
    settings.SVStreeDBHfile = QStringLiteral("dbh.txt");
    settings.SaveExtensions();
    settings.SaveQgis();
    settings.SaveSvs();

    // A second object is used so that the values compared below can only have come from the files,
    // not from memory.
    WorkspaceSettings back(exe.path());
    back.workspacePath = ws.path();
    back.LoadExtensions();
    back.LoadQgis();
    back.LoadSvs();
    EXPECT_EQ(back.kelvoExtensions_List, settings.kelvoExtensions_List);
    EXPECT_EQ(back.QGISProgPath, settings.QGISProgPath);
    // The value is an optional, so this also demands that it is set: an empty line loads as an
    // empty string and not as std::nullopt.
    EXPECT_EQ(back.QGISProjectPath, QString());
    EXPECT_EQ(back.SVSDirectory, QStringLiteral("svs"));
    // Unset does not survive the round trip: the value was std::nullopt when saved and comes back
    // as a set, empty string.
    EXPECT_EQ(back.SVSplotsInfoFile, QString());
    EXPECT_EQ(back.SVStreeDBHfile, QStringLiteral("dbh.txt"));
    // Fixes the line order as folder, initial path, plots file, DBH file. The third line is empty
    // but present; without it the DBH name would move up and be loaded as the plots file.
    EXPECT_EQ(readBytes(inWs(WorkspaceSettings::SvsSettingsFileName())), "svs\r\nt.trf\r\n\r\ndbh.txt\r\n");

    settings.SaveDefaults(QStringLiteral("Fran\u00E7ais"));
    settings.SaveLanguage(QStringLiteral("Fran\u00E7ais"));
    // The literal is split after \xA7 because a hex escape takes in all hex digits that follow,
    // and the "a" of "ais" is one. Comparing whole contents also rules out a byte order mark.
    EXPECT_EQ(readBytes(exe.filePath(WorkspaceSettings::DefaultsFileName())), ws.path().toUtf8() + "\r\nFran\xC3\xA7" "ais\r\n");
    EXPECT_EQ(readBytes(inWs(WorkspaceSettings::LanguageFileName())), "Fran\xC3\xA7" "ais\r\n");
}

TEST_F(WorkspaceSettingsTest, MissingFilesAndLines)
{
    // A workspace without files: the extensions are emptied, QGIS and SVS values stay.
    settings.kelvoExtensions_List = {QStringLiteral("old.exe")};
    settings.QGISProgPath = QStringLiteral("q");
    settings.SVSDirectory = QStringLiteral("s");
    settings.LoadExtensions();
    settings.LoadQgis();
    settings.LoadSvs();
    EXPECT_TRUE(settings.kelvoExtensions_List.isEmpty());
    EXPECT_EQ(settings.QGISProgPath, QStringLiteral("q"));
    EXPECT_EQ(settings.SVSDirectory, QStringLiteral("s"));

    // A short file: the lines it lacks leave their values unset, also those set before.
    settings.SVStreeDBHfile = QStringLiteral("old dbh");
    // The text has no line end, yet it has to count as a complete first line.
    ASSERT_TRUE(writeBytes(inWs(WorkspaceSettings::QgisSettingsFileName()), "prog"));
    ASSERT_TRUE(writeBytes(inWs(WorkspaceSettings::SvsSettingsFileName()), "dir\r\ntree\r\n"));
    settings.LoadQgis();
    settings.LoadSvs();
    EXPECT_EQ(settings.QGISProgPath, QStringLiteral("prog"));
    EXPECT_EQ(settings.QGISProjectPath, std::nullopt);
    EXPECT_EQ(settings.initPathSVS, QStringLiteral("tree"));
    EXPECT_EQ(settings.SVSplotsInfoFile, std::nullopt);
    // This value was set to "old dbh" above, so the check proves that loading clears it rather
    // than merely leaving it alone.
    EXPECT_EQ(settings.SVStreeDBHfile, std::nullopt);
}

TEST_F(WorkspaceSettingsTest, QgisAndSvsFilesAreWrittenOnlyWithAFirstValue)
{
    // The QGIS values are unset explicitly; the SVS values other than the plots file stay as a
    // newly built object has them.
    settings.QGISProgPath.reset();
    settings.QGISProjectPath.reset();
    settings.SVSplotsInfoFile = QStringLiteral("plots.txt"); // not one of the two that count
    settings.SaveQgis();
    settings.SaveSvs();
    EXPECT_FALSE(QFile::exists(inWs(WorkspaceSettings::QgisSettingsFileName())));
    EXPECT_FALSE(QFile::exists(inWs(WorkspaceSettings::SvsSettingsFileName())));
}

TEST_F(WorkspaceSettingsTest, WithoutAWorkspaceEveryWorkspaceFileThrowsAndNothingIsWritten)
{
    // With an empty workspace path, a file name could resolve against the current folder. Making
    // that the temporary folder lets the check at the end see any stray file.
    TestUtil::ScopedCurrentDir here(ws.path());
    settings.workspacePath = QString();
    settings.kelvoExtensions_List = {QStringLiteral("kept.exe")};
    settings.QGISProgPath = QStringLiteral("q");
    settings.SVSDirectory = QStringLiteral("s");
    // LoadExtensions comes last because it empties the list even though it throws; SaveExtensions
    // is thus tried while there is still something to save.
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"SaveLanguage", [&] { settings.SaveLanguage(QStringLiteral("English")); }},
        {"SaveExtensions", [&] { settings.SaveExtensions(); }},
        {"LoadQgis", [&] { settings.LoadQgis(); }},
        {"SaveQgis", [&] { settings.SaveQgis(); }},
        {"LoadSvs", [&] { settings.LoadSvs(); }},
        {"SaveSvs", [&] { settings.SaveSvs(); }},
        {"LoadExtensions", [&] { settings.LoadExtensions(); }},
    };
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        EXPECT_THROW(call(), std::runtime_error);
    }
    EXPECT_TRUE(QDir(ws.path()).isEmpty()); // nothing landed in the current folder
    EXPECT_TRUE(settings.kelvoExtensions_List.isEmpty()); // emptied before it failed
    EXPECT_EQ(settings.QGISProgPath, QStringLiteral("q"));
}

TEST_F(WorkspaceSettingsTest, AFileThatCannotBeWrittenThrowsWithItsName)
{
    // A folder stands where each file would go.
    for (const QString& name : {WorkspaceSettings::LanguageFileName(), WorkspaceSettings::ExtensionsFileName()})
        ASSERT_TRUE(QDir(ws.path()).mkdir(name));
    // A folder of the same name makes opening the file for writing fail without any change to
    // permissions.
    ASSERT_TRUE(QDir(exe.path()).mkdir(WorkspaceSettings::DefaultsFileName()));
    const std::pair<QString, std::function<void()>> calls[] = {
        {WorkspaceSettings::DefaultsFileName(), [&] { settings.SaveDefaults(QStringLiteral("English")); }},
        {WorkspaceSettings::LanguageFileName(), [&] { settings.SaveLanguage(QStringLiteral("English")); }},
        {WorkspaceSettings::ExtensionsFileName(), [&] { settings.SaveExtensions(); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name.toStdString());
        // EXPECT_THROW would not give access to the message, which has to contain the file name,
        // so the exception is caught by hand. ADD_FAILURE does not end the test, and the remaining
        // calls are still tried.
        try {
            call();
            ADD_FAILURE() << "no failure";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(name)) << e.what();
        }
    }
}
