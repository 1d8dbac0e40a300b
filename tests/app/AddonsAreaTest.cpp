/*
 * Drives the add-on menus of a real main window and checks what reaches the settings, the
 * workspace files, the log and the started programs. Dialogs are never worked by hand: a test
 * queues an answer first, then calls the menu handler that opens the dialog and uses the answer
 * up. Started programs are fakes that write a record next to themselves, and the helpers at the
 * top read it back to tell what was started, where, with what arguments and whether it ended. The
 * fixtures put their files in the workspace before the window starts, then each test works on that
 * window.
 */
#include "AddonsArea.h"
#include "ExtensionsForm.h"
#include "LanguageHelper.h"
#include "MainFormTestSupport.h"
#include "QGISSetup.h"
#include "SVSSetup.h"
#include "SvsSetupForm_1.h"
#include "Trees.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QThread>

using Kelvo::ExtensionsForm;

namespace {

// A copy of a fake program under the name the launcher starts; `sleepMs` is how long it runs.
void installFake(const QString& fake, const QString& path, int sleepMs = 400)
{
    // QFile::copy neither creates folders nor replaces an existing file, so the folder is made and
    // an old copy removed first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(TestUtil::fakeProgram(fake), path));
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    // The setting goes beside the copy, under its whole name: tools/tool.exe gets
    // tools/tool.exe.cfg holding FAKE_SLEEP_MS=400. A failed ASSERT in this helper leaves the
    // helper, not the calling test.
    ASSERT_TRUE(TestUtil::writeBytes(path + ".cfg", "FAKE_SLEEP_MS=" + QByteArray::number(sleepMs) + "\n"));
}

// What a fake program recorded, one line each.
QStringList record(const QString& program)
{
    // Empty parts are dropped, so the line break at the end of the record does not count as one
    // more line.
    return QString::fromUtf8(TestUtil::readBytes(program + ".record")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Looks for the END line. Asked right after a start, true means the launcher waited for the
// program and false means it did not, provided the program sleeps long enough to tell the two
// apart.
bool finished(const QString& program)
{
    for (const QString& line : record(program))
        if (line.startsWith(QStringLiteral("END ")))
            return true;
    return false;
}

// Keeps the order of the arguments and cuts the four characters "ARG " from each: "ARG --project"
// gives "--project". An argument with spaces stays one entry, because each has its own line.
QStringList arguments(const QString& program)
{
    QStringList args;
    for (const QString& line : record(program))
        if (line.startsWith(QStringLiteral("ARG ")))
            args << line.mid(4);
    return args;
}

// The warnings Qt writes while it lives (a text given more values than it has places, for one).
class WarningsSeen {
public:
    // The pointer is set before the handler is installed, and the destructor undoes both in the
    // opposite order, so the handler does not run without an object to write to.
    WarningsSeen() { s_seen = this; m_previous = qInstallMessageHandler(&WarningsSeen::handle); }
    ~WarningsSeen() { qInstallMessageHandler(m_previous); s_seen = nullptr; }
    QStringList texts;

private:
    // While the object lives nothing is passed on to the previous handler: warnings are collected,
    // and messages of other types are dropped.
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg && s_seen)
            s_seen->texts << text;
    }
    // Qt's handler is a plain function without a user pointer, so the object is reached through
    // this static. That allows one object at a time: a second one would take over the pointer and
    // clear it when it goes.
    static inline WarningsSeen* s_seen = nullptr;
    QtMessageHandler m_previous = nullptr;
};

// Returns the rest of the first line that starts with the key and a space, so "CWD /tmp/x" gives
// "/tmp/x" for the key CWD. The space keeps a key from matching a longer one. Without such a line
// the result is a null string.
QString recorded(const QString& program, const QString& key)
{
    for (const QString& line : record(program))
        if (line.startsWith(key + QLatin1Char(' ')))
            return line.mid(key.size() + 1);
    return QString();
}

// Switches the language for one block. The initializer of `saved` runs before the constructor
// body, so it holds the old language, and the destructor puts that back even when an ASSERT leaves
// the test early.
struct LanguageScope {
    QString saved = Helper::LanguageHelper::Language();
    explicit LanguageScope(const QString& lng) { Helper::LanguageHelper::setLanguage(lng); }
    ~LanguageScope() { Helper::LanguageHelper::setLanguage(saved); }
};

QStringList listLines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

QStringList actionTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* a : menu->actions())
        texts << a->text();
    return texts;
}

} // namespace

// Base of the three add-on fixtures: it starts the window on a prepared workspace and works the
// extension manager.
class AddonsTest : public MainFormTest {
protected:
    // A null array writes no extensions file, while an empty but non-null one writes an empty
    // file. The defaults and the extensions file are written before start(), so the window finds
    // them when it comes up.
    void startIn(const QByteArray& extensionsFile = QByteArray())
    {
        writeDefaults(utf8(ws.path()) + "\r\nEnglish\r\n");
        if (!extensionsFile.isNull()) {
            ASSERT_TRUE(TestUtil::writeBytes(ws.filePath(QStringLiteral("$Extensions_BRANTIX.txt")), extensionsFile));
        }
        start();
    }
    QString extensionsFilePath() const { return ws.filePath(QStringLiteral("$Extensions_BRANTIX.txt")); }

