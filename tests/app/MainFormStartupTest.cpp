/*
 * Starts the main window on temporary folders and checks what start-up makes of the settings and
 * label files it finds there: workspace, language, menu texts, reported messages and the files
 * written back. A test puts its input files in place first, then calls the fixture's start(),
 * which builds the window and by default also runs its Load handler. After that it reads the
 * result from the window, from the message list in the scripted dialogs and from the bytes on
 * disk. The dialogs object outlives a window, so a test that starts twice has to clear its
 * messages in between. The label table is shared by the whole process, which is why the fixture
 * puts it back to English after a test.
 */
#include "MainFormTestSupport.h"

#include "LanguageHelper.h"
#include "LanguageString.h"
#include "AccessKeys.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QHelpEvent>
#include <QToolTip>

using TestUtil::readBytes;
using TestUtil::writeBytes;

// Runs start-up once per row of a table, on the same three folders. Each row gives the bytes of
// the defaults file, whose first line is the workspace folder and second the language, and what
// start-up must make of them.
TEST_F(MainFormTest, DefaultsFileRules)
{
    // The last two fields are expectations: workspaceIsExe means start-up fell back to the
    // executable's folder, false means it took the folder named in the file.
    struct Case {
        const char* what;
        // An absent file and an empty one are separate cases, so the content is optional rather
        // than an empty array.
        std::optional<QByteArray> file; // none = no defaults file
        bool workspaceIsExe;
        QString language;
    };
    const QByteArray wsLine = utf8(ws.path());
    // A missing second line and an empty second line differ. The path plus one line end has no
    // second line, so the language becomes English; the path plus two line ends has an empty one,
    // which is kept as an empty language. A folder that does not exist falls back to the
    // executable's folder.
    const Case cases[] = {
        {"no file", std::nullopt, true, QStringLiteral("English")},
        {"one line", wsLine + "\r\n", false, QStringLiteral("English")},
        {"one line without line end", wsLine, false, QStringLiteral("English")},
        {"missing folder", "/no/such/folder\r\nEnglish\r\n", true, QStringLiteral("English")},
        {"empty file", "", true, QStringLiteral("English")},
        {"French, LF line ends", wsLine + "\n" + utf8(Francais()) + "\n", false, Francais()},
        {"empty language line", wsLine + "\r\n\r\n", false, QString()},
    };
    installLabelFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Start-up writes this file itself, so the one left by the previous row must go, or the
        // "no file" rule would depend on the order of the rows.
        QFile::remove(defaultsPath());
        if (c.file)
            writeDefaults(*c.file);
        dialogs->messages.clear();
        start();
        const QString expectedWs = c.workspaceIsExe ? exe.path() : ws.path();
        EXPECT_EQ(form->WorkplacePath(), expectedWs);
        EXPECT_EQ(form->findChild<QLabel*>("workplacePathLbl")->text(), expectedWs);
        EXPECT_EQ(Languages::getInitLng(), c.language);
        // Start-up rewrites the file in full as two lines ending in CR LF, whatever it read. The
        // French row goes in with LF ends and comes out with CR LF; the row without a line end
        // gains the language line as well.
        EXPECT_EQ(defaults(), utf8(expectedWs) + "\r\n" + utf8(c.language) + "\r\n");
        // The language is also stored in the workspace that was finally chosen, so in the fallback
        // rows this file is in the executable's folder.
        EXPECT_EQ(readBytes(QDir(expectedWs).filePath(QStringLiteral("$Language_BRANTIX.txt"))), utf8(c.language) + "\r\n");
        if (c.language.isEmpty()) {
            // No section of that name: reported once; the built-in English texts stay; text pairs give nothing.
            ASSERT_EQ(dialogs->messages.size(), 1u);
            EXPECT_TRUE(dialogs->messages[0].text.contains(QStringLiteral("Interface.lng")));
            EXPECT_EQ(form->findChild<QMenu*>("fileTsItem")->title(), QStringLiteral("&File"));
            EXPECT_EQ(Helper::LanguageString(QStringLiteral("a"), QStringLiteral("b")).Value(), QString());
        } else {
            EXPECT_TRUE(dialogs->messages.empty());
        }
        // start() builds the new window before the assignment destroys the old one. Without this
        // reset two windows would be alive at once during the next row's construction.
        form.reset();
    }
}

// Covers label files that cannot supply English, first by bad syntax and then by a missing
// section. In both, one message is shown, the built-in texts stay and the workspace is still set.
TEST_F(MainFormTest, BrokenLabelFileWithoutDefaultsStillSetsTheWorkspace)
{
    // The list and the mapping are opened but not closed, so parsing fails before any label is
    // available.
    ASSERT_TRUE(writeBytes(cwd.filePath(QStringLiteral("Interface.lng")), "English: [ {name: x\n"));
    start();
    EXPECT_EQ(form->WorkplacePath(), exe.path());
    ASSERT_EQ(dialogs->messages.size(), 1u); // the parser's message, nothing else fails after it
    EXPECT_EQ(form->findChild<QMenu*>("fileTsItem")->title(), QStringLiteral("&File"));
    EXPECT_EQ(defaults(), utf8(exe.path()) + "\r\nEnglish\r\n");

    // Incomplete: the language has no list of its own. Reported, built-in texts, workspace set.
    form.reset();
    dialogs->messages.clear();
    // The first start wrote a defaults file; removing it makes the second start run without one
    // too.
    QFile::remove(defaultsPath());
    // This parses without error, so the failure comes later, when the section for English is
    // looked up. The message must therefore name the language.
    ASSERT_TRUE(writeBytes(cwd.filePath(QStringLiteral("Interface.lng")), "Deutsch: []\n"));
    start();
    EXPECT_EQ(form->WorkplacePath(), exe.path());
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(dialogs->messages[0].text.contains(QStringLiteral("English")));
    EXPECT_EQ(form->findChild<QAction*>("exitTsItem")->text(), QStringLiteral("E&xit"));
}

// A folder standing where a file is expected cannot be opened for writing, whatever rights the
// process has, so this also works where permission bits would be ignored.
TEST_F(MainFormTest, UnwritableSettingsFilesGiveAMessageAndStartUpGoesOn)
{
    // The defaults file's place is taken by a folder, and so is the workspace's language file.
    ASSERT_TRUE(QDir(exe.path()).mkdir(QStringLiteral("Default_BRANTIX.txt")));
    ASSERT_TRUE(QDir(exe.path()).mkdir(QStringLiteral("$Language_BRANTIX.txt")));
    installLabelFiles();
    start();
    // One message per failed write, with the defaults file before the workspace's language file.
    ASSERT_EQ(dialogs->messages.size(), 2u);
    EXPECT_TRUE(dialogs->messages[0].text.contains(QStringLiteral("Default_BRANTIX.txt")));
    EXPECT_TRUE(dialogs->messages[1].text.contains(QStringLiteral("$Language_BRANTIX.txt")));
    EXPECT_EQ(form->WorkplacePath(), exe.path());
    EXPECT_TRUE(Languages::IsRegistered(form->findChild<QLabel*>("workplaceLbl"))); // start-up went on to the end
    // Later writes report the same way and nothing crashes.
    form->SaveParameters();
    // The count goes from 2 to 3: an explicit save reports its failure once and returns normally.
    EXPECT_EQ(dialogs->messages.size(), 3u);
}