    // Drives the extension manager: `edit` works on it, then OK or Cancel.
    void manage(std::function<void(ExtensionsForm&)> edit, bool ok)
    {
        // The answer must be queued before the click below, which runs the dialog. The cast is
        // unchecked, so the answer has to meet an ExtensionsForm. `edit` may capture a test's
        // locals by reference, since the click returns after the dialog is done.
        dialogs->execAnswers.push_back([edit, ok](QDialog& d) {
            auto& f = static_cast<ExtensionsForm&>(d);
            f.refreshDisplay(); // as when shown
            edit(f);
            if (ok)
                f.extensionsbtnOK_Click();
            else
                f.extensionsbtnCANCEL_Click();
            return f.result();
        });
        form->addDeleteExtensions_Click();
    }
};

TEST_F(AddonsTest, ExtensionManagerListsAddsAndDeletes)
{
    // Two entries to begin with. The test then adds a path below the workspace, a duplicate and a
    // program from elsewhere, and deletes one of two equal entries.
    startIn("a.exe\r\nb.exe\r\n");
    QStringList shown, shownOther;
    manage(
        [&](ExtensionsForm& f) {
            shown = listLines(f.listBox1);
            {
                // A language that is neither English nor French: the rebuilt list has its entries
                // but no heading line.
                LanguageScope other(QStringLiteral("Deutsch"));
                f.refreshDisplay();
                shownOther = listLines(f.listBox1);
            }
            // From a sub-folder of the workspace: kept with its path below the workspace.
            dialogs->openAnswers.push_back(ScriptedDialogs::Files({ws.filePath(QStringLiteral("tools/c.exe"))}));
            // Each picker takes one queued answer. The last Add below finds the queue empty, which
            // counts as a cancelled picker and changes nothing.
            f.extensionstoolstripAdd_Click();
            dialogs->openAnswers.push_back(ScriptedDialogs::Files({ws.filePath(QStringLiteral("a.exe"))}));
            f.extensionstoolstripAdd_Click();
            // From elsewhere: refused, never kept as a bare name that would start another program.
            dialogs->openAnswers.push_back(ScriptedDialogs::Files({exe.filePath(QStringLiteral("d.exe"))}));
            f.extensionstoolstripAdd_Click();
            f.extensionstoolstripAdd_Click(); // cancelled picker
            // The delete menu keeps the order of adding and accepts the second "a.exe". The
            // refused d.exe is missing.
            EXPECT_EQ(actionTexts(f.extensionstoolstripDelete), (QStringList{"a.exe", "b.exe", "tools/c.exe", "a.exe"}));
            // The action clicked is the fourth, but the entry is found by its text. So a, b,
            // tools/c, a becomes b, tools/c, a; removal by position would have left a, b, tools/c.
            f.extensionstoolstripDelete->actions().at(3)->trigger(); // the first "a.exe" goes
        },
        true);
    // The list box shows the entries last to first, unlike the menus: a.exe, b.exe is listed as
    // b.exe, a.exe.
    EXPECT_EQ(shown, (QStringList{"Available extension(s) : ", "\t-b.exe", "\t-a.exe"}));
    EXPECT_EQ(shownOther, (QStringList{"\t-b.exe", "\t-a.exe"}));
    EXPECT_EQ(dialogs->openRequests.front().title, QStringLiteral("Select the extension to add (.exe)"));
    EXPECT_EQ(dialogs->openRequests.front().initialDirectory, ws.path());
    // The single message is the refusal of d.exe. Neither the duplicate nor the cancelled picker
    // says anything.
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(dialogs->messages[0].text.startsWith(QStringLiteral("Please select a program in the workspace")));
    EXPECT_EQ(form->workspaceSettings().kelvoExtensions_List, (QStringList{"b.exe", "tools/c.exe", "a.exe"}));
    EXPECT_EQ(actionTexts(form->findChild<QMenu*>("runToolStripMenuItem")), (QStringList{"b.exe", "tools/c.exe", "a.exe"}));
    // The menu text is the entry as stored, and the object name holds the full path in the
    // workspace.
    EXPECT_EQ(form->findChild<QMenu*>("runToolStripMenuItem")->actions().at(1)->objectName(), ws.filePath(QStringLiteral("tools/c.exe")));
    EXPECT_EQ(TestUtil::readBytes(extensionsFilePath()), "b.exe\r\ntools/c.exe\r\na.exe\r\n");

    // Deleting every entry disables Run....
    manage([](ExtensionsForm& f) {
        // Each trigger changes the menu, so its actions are read again on every pass instead of
        // being walked with an iterator.
        while (!f.extensionstoolstripDelete->actions().isEmpty())
            f.extensionstoolstripDelete->actions().front()->trigger();
    }, true);
    // The submenu is greyed through its own menuAction, the item that stands for it in the parent
    // menu.
    EXPECT_FALSE(form->findChild<QMenu*>("runToolStripMenuItem")->menuAction()->isEnabled());
    EXPECT_EQ(TestUtil::readBytes(extensionsFilePath()), "");
}