TEST_F(MainFormTest, SettingsFilesThatFailAreReportedInTheOrderOfTheStartUpSteps)
{
    // Both files written at start-up are folders; the extensions file, read after them, gives a
    // read error (nothing is mapped at the start of the process's memory).
    ASSERT_TRUE(QDir(exe.path()).mkdir(QStringLiteral("Default_BRANTIX.txt")));
    ASSERT_TRUE(QDir(exe.path()).mkdir(QStringLiteral("$Language_BRANTIX.txt")));
    // The link can be opened and only the read fails, which is a different path from the folders
    // above, where the open itself fails. It needs the Linux /proc file system.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), QDir(exe.path()).filePath(QStringLiteral("$Extensions_BRANTIX.txt"))));
    installLabelFiles();
    start();
    ASSERT_EQ(dialogs->messages.size(), 3u);
    EXPECT_TRUE(dialogs->messages[0].text.contains(QStringLiteral("Default_BRANTIX.txt")));
    EXPECT_TRUE(dialogs->messages[1].text.contains(QStringLiteral("$Language_BRANTIX.txt")));
    EXPECT_TRUE(dialogs->messages[2].text.contains(QStringLiteral("$Extensions_BRANTIX.txt")));
    EXPECT_TRUE(Languages::IsRegistered(form->findChild<QLabel*>("workplaceLbl"))); // start-up went on to the end
}

// Here the defaults file exists but cannot be read. That is not treated like a missing file: there
// is no fallback to the executable's folder, and the workspace stays null.
TEST_F(MainFormTest, UnreadableDefaultsLeaveNoWorkspaceAndEachSettingReportsIt)
{
    writeDefaults(QByteArray("x"));
    QFile(defaultsPath()).setPermissions(QFileDevice::Permissions());
    // Clearing the permission bits does not stop a privileged user, so the test tries the open
    // itself and skips when it succeeds.
    if (QFile(defaultsPath()).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    start();
    // isNull() is deliberate: comparing with QString() would also accept an empty string, since Qt
    // treats null and empty strings as equal.
    EXPECT_TRUE(form->WorkplacePath().isNull());
    EXPECT_GE(dialogs->messages.size(), 3u);
    // With no workspace, the bare file name would be a relative path and resolve against the
    // current folder, so that is where a stray file would appear.
    EXPECT_FALSE(QFile::exists(QStringLiteral("$Language_BRANTIX.txt"))); // not written into the current folder
}

TEST_F(MainFormTest, WorkspaceSettingsFilesAreReadAtStartUp)
{
    writeDefaults(utf8(ws.path()) + "\r\nEnglish\r\n");
    // Three entries: the blank middle line counts as one, and the last needs no line end.
    ASSERT_TRUE(writeBytes(ws.filePath(QStringLiteral("$Extensions_BRANTIX.txt")), "a.exe\r\n\r\nb.exe"));
    ASSERT_TRUE(writeBytes(ws.filePath(QStringLiteral("$QgisSettings_BRANTIX.txt")), "C:\\QGIS\\bin\r\n"));
    // The four lines are, in order, the folder, the tree form, the plots file and the DBH file.
    // The position alone decides the meaning, so the order must match what SaveSvsSettings writes.
    ASSERT_TRUE(writeBytes(ws.filePath(QStringLiteral("$SvsSettings_BRANTIX.txt")), "svs\r\ntree.trf\r\nplots.txt\r\ndbh.txt\r\n"));
    start();
    EXPECT_EQ(form->workspaceSettings().kelvoExtensions_List, (QStringList{QStringLiteral("a.exe"), QString(), QStringLiteral("b.exe")}));
    const QList<QAction*> items = form->findChild<QMenu*>("runToolStripMenuItem")->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("a.exe"));
    // The menu text is the entry as written, while the object name carries the full path under the
    // workspace.
    EXPECT_EQ(items[0]->objectName(), ws.filePath(QStringLiteral("a.exe")));
    EXPECT_EQ(items[1]->objectName(), ws.path()); // an empty entry names the workspace itself
    EXPECT_TRUE(form->findChild<QMenu*>("runToolStripMenuItem")->menuAction()->isEnabled());
    EXPECT_EQ(form->workspaceSettings().QGISProgPath, QStringLiteral("C:\\QGIS\\bin"));
    EXPECT_EQ(form->workspaceSettings().QGISProjectPath, std::nullopt); // a missing line leaves no value
    EXPECT_EQ(form->workspaceSettings().SVSDirectory, QStringLiteral("svs"));
    EXPECT_EQ(form->workspaceSettings().SVStreeDBHfile, QStringLiteral("dbh.txt"));
}

// Checks the exact bytes written and the conditions under which a writer creates its file. Unset
// values become blank lines, which keeps later values on their own line.
TEST_F(MainFormTest, SettingsWritersKeepTheirFormat)
{
    writeDefaults(utf8(ws.path()) + "\r\nEnglish\r\n");
    start();
    const QString qgis = ws.filePath(QStringLiteral("$QgisSettings_BRANTIX.txt"));
    const QString svs = ws.filePath(QStringLiteral("$SvsSettings_BRANTIX.txt"));
    form->SaveQgisSettings();
    form->SaveSvsSettings();
    EXPECT_FALSE(QFile::exists(qgis)); // nothing set: nothing written
    EXPECT_FALSE(QFile::exists(svs));
    form->workspaceSettings().QGISProjectPath = QStringLiteral("p\u00E9.qgs");
    form->SaveQgisSettings();
    // The program path is unset, so the first line is empty and the project path stays on the
    // second. The accented letter is written as two UTF-8 bytes.
    EXPECT_EQ(readBytes(qgis), "\r\np\xC3\xA9.qgs\r\n");
    form->workspaceSettings().SVSplotsInfoFile = QStringLiteral("plots.txt");
    form->SaveSvsSettings();
    EXPECT_FALSE(QFile::exists(svs)); // only the folder or the tree form counts
    form->workspaceSettings().initPathSVS = QStringLiteral("t.trf");
    form->SaveSvsSettings();
    // Four lines are written though only two values are set: blank folder, tree form, plots file,
    // blank DBH file.
    EXPECT_EQ(readBytes(svs), "\r\nt.trf\r\nplots.txt\r\n\r\n");
    form->workspaceSettings().kelvoExtensions_List = {QStringLiteral("x.exe"), QString()};
    form->SaveExtensions();
    // Each entry gets its own line end, so the empty last entry shows up as a second CR LF.
    EXPECT_EQ(readBytes(ws.filePath(QStringLiteral("$Extensions_BRANTIX.txt"))), "x.exe\r\n\r\n");
}

// The two folders hold different settings files on purpose. The old one has QGIS and extensions
// files, the new one only an SVS file, so the change shows what happens to each group when its
// file is absent or present.
TEST_F(MainFormTest, ChangeWorkspace)
{
    QTemporaryDir other;
    writeDefaults(utf8(ws.path()) + "\r\nEnglish\r\n");
    ASSERT_TRUE(writeBytes(ws.filePath(QStringLiteral("$QgisSettings_BRANTIX.txt")), "q\r\nproj\r\n"));
    ASSERT_TRUE(writeBytes(ws.filePath(QStringLiteral("$Extensions_BRANTIX.txt")), "a.exe\r\n"));
    ASSERT_TRUE(writeBytes(other.filePath(QStringLiteral("$SvsSettings_BRANTIX.txt")), "s\r\n"));
    start();

    // Cancel: nothing changes and nothing is written.
    ASSERT_TRUE(writeBytes(defaultsPath(), "untouched"));
    // No folder answer has been queued, which stands for a cancelled dialog. The marker text was
    // written after start() because start-up rewrites the defaults file.
    form->changeWorkspaceToolStripMenuItem_Click();
    ASSERT_EQ(dialogs->folderRequests.size(), 1);
    EXPECT_EQ(dialogs->folderRequests[0], QStringLiteral("Select the folder that will become the current workspace"));
    EXPECT_EQ(dialogs->folderNewFolderButtons, QList<bool>{false});
    EXPECT_EQ(form->WorkplacePath(), ws.path());
    EXPECT_EQ(defaults(), "untouched");

    dialogs->folderAnswers.push_back(other.path());
    form->changeWorkspaceToolStripMenuItem_Click();
    EXPECT_EQ(form->WorkplacePath(), other.path());
    EXPECT_EQ(form->findChild<QLabel*>("workplacePathLbl")->text(), other.path());
    // The marker is replaced completely, and the language comes from the running program, not from
    // the file.
    EXPECT_EQ(defaults(), utf8(other.path()) + "\r\nEnglish\r\n");
    // A missing extensions file empties the list and disables the Run menu, unlike the QGIS values
    // below, which survive.
    EXPECT_TRUE(form->workspaceSettings().kelvoExtensions_List.isEmpty());
    EXPECT_FALSE(form->findChild<QMenu*>("runToolStripMenuItem")->menuAction()->isEnabled());
    EXPECT_EQ(form->workspaceSettings().QGISProgPath, QStringLiteral("q")); // no QGIS file there: the old values stay
    EXPECT_EQ(form->workspaceSettings().SVSDirectory, QStringLiteral("s"));
    // Start-up stores the language file in its workspace; changing the workspace does not.
    EXPECT_FALSE(QFile::exists(other.filePath(QStringLiteral("$Language_BRANTIX.txt"))));
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_TRUE(logLines().size() == 1); // only the start line: nothing is logged
}