TEST_F(AddonsTest, CancelInTheExtensionManagerKeepsListMenuAndFile)
{
    startIn("a.exe\r\nb.exe\r\n");
    EXPECT_TRUE(form->findChild<QMenu*>("runToolStripMenuItem")->menuAction()->isEnabled());
    // The file holds more than the window read: Cancel must not shorten it.
    const QByteArray onDisk = "a.exe\r\nb.exe\r\nc.exe\r\n";
    // Written after the start, so the window knows two entries and the file holds three. If Cancel
    // wrote the window's list back, c.exe would be lost.
    ASSERT_TRUE(TestUtil::writeBytes(extensionsFilePath(), onDisk));
    manage([&](ExtensionsForm& f) {
        dialogs->openAnswers.push_back(ScriptedDialogs::Files({ws.filePath(QStringLiteral("x.exe"))}));
        f.extensionstoolstripAdd_Click();
        f.extensionstoolstripDelete->actions().front()->trigger();
        // The edits did take effect inside the manager. This shows that the unchanged settings
        // checked below come from Cancel and not from edits that failed.
        EXPECT_EQ(f.WorkingList(), (QStringList{"b.exe", "x.exe"}));
    }, false);
    EXPECT_EQ(form->workspaceSettings().kelvoExtensions_List, (QStringList{"a.exe", "b.exe"}));
    EXPECT_EQ(actionTexts(form->findChild<QMenu*>("runToolStripMenuItem")), (QStringList{"a.exe", "b.exe"}));
    EXPECT_EQ(TestUtil::readBytes(extensionsFilePath()), onDisk);
    // The manager is made once; each showing starts from the list handed in.
    ExtensionsForm* manager = form->addons().extensionsData();
    // The cancelled edits had left b.exe, x.exe in the same manager object, so seeing a.exe, b.exe
    // here means the working list was filled again from the settings.
    manage([&](ExtensionsForm& f) { EXPECT_EQ(f.WorkingList(), (QStringList{"a.exe", "b.exe"})); }, false);
    EXPECT_EQ(form->addons().extensionsData(), manager);
}

TEST_F(AddonsTest, RunStartsTheWorkspaceProgramAndWaitsForIt)
{
    // The program goes into a sub-folder, so the entry has to be resolved against the workspace
    // and not just by its file name.
    installFake(QStringLiteral("fake_extension"), ws.filePath(QStringLiteral("tools/tool.exe")));
    startIn("tools/tool.exe\r\nmissing.exe\r\n\r\n");
    // The blank line in the file counts as an entry with an empty text, whereas the line break
    // that ends the file adds none: three entries, not two or four.
    ASSERT_EQ(form->findChild<QMenu*>("runToolStripMenuItem")->actions().size(), 3);
    const QString tool = ws.filePath(QStringLiteral("tools/tool.exe"));
    form->findChild<QMenu*>("runToolStripMenuItem")->actions().at(0)->trigger();
    // The fake sleeps 400 ms before it ends, so its END line can be there at this point only if
    // the click waited.
    EXPECT_TRUE(finished(tool)); // waited for
    EXPECT_EQ(recorded(tool, QStringLiteral("ROLE")), QStringLiteral("extension"));
    EXPECT_EQ(arguments(tool), QStringList());
    // The program runs in the current folder of the application, not in its own. Canonical paths
    // are compared because a temporary folder can be reached through a symbolic link.
    EXPECT_EQ(recorded(tool, QStringLiteral("CWD")), QDir(cwd.path()).canonicalPath());
    EXPECT_TRUE(dialogs->messages.empty());

    // A missing program and the empty entry (the workspace folder itself) report the failure.
    for (int i : {1, 2}) {
        // `i` is both the index of the menu entry and the number of messages expected so far:
        // entry 1 brings the first message, entry 2 the second.
        form->findChild<QMenu*>("runToolStripMenuItem")->actions().at(i)->trigger();
        ASSERT_EQ(dialogs->messages.size(), size_t(i));
        const QString text = dialogs->messages.back().text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("EXTENSIONstartToolStripMenuItem_Click"))) << text.toStdString();
        // The prefix has 37 characters, so index 37 is the first one of the reason. The reason
        // must be at least two characters long and follow the prefix without a space.
        EXPECT_GT(text.size(), 38);
        EXPECT_NE(text.at(37), QLatin1Char(' '));
    }
}

TEST_F(AddonsTest, AnExtensionThatCannotStartIsNamedWithWhatToCheck)
{
    // One that is gone, and one that may not be run (no run permission).
    ASSERT_TRUE(TestUtil::writeBytes(ws.filePath(QStringLiteral("locked.exe")), "#!/bin/sh\n"));
    startIn("missing.exe\r\nlocked.exe\r\n");
    const QString prefix = QStringLiteral("EXTENSIONstartToolStripMenuItem_Click");
    // `%1` stands for the full path and is filled in when the texts are compared. The system's own
    // reason stays in English inside the French text, and a third language falls back to the
    // English text.
    struct Case {
        int item;
        QString language;
        QString text;
    } cases[] = {
        {0, QStringLiteral("English"),
         prefix + QStringLiteral("The extension program \"%1\" could not be started (No such file or directory). Check that "
                                 "it is still in the workspace, or add it again under Extensions > Add/Delete extensions.")},
        {0, Francais(),
         prefix + QStringLiteral("Le programme d'extension \"%1\" n'a pas pu \u00EAtre lanc\u00E9 (No such file or "
                                 "directory). V\u00E9rifiez qu'il est toujours dans l'espace de travail, ou ajoutez-le de "
                                 "nouveau dans Extensions > Ajouter/Supprimer des extensions.")},
        {1, QStringLiteral("Deutsch"),
         prefix + QStringLiteral("The extension program \"%1\" could not be started (Permission denied). Check that it is "
                                 "a program and that it may be run (its run permission).")},
    };
    for (const Case& c : cases) {
        LanguageScope lng(c.language);
        // Made anew for each case, so warnings do not carry over. It also covers the arg() call in
        // the comparison below, which would warn if the expected text had no place for the path.
        WarningsSeen warnings;
        form->findChild<QMenu*>("runToolStripMenuItem")->actions().at(c.item)->trigger();
        EXPECT_EQ(dialogs->messages.back().text, c.text.arg(form->findChild<QMenu*>("runToolStripMenuItem")->actions().at(c.item)->objectName()));
        EXPECT_EQ(warnings.texts, QStringList()) << c.language.toStdString();
    }
    // Exactly one message for each failed start.
    EXPECT_EQ(dialogs->messages.size(), std::size(cases));
}

// Adds the SVS input files and an empty program folder to the workspace fixture. Each test decides
// whether a viewer is in that folder and what kind.
class SvsTest : public AddonsTest {
protected:
    QString svsFolder;
    void SetUp() override
    {
        AddonsTest::SetUp();
        // Copies of the fixture files are used, so a test may delete or change them.
        for (const char* f : {"plots.txt", "trees.txt"})
            ASSERT_TRUE(TestUtil::writeBytes(ws.filePath(QString::fromLatin1(f)),
                                             TestUtil::readBytes(TestUtil::fixture(QStringLiteral("svs/") + QString::fromLatin1(f)))));
        ASSERT_TRUE(TestUtil::writeBytes(ws.filePath(QStringLiteral("form.trf")), "trf\n"));
        svsFolder = exe.filePath(QStringLiteral("svsprog"));
        QDir().mkpath(svsFolder);
    }
    // Answers the paths dialog with the workspace's files, then ticks `quickIndex` of the
    // quick selection (or nothing) in the selection dialog and confirms.
    void setUp(int quickIndex)
    {
        // The answers are used in the order they are queued: the paths dialog comes first, the
        // selection dialog second. Swapping them would cast each dialog to the wrong class.
        dialogs->execAnswers.push_back([this](QDialog& d) {
            auto& f = static_cast<Kelvo::SvsSetupForm_1&>(d);
            // The load handler is called by hand before the boxes are filled, in the order a user
            // would meet them.
            f.SvsSetupForm_1_Load();
            f.textBoxDirectory->setText(svsFolder);
            // A bare file name, which is looked up in the workspace: the settings end up with its
            // full path.
            f.textBoxTrfFile->setText(QStringLiteral("form.trf"));
            f.textBoxPlotsInfos->setText(ws.filePath(QStringLiteral("plots.txt")));
            f.textBoxTreeDBH->setText(ws.filePath(QStringLiteral("trees.txt")));
            f.buttonOK_Click();
            return f.result();
        });
        dialogs->execAnswers.push_back([quickIndex](QDialog& d) {
            auto& s = static_cast<Kelvo::SVSSetup&>(d);
            if (quickIndex >= 0) {
                // The index is set first, then the handler is called to act on it. An index past
                // the end leaves the combo box with no current item.
                s.comboBox2->setCurrentIndex(quickIndex);
                s.comboBox2_SelectedIndexChanged();
            }
            s.svsBtnOk_Click();
            return s.result();
        });
        form->SVSSetupToolStripMenuItem_Click();
    }
    QString inCwd(const char* name) const { return cwd.filePath(QString::fromLatin1(name)); }
};