TEST_F(MainFormTest, ChangeWorkspaceAsksInFrench)
{
    installLabelFiles();
    writeDefaults(utf8(ws.path()) + "\r\n" + utf8(Francais()) + "\r\n");
    start();
    form->changeWorkspaceToolStripMenuItem_Click();
    ASSERT_EQ(dialogs->folderRequests.size(), 1);
    EXPECT_EQ(dialogs->folderRequests[0], QStringLiteral("S\u00E9lectionnez le dossier qui deviendra l'espace de travail courant"));
}

// No label files are installed, so the texts seen here are the ones built into the window.
TEST_F(MainFormTest, MenuTreeAndLabelsAtStart)
{
    start();
    // Enabled states of the menu table.
    EXPECT_FALSE(form->findChild<QAction*>("editCurrentProjectToolStripMenuItem")->isEnabled());
    EXPECT_FALSE(form->findChild<QAction*>("startToolStripMenuItem")->isEnabled());
    EXPECT_FALSE(form->findChild<QAction*>("StopToolStripMenuItem")->isEnabled());
    // A submenu's enabled state is read from its menuAction(), the entry shown in the parent menu.
    EXPECT_FALSE(form->findChild<QMenu*>("runToolStripMenuItem")->menuAction()->isEnabled());
    EXPECT_FALSE(form->findChild<QMenu*>("windowToolStripMenuItem")->menuAction()->isEnabled());
    EXPECT_TRUE(form->findChild<QAction*>("newProjectToolStripMenuItem")->isEnabled());
    EXPECT_TRUE(form->findChild<QAction*>("QGISstartToolStripMenuItem")->isEnabled());
    EXPECT_EQ(form->findChild<QMenu*>("graphicsTsItem")->menuAction()->toolTip(), QStringLiteral("Create graph from output file"));
    EXPECT_EQ(form->findChild<QAction*>("stratGraphAveragePlotGraphTsItem")->text(), QStringLiteral("&Average result Graph "));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("BRANTIX"));
    // Load has cleared this label; before it runs, the label still holds "Project name ", as the
    // French test shows.
    EXPECT_EQ(form->findChild<QLabel*>("projectNameLbl2")->text(), QString());

    // The top level, in display order.
    QStringList top;
    for (QAction* a : form->menuBar()->actions())
        top << (a->menu() ? a->menu()->objectName() : a->objectName());
    EXPECT_EQ(top, (QStringList{QStringLiteral("fileTsItem"), QStringLiteral("editToolStripMenuItem"),
                                QStringLiteral("simulationToolStripMenuItem"), QStringLiteral("viewToolStripMenuItem1"),
                                QStringLiteral("graphicsTsItem"), QStringLiteral("visualAddToolStripMenuItem"),
                                QStringLiteral("QGIStoolStripMenuItem"), QStringLiteral("extansionToolStripMenuItem"),
                                QStringLiteral("windowToolStripMenuItem"), QStringLiteral("aboutToolStripMenuItem")}));
    QStringList file;
    for (QAction* a : form->findChild<QMenu*>("fileTsItem")->actions())
        file << a->objectName();
    EXPECT_EQ(file, (QStringList{QStringLiteral("newWorkplaceToolStripMenuItem"), QStringLiteral("changeWorkspaceToolStripMenuItem"),
                                 QStringLiteral("toolStripSeparator3"), QStringLiteral("newProjectToolStripMenuItem"),
                                 QStringLiteral("openProjectToolStripMenuItem"), QStringLiteral("toolStripSeparator4"),
                                 QStringLiteral("openGraphicFileTsItem"), QStringLiteral("globalOptionsTsItem"),
                                 QStringLiteral("exitTsItem")}));
    EXPECT_TRUE(form->findChild<QMenu*>("graphicsTsItem")->actions().last()->isSeparator());
}