TEST_F(SvsTest, SetupThenStartExportsTheYearsAndStartsTheViewerWithoutWaiting)
{
    startIn();
    const QString viewer = svsFolder + "/winsvs.exe";
    // Sleeps 1500 ms, long enough to find it still running when the start handler has returned.
    installFake(QStringLiteral("fake_svs"), viewer, 1500);
    setUp(0); // P1, plot 1 (last year 20, step 10): All = 0, 10, 20
    EXPECT_EQ(dialogs->execDialogs, (QStringList{"SvsSetupForm_1", "SVSSetup"}));
    EXPECT_EQ(form->workspaceSettings().SVSDirectory, svsFolder);
    EXPECT_EQ(form->workspaceSettings().initPathSVS, ws.filePath(QStringLiteral("form.trf")));
    EXPECT_TRUE(logLines().contains(QStringLiteral("SVS directory: ") + svsFolder));
    EXPECT_TRUE(logLines().contains(QStringLiteral("Initialization file (SVS): ") + ws.filePath(QStringLiteral("form.trf"))));
    // One path per line, in the order program folder, form file, plots file, trees file.
    EXPECT_EQ(TestUtil::readBytes(ws.filePath(QStringLiteral("$SvsSettings_BRANTIX.txt"))),
              utf8(svsFolder + "\r\n" + ws.filePath(QStringLiteral("form.trf")) + "\r\n" + ws.filePath(QStringLiteral("plots.txt"))
                   + "\r\n" + ws.filePath(QStringLiteral("trees.txt")) + "\r\n"));
    EXPECT_EQ(form->addons().infoTrees().YearList, (QList<int>{0, 10, 20}));

    // Year 20 has no tree: nothing is written and the viewer is not started.
    form->SVSStartToolStripMenuItem1_Click();
    // Years 0 and 10 could be written, yet the one year without trees stops the whole export. That
    // is why Year0.SVS must not exist either.
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(dialogs->messages[0].text.contains(QStringLiteral("year 20"))) << dialogs->messages[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(inCwd("SVS/TreeListIndex.SVS")));
    EXPECT_FALSE(QFileInfo::exists(inCwd("SVS/Year0.SVS")));
    EXPECT_TRUE(record(viewer).isEmpty());

    // infoTrees() gives access to the stored selection itself, so the years can be replaced
    // without going through the dialogs again.
    form->addons().infoTrees().YearList = {0, 10};
    form->SVSStartToolStripMenuItem1_Click();
    EXPECT_EQ(dialogs->messages.size(), 1u);
    EXPECT_FALSE(finished(viewer)); // not waited for
    // One line for each year: a title, then the file's path relative to the current folder. The
    // viewer therefore has to run in that folder, which the CWD check below confirms.
    EXPECT_EQ(TestUtil::readBytes(inCwd("SVS/TreeListIndex.SVS")),
              "#TREELISTINDEX\r\n\"Plot_ID P1, Plot 1, Year 0.\" \"SVS/Year0.SVS\"\r\n"
              "\"Plot_ID P1, Plot 1, Year 10.\" \"SVS/Year10.SVS\"\r\n");
    const QByteArray year0 = TestUtil::readBytes(inCwd("SVS/Year0.SVS"));
    EXPECT_TRUE(year0.startsWith("#PLOTORIGIN  0 0\r\n#PLOTSIZE    20 20\r\n"));
    EXPECT_TRUE(year0.contains(utf8("#TREEFORM    " + ws.filePath(QStringLiteral("form.trf")) + "\r\n")));
    EXPECT_TRUE(QFileInfo::exists(inCwd("SVS/Year10.SVS")));
    QElapsedTimer t;
    t.start();
    // Polls every 50 ms for at most ten seconds, so a viewer that never ends makes the test fail
    // instead of hang.
    while (!finished(viewer) && t.elapsed() < 10000)
        QThread::msleep(50);
    EXPECT_TRUE(finished(viewer));
    EXPECT_EQ(arguments(viewer), (QStringList{"SVS/TreeListIndex.SVS"}));
    EXPECT_EQ(recorded(viewer, QStringLiteral("CWD")), QDir(cwd.path()).canonicalPath());
    EXPECT_EQ(form->addons().SVSProgPath(), viewer);
}

TEST_F(SvsTest, StartWithoutYearsOrWithoutTheViewerSaysWhatIsMissing)
{
    startIn();
    // `english` picks the expected text. These messages fall back to French for a third language,
    // unlike the texts about a program that failed to start, which fall back to English.
    struct Case {
        QString language;
        bool english;
    } cases[] = {{QStringLiteral("English"), true}, {QStringLiteral("Fran\u00E7ais"), false}, {QStringLiteral("Deutsch"), false}};
    for (const Case& c : cases) {
        LanguageScope lng(c.language);
        form->SVSStartToolStripMenuItem1_Click();
        EXPECT_EQ(dialogs->messages.back().text,
                  c.english ? QStringLiteral("Select one or more year under 'Visual add-ons->SVS->Setup'.")
                            : QStringLiteral("S\u00E9lectionnez une ou plusieurs ann\u00E9es dans 'Modules visuels->SVS->Configurer'."));
    }
    // The index file is written all the same, with its first line only.
    EXPECT_EQ(TestUtil::readBytes(inCwd("SVS/TreeListIndex.SVS")), "#TREELISTINDEX\r\n");

    setUp(2); // every 20-year interval is not offered (20 / 10 = 2): index 2 does not exist
    // Confirming with no year selected gives this message and leaves the list of years empty.
    EXPECT_EQ(dialogs->messages.back().text, QStringLiteral("Please select one or more year."));
    EXPECT_TRUE(form->addons().infoTrees().YearList.isEmpty());
    setUp(0);
    // With a year chosen, the export goes through. What is missing now is winsvs.exe, which this
    // test never puts in the program folder.
    form->addons().infoTrees().YearList = {0};
    for (const Case& c : cases) {
        LanguageScope lng(c.language);
        form->SVSStartToolStripMenuItem1_Click();
        EXPECT_TRUE(dialogs->messages.back().text.startsWith(c.english ? QStringLiteral("The path of the SVS program is unknown.")
                                                                       : QStringLiteral("Le chemin du programme SVS est inconnue.")));
    }
    // The files are written all the same.
    EXPECT_TRUE(QFileInfo::exists(inCwd("SVS/Year0.SVS")));
    EXPECT_EQ(TestUtil::readBytes(inCwd("SVS/TreeListIndex.SVS")), "#TREELISTINDEX\r\n\"Plot_ID P1, Plot 1, Year 0.\" \"SVS/Year0.SVS\"\r\n");
}

TEST_F(SvsTest, AViewerThatCannotStartIsNamedWithWhatToCheck)
{
    startIn();
    const QString viewer = svsFolder + "/winsvs.exe";
    // The file exists, so the viewer's path is known and it is the start itself that fails. This
    // is a different case from a folder without winsvs.exe.
    ASSERT_TRUE(TestUtil::writeBytes(viewer, "not a program")); // no run permission
    setUp(0);
    // Narrowed to year 0, because the selection 0, 10, 20 made by setUp would stop at year 20,
    // which has no trees.
    form->addons().infoTrees().YearList = {0};
    struct Case {
        QString language;
        QString text;
    } cases[] = {
        {QStringLiteral("English"), QStringLiteral("The SVS program \"%1\" could not be started (Permission denied). Check "
                                                   "that it is a program and that it may be run (its run permission).")},
        {Francais(), QStringLiteral("Le programme SVS \"%1\" n'a pas pu \u00EAtre lanc\u00E9 (Permission denied). V\u00E9rifiez "
                                    "que c'est bien un programme et qu'il peut \u00EAtre ex\u00E9cut\u00E9 (droit "
                                    "d'ex\u00E9cution).")},
    };
    for (const Case& c : cases) {
        LanguageScope lng(c.language);
        WarningsSeen warnings;
        form->SVSStartToolStripMenuItem1_Click();
        // The whole message is compared, with the viewer's full path in it.
        EXPECT_EQ(dialogs->messages.back().text, c.text.arg(viewer));
        EXPECT_EQ(warnings.texts, QStringList()) << c.language.toStdString();
    }
    // The files were written before the start failed.
    EXPECT_TRUE(QFileInfo::exists(inCwd("SVS/Year0.SVS")));
}

// Makes one good export, then one that must fail halfway, and compares the files byte for byte
// with those of the first.
TEST_F(SvsTest, AYearThatCannotBeWrittenKeepsTheLastExportAndStartsNothing)
{
    startIn();
    const QString viewer = svsFolder + "/winsvs.exe";
    // No sleep: the first export's viewer should end at once, since this test is not about
    // waiting.
    installFake(QStringLiteral("fake_svs"), viewer, 0);
    setUp(0);
    // Plot Q7 3 first, year 0.
    form->addons().infoTrees() = Kelvo::SVSSetup::InfoTrees{QStringLiteral("Q7"), 3, {0}};
    form->SVSStartToolStripMenuItem1_Click();
    ASSERT_TRUE(dialogs->messages.empty());
    QElapsedTimer t;
    t.start();
    // The viewer must have ended before its record is removed. A late line would create the record
    // again and look like a second start.
    while (!finished(viewer) && t.elapsed() < 10000)
        QThread::msleep(50);
    ASSERT_TRUE(finished(viewer));
    QFile::remove(viewer + ".record");
    // The state to be kept: both files belong to plot Q7.
    const QByteArray index = TestUtil::readBytes(inCwd("SVS/TreeListIndex.SVS"));
    const QByteArray year0 = TestUtil::readBytes(inCwd("SVS/Year0.SVS"));
    ASSERT_TRUE(index.contains("Plot_ID Q7"));

    // Then P1 1 in years 0 and 10, while a folder stands where year 10 goes.
    QDir().mkpath(inCwd("SVS/Year10.SVS"));
    // Year 0 can be written and year 10 cannot. Had the export replaced its files one by one,
    // Year0.SVS would now hold P1 in place of Q7.
    form->addons().infoTrees() = Kelvo::SVSSetup::InfoTrees{QStringLiteral("P1"), 1, {0, 10}};
    form->SVSStartToolStripMenuItem1_Click();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(dialogs->messages[0].text.contains(inCwd("SVS/Year10.SVS"))) << dialogs->messages[0].text.toStdString();
    EXPECT_TRUE(dialogs->messages[0].text.endsWith(QStringLiteral("Nothing was exported: the SVS files are as they were.")));
    EXPECT_EQ(TestUtil::readBytes(inCwd("SVS/TreeListIndex.SVS")), index);
    EXPECT_EQ(TestUtil::readBytes(inCwd("SVS/Year0.SVS")), year0);
    // The viewer is not waited for, so one started by mistake needs a moment to write its record
    // before the check means anything.
    QThread::msleep(300);
    EXPECT_TRUE(record(viewer).isEmpty()); // not started
}