// Skips the Load handler, so what is checked here is already done by the constructor: reading the
// defaults, loading the French labels, applying them and showing the workspace path.
TEST_F(MainFormTest, StartsInFrenchAndKeepsUnregisteredTexts)
{
    installLabelFiles();
    writeDefaults(utf8(ws.path()) + "\r\n" + utf8(Francais()) + "\r\n");
    start(std::nullopt, false);
    // The 36 menu items and two labels of the menu table are registered, nothing else of the window.
    int registered = 0;
    // The menu bar is searched recursively to reach items in submenus, while the central widget is
    // searched one level deep. Together they must give 36 + 2 = 38, so registering another control
    // means changing this number.
    for (QObject* o : form->menuBar()->findChildren<QObject*>())
        registered += Languages::IsRegistered(o) ? 1 : 0;
    for (QObject* o : form->centralWidget()->findChildren<QObject*>(Qt::FindDirectChildrenOnly))
        registered += Languages::IsRegistered(o) ? 1 : 0;
    EXPECT_EQ(registered, 38);
    for (const QObject* o : std::initializer_list<const QObject*>{form.get(), form->findChild<QLabel*>("workplacePathLbl"), form->findChild<QLabel*>("projectNameLbl2"),
                                                               form->findChild<QMenu*>("SVSToolStripMenuItem"), form->findChild<QMenu*>("QGIStoolStripMenuItem"),
                                                               form->findChild<QMenu*>("extansionToolStripMenuItem"), form->findChild<QListWidget*>("lbLog")})
        EXPECT_FALSE(Languages::IsRegistered(o)) << o->objectName().toStdString();
    EXPECT_TRUE(Helper::LanguageHelper::IsFrancais());
    EXPECT_EQ(form->findChild<QMenu*>("fileTsItem")->title(), QStringLiteral("&Fichier"));
    EXPECT_EQ(form->findChild<QAction*>("exitTsItem")->text(), QStringLiteral("&Quitter"));
    EXPECT_EQ(form->findChild<QMenu*>("editToolStripMenuItem")->title(), QStringLiteral("\u00C9dition"));
    EXPECT_EQ(form->findChild<QAction*>("aboutToolStripMenuItem")->text(), QStringLiteral("\u00C0 &propos"));
    EXPECT_EQ(form->findChild<QMenu*>("runToolStripMenuItem")->title(), QStringLiteral("Ex\u00E9cuter..."));
    EXPECT_EQ(form->findChild<QLabel*>("projectNameLbl")->text(), QStringLiteral("Projet charg\u00E9 : "));
    EXPECT_EQ(form->findChild<QLabel*>("workplaceLbl")->text(), QStringLiteral("Espace de travail : "));
    // Not registered: their English texts stay.
    EXPECT_EQ(form->findChild<QMenu*>("SVSToolStripMenuItem")->title(), QStringLiteral("SVS"));
    EXPECT_EQ(form->findChild<QMenu*>("QGIStoolStripMenuItem")->title(), QStringLiteral("&QGIS"));
    EXPECT_EQ(form->findChild<QMenu*>("extansionToolStripMenuItem")->title(), QStringLiteral("Extensions"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("BRANTIX"));
    EXPECT_EQ(form->findChild<QLabel*>("workplacePathLbl")->text(), ws.path());
    EXPECT_EQ(form->findChild<QLabel*>("projectNameLbl2")->text(), QStringLiteral("Project name "));
}

// Guards against a control being added without a label entry. A new action, menu or label with an
// object name must get a text in both languages or be put on the exception list below.
TEST_F(MainFormTest, EveryRegisteredControlHasATextInBothLanguages)
{
    installLabelFiles();
    start();
    for (const QString& language : {QStringLiteral("English"), Francais()}) {
        // Only the label table is switched; the window is not restarted, since the check looks up
        // names and does not read the displayed texts.
        Languages::LoadLabelsByLanguage(language);
        for (QObject* o : form->findChildren<QObject*>()) {
            if (o->objectName().isEmpty() || !(qobject_cast<QAction*>(o) || qobject_cast<QMenu*>(o) || qobject_cast<QLabel*>(o)))
                continue;
            static const QStringList notRegistered = {
                QStringLiteral("menuStrip1"), QStringLiteral("SVSToolStripMenuItem"), QStringLiteral("QGIStoolStripMenuItem"),
                QStringLiteral("extansionToolStripMenuItem"), QStringLiteral("workplacePathLbl"), QStringLiteral("projectNameLbl2"),
                QStringLiteral("pictureBox1"), QStringLiteral("lbLog"), QStringLiteral("centralWidget")};
            // Separators are actions too and are left out by name prefix; the "qt_" prefix marks
            // objects that Qt creates internally.
            if (notRegistered.contains(o->objectName()) || o->objectName().startsWith(QStringLiteral("toolStripSeparator"))
                || o->objectName().startsWith(QStringLiteral("qt_")))
                continue;
            EXPECT_TRUE(Languages::Text(o->objectName())) << language.toStdString() << ": " << o->objectName().toStdString();
        }
    }
}

TEST_F(MainFormTest, FrenchAccessKeysAreDistinctInEachMenu)
{
    installLabelFiles();
    writeDefaults(utf8(ws.path()) + "\r\n" + utf8(Francais()) + "\r\n");
    start();
    // Start-up leaves this menu disabled, so it is enabled by hand instead of opening a graph.
    form->findChild<QMenu*>("windowToolStripMenuItem")->menuAction()->setEnabled(true); // the Window menu once a graph is open
    // Comparing with an empty list makes a failure print the clashes themselves.
    EXPECT_EQ(TestUtil::accessKeyClashes(form.get()), QStringList());
}

TEST_F(MainFormTest, MenuBarShowsTheToolTipOfItsItems)
{
    start();
    // The menu bar must be shown and its events processed first, so that its items are laid out
    // and actionGeometry() gives usable positions.
    form->show();
    QCoreApplication::processEvents();
    QMenuBar* bar = form->menuBar();
    // Sends the bar the event Qt would send after the mouse rests on an item, then returns the
    // visible tip, or an empty string if none appeared. sendEvent() delivers at once, so no
    // waiting is needed afterwards.
    auto hoverOn = [bar](QAction* a) {
        QToolTip::hideText(); // hides on a timer
        QElapsedTimer t;
        t.start();
        // Waits up to three seconds for the old tip to vanish; otherwise the text of the previous
        // item could be taken for this one's.
        while (QToolTip::isVisible() && t.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const QPoint p = bar->actionGeometry(a).center();
        QHelpEvent help(QEvent::ToolTip, p, bar->mapToGlobal(p));
        QCoreApplication::sendEvent(bar, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(hoverOn(form->findChild<QMenu*>("graphicsTsItem")->menuAction()), QStringLiteral("Create graph from output file"));
    // QAction::toolTip() falls back to the action's text when no tip is set, so showing it
    // unchecked would produce a tip here. The bar must show nothing instead.
    EXPECT_EQ(hoverOn(form->findChild<QMenu*>("fileTsItem")->menuAction()), QString()); // no tool tip of its own
    // The tip belongs to the application, not to this window, so it is hidden before the test
    // ends.
    QToolTip::hideText();
}