TEST_F(SvsTest, AnInputFileThatCannotBeReadIsReportedAtSetUp)
{
    startIn();
    // Written out here instead of calling setUp(), because a file has to vanish while the dialog
    // is being answered, and because no answer is queued for a selection dialog that should not
    // open.
    dialogs->execAnswers.push_back([this](QDialog& d) {
        auto& f = static_cast<Kelvo::SvsSetupForm_1&>(d);
        f.textBoxDirectory->setText(svsFolder);
        f.textBoxTrfFile->setText(QStringLiteral("form.trf"));
        f.textBoxPlotsInfos->setText(ws.filePath(QStringLiteral("plots.txt")));
        f.textBoxTreeDBH->setText(ws.filePath(QStringLiteral("trees.txt")));
        // The check of the paths happens in this call, with trees.txt still there. The files are
        // read after the dialog has returned, when it is gone.
        f.buttonOK_Click();
        // Gone between the check and the reading.
        QFile::remove(ws.filePath(QStringLiteral("trees.txt")));
        return f.result();
    });
    form->SVSSetupToolStripMenuItem_Click();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(dialogs->messages[0].text.startsWith(QStringLiteral("These files could not be read:\n\n") + ws.filePath(QStringLiteral("trees.txt"))))
        << dialogs->messages[0].text.toStdString();
    // The paths were confirmed and are kept; the selection dialog is not shown on an empty table.
    EXPECT_EQ(dialogs->execDialogs, (QStringList{"SvsSetupForm_1"}));
    EXPECT_EQ(form->workspaceSettings().SVStreeDBHfile, ws.filePath(QStringLiteral("trees.txt")));
}

TEST_F(SvsTest, CancelledPathsChangeNothing)
{
    startIn();
    // With no answer queued the dialog counts as cancelled.
    form->SVSSetupToolStripMenuItem_Click();
    EXPECT_EQ(dialogs->execDialogs, (QStringList{"SvsSetupForm_1"}));
    EXPECT_FALSE(form->workspaceSettings().SVSDirectory);
    // No trees were read either: the pointer is still null.
    EXPECT_FALSE(form->addons().simulationTrees());
    EXPECT_FALSE(QFileInfo::exists(ws.filePath(QStringLiteral("$SvsSettings_BRANTIX.txt"))));
}

// Adds the setup dialog of QGIS to the base fixture. The path is kept through the dialog here, but
// the start test sets it directly.
class QgisTest : public AddonsTest {
protected:
    QString settingsPath() const { return ws.filePath(QStringLiteral("$QgisSettings_BRANTIX.txt")); }
    void setUpQgis(const QString& folder, const QString& project, bool ok = true)
    {
        // Captures copies of the arguments. With `ok` false the boxes are still filled before
        // Cancel is pressed, so a test can see that typed values are dropped.
        dialogs->execAnswers.push_back([=](QDialog& d) {
            auto& q = static_cast<Kelvo::QGISSetup&>(d);
            q.QGISSetup_Load();
            q.QGISDirTb->setText(folder);
            q.QGISProjectTb->setText(project);
            if (ok)
                q.QGISOkBtn_Click();
            else
                q.QGISCancelBtn_Click();
            return q.result();
        });
        form->QGISsetupToolStripMenuItem_Click();
    }
};

TEST_F(QgisTest, TheBinFolderRuleLooksAtTheLastFolderName)
{
    startIn();
    const QString project = ws.filePath(QStringLiteral("p.qgs"));
    // "bin" is added unless the last folder is named exactly that. A closing slash is ignored and
    // kept, "Bin" does not count because case matters, and "QGISbin" does not count because the
    // whole name is compared, not its ending.
    struct Case {
        const char* chosen;
        const char* kept;
    } cases[] = {
        {"/opt/QGIS", "/opt/QGIS/bin"},
        {"/opt/QGIS/bin", "/opt/QGIS/bin"},
        {"/opt/QGIS/bin/", "/opt/QGIS/bin/"},
        {"/opt/QGIS/Bin", "/opt/QGIS/Bin/bin"},
        {"/opt/QGISbin", "/opt/QGISbin/bin"},
    };
    for (const Case& c : cases) {
        // The same window serves all cases, so each one replaces the path kept by the one before.
        setUpQgis(QString::fromLatin1(c.chosen), project);
        EXPECT_EQ(form->workspaceSettings().QGISProgPath, QString::fromLatin1(c.kept)) << c.chosen;
    }
    EXPECT_TRUE(logLines().contains(QStringLiteral("QGIS bin directory: /opt/QGIS/bin")));
    EXPECT_TRUE(logLines().contains(QStringLiteral("QGIS project directory: ") + project));
    // The file holds the last case alone: it is rewritten at each change, not added to.
    EXPECT_EQ(TestUtil::readBytes(settingsPath()), utf8("/opt/QGISbin/bin\r\n" + project + "\r\n"));

    // The same values again: nothing logged, nothing written.
    QFile::remove(settingsPath());
    // The file is removed and the log counted beforehand, so a needless write or log line would
    // show. The path given already ends in bin and is kept as it is.
    const int lines = form->findChild<QListWidget*>("lbLog")->count();
    setUpQgis(QStringLiteral("/opt/QGISbin/bin"), project);
    EXPECT_EQ(form->findChild<QListWidget*>("lbLog")->count(), lines);
    EXPECT_FALSE(QFileInfo::exists(settingsPath()));
}

TEST_F(QgisTest, CancelOnFirstUseLeavesEverythingUnset)
{
    startIn();
    const int lines = form->findChild<QListWidget*>("lbLog")->count();
    // Both boxes get valid-looking values before Cancel, so anything kept would be seen in the
    // settings, the log or the file.
    setUpQgis(QStringLiteral("/opt/QGIS"), ws.filePath(QStringLiteral("p.qgs")), false);
    EXPECT_FALSE(form->workspaceSettings().QGISProgPath);
    EXPECT_FALSE(form->workspaceSettings().QGISProjectPath);
    EXPECT_EQ(form->findChild<QListWidget*>("lbLog")->count(), lines);
    EXPECT_FALSE(QFileInfo::exists(settingsPath()));
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(QgisTest, StartRunsTheScriptOnTheProjectAndWaits)
{
    startIn();
    // A space in the folder, and a space and quotes in the project name, would break a command
    // line put together without care.
    const QString bin = exe.filePath(QStringLiteral("QGIS 3/bin"));
    const QString script = bin + "/qgis-ltr.bat";
    const QString project = ws.filePath(QStringLiteral("my maps/p \"1\".qgs"));
    QDir().mkpath(QFileInfo(project).absolutePath());
    ASSERT_TRUE(TestUtil::writeBytes(project, "<qgis/>\n"));

    // What is missing is said before anything starts.
    form->QGISstartToolStripMenuItem_Click();
    // Both settings are still unset, and one message names both problems. The project file on disk
    // makes no difference until the settings point to it.
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(dialogs->messages[0].text.contains(QStringLiteral("QGIS folder not found")));
    EXPECT_TRUE(dialogs->messages[0].text.contains(QStringLiteral("QGIS project not found")));
    // Set directly, so the rule that adds "bin" in the dialog plays no part.
    form->workspaceSettings().QGISProgPath = bin;
    QDir().mkpath(bin);
    form->workspaceSettings().QGISProjectPath = project;
    form->QGISstartToolStripMenuItem_Click(); // the folder has no script yet
    ASSERT_EQ(dialogs->messages.size(), 2u);
    EXPECT_TRUE(dialogs->messages[1].text.startsWith(QStringLiteral("QGISstartToolStripMenuItem_Click ")));
    // The text names the full path of the script and gives the system's reason. Here a space
    // follows the handler's name, unlike in the extension messages.
    EXPECT_EQ(dialogs->messages[1].text,
              QStringLiteral("QGISstartToolStripMenuItem_Click The QGIS script \"%1\" could not be started (No such file or "
                             "directory). Check the QGIS folder under QGIS > Setup...: its \"bin\" folder must hold qgis-ltr.bat.")
                  .arg(script));

    // The default sleep of 400 ms applies, so an END line right after the click proves the wait.
    installFake(QStringLiteral("fake_qgis"), script);
    form->QGISstartToolStripMenuItem_Click();
    EXPECT_EQ(dialogs->messages.size(), 2u);
    EXPECT_TRUE(finished(script)); // waited for
    EXPECT_EQ(recorded(script, QStringLiteral("ROLE")), QStringLiteral("qgis"));
    // The path arrives as one argument with its space and quotes unchanged.
    EXPECT_EQ(arguments(script), (QStringList{"--project", project}));
    EXPECT_EQ(recorded(script, QStringLiteral("CWD")), QDir(cwd.path()).canonicalPath());

    // The folder is valid by now, so the message must name the project and leave the folder out.
    form->workspaceSettings().QGISProjectPath = ws.filePath(QStringLiteral("gone.qgs"));
    form->QGISstartToolStripMenuItem_Click();
    EXPECT_TRUE(dialogs->messages.back().text.contains(QStringLiteral("QGIS project not found: ") + ws.filePath(QStringLiteral("gone.qgs"))));
    EXPECT_FALSE(dialogs->messages.back().text.contains(QStringLiteral("QGIS folder not found")));
}
