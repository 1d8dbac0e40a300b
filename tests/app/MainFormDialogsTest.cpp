#include "MainFormTestSupport.h"

#include "AboutForm.h"
#include "GlobalOptionsForm.h"
#include "LanguageHelper.h"
#include "NewWorkspaceForm.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using Kelvo::GlobalOptionsForm;
using Kelvo::NewWorkspaceForm;
using TestUtil::readBytes;
using TestUtil::writeBytes;

namespace {
// Answers the language chooser: picks `language` and presses OK (or Cancel).
std::function<int(QDialog&)> chooseLanguage(const QString& language, bool ok = true)
{
    // Both values are captured by copy because the answer runs later, when the dialog is executed.
    // findText gives -1 for a language that is not listed, which leaves the box without a
    // selection. The result set by the handler is returned as the outcome of the dialog.
    return [language, ok](QDialog& d) {
        auto& f = dynamic_cast<GlobalOptionsForm&>(d);
        f.optionsLanguageSelectioncmbbx->setCurrentIndex(f.optionsLanguageSelectioncmbbx->findText(language));
        if (ok)
            f.optionsBtnOK_Click();
        else
            f.optionsBtnCancel_Click();
        return f.result();
    };
}
} // namespace

TEST_F(MainFormTest, LanguageSwitchAtRunTime)
{
    installLabelFiles();
    writeDefaults(utf8(ws.path()) + "\r\nEnglish\r\n");
    start();
    EXPECT_EQ(form->findChild<QMenu*>("fileTsItem")->title(), QStringLiteral("&File"));

    // Cancel changes nothing.
    dialogs->execAnswers.push_back(chooseLanguage(Francais(), false));
    form->globalOptionsTsItem_Click();
    EXPECT_EQ(Languages::getInitLng(), QStringLiteral("English"));
    EXPECT_EQ(form->findChild<QMenu*>("fileTsItem")->title(), QStringLiteral("&File"));

    dialogs->execAnswers.push_back(chooseLanguage(Francais()));
    form->globalOptionsTsItem_Click();
    EXPECT_EQ(dialogs->execDialogs.last(), QStringLiteral("GlobalOptionsForm"));
    EXPECT_EQ(Languages::getInitLng(), Francais());
    EXPECT_TRUE(Helper::LanguageHelper::IsFrancais());
    EXPECT_EQ(form->findChild<QMenu*>("fileTsItem")->title(), QStringLiteral("&Fichier"));
    EXPECT_EQ(form->findChild<QAction*>("simpleGraphSinglePlotGraphTsItem")->text(), QStringLiteral("&R\u00E9sultat unique"));
    EXPECT_EQ(form->findChild<QLabel*>("workplaceLbl")->text(), QStringLiteral("Espace de travail : "));
    EXPECT_EQ(defaults(), utf8(ws.path()) + "\r\n" + utf8(Francais()) + "\r\n");
    EXPECT_EQ(readBytes(ws.filePath(QStringLiteral("$Language_BRANTIX.txt"))), utf8(Francais()) + "\r\n");

    // The chooser itself is shown in French now, with the current language selected.
    {
        GlobalOptionsForm chooser;
        EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Options g\u00E9n\u00E9rales"));
        EXPECT_EQ(chooser.optionsBtnCancel->text(), QStringLiteral("Annuler"));
        EXPECT_EQ(chooser.optionsLanguageSelectioncmbbx->currentText(), Francais());
    }

    dialogs->execAnswers.push_back(chooseLanguage(QStringLiteral("English")));
    form->globalOptionsTsItem_Click();
    EXPECT_EQ(form->findChild<QMenu*>("fileTsItem")->title(), QStringLiteral("&File"));
    EXPECT_EQ(form->findChild<QAction*>("aboutToolStripMenuItem")->text(), QStringLiteral("&About"));
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(MainFormTest, SwitchToALanguageWithoutTextsKeepsTheCurrentOnes)
{
    installLabelFiles();
    QByteArray lng = readBytes(cwd.filePath(QStringLiteral("Interface.lng")));
    // Offer a third language whose section has a single key.
    lng.replace("DispLng:\n", "DispLng:\n  - language: \"Deutsch\"\n");
    lng += "\nDeutsch:\n  - {name: \"exitTsItem\", text: \"&Beenden\", desc: \"\"}\n";
    ASSERT_TRUE(writeBytes(cwd.filePath(QStringLiteral("Interface.lng")), lng));
    writeDefaults(utf8(ws.path()) + "\r\n" + utf8(Francais()) + "\r\n");
    start();
    dialogs->execAnswers.push_back(chooseLanguage(QStringLiteral("Deutsch")));
    form->globalOptionsTsItem_Click();
    EXPECT_EQ(form->findChild<QAction*>("exitTsItem")->text(), QStringLiteral("&Beenden"));
    EXPECT_EQ(form->findChild<QMenu*>("fileTsItem")->title(), QStringLiteral("&Fichier")); // no key: keeps its French text
    EXPECT_FALSE(Helper::LanguageHelper::IsEnglish());
    EXPECT_EQ(defaults(), utf8(ws.path()) + "\r\nDeutsch\r\n");
}

TEST_F(MainFormTest, SwitchToALanguageWithoutSectionIsReportedAndStillSaved)
{
    installLabelFiles();
    QByteArray lng = readBytes(cwd.filePath(QStringLiteral("Interface.lng")));
    lng.replace("DispLng:\n", "DispLng:\n  - language: \"Deutsch\"\n");
    ASSERT_TRUE(writeBytes(cwd.filePath(QStringLiteral("Interface.lng")), lng));
    writeDefaults(utf8(ws.path()) + "\r\n" + utf8(Francais()) + "\r\n");
    start();
    dialogs->execAnswers.push_back(chooseLanguage(QStringLiteral("Deutsch")));
    form->globalOptionsTsItem_Click();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(dialogs->messages[0].text.contains(QStringLiteral("Deutsch")));
    EXPECT_EQ(Languages::getInitLng(), QStringLiteral("Deutsch"));
    EXPECT_EQ(form->findChild<QMenu*>("fileTsItem")->title(), QStringLiteral("&Fichier")); // empty table: texts stay
    EXPECT_EQ(defaults(), utf8(ws.path()) + "\r\nDeutsch\r\n");
    EXPECT_EQ(readBytes(ws.filePath(QStringLiteral("$Language_BRANTIX.txt"))), "Deutsch\r\n");
}

TEST_F(MainFormTest, LanguageChooserOnAMalformedFileIsReported)
{
    installLabelFiles();
    writeDefaults(utf8(ws.path()) + "\r\n" + utf8(Francais()) + "\r\n");
    start();
    // The file is spoiled after start(), so the form has already loaded its French texts and the
    // unclosed list is first met when the chooser is built.
    ASSERT_TRUE(writeBytes(cwd.filePath(QStringLiteral("Interface.lng")), "English: [\n"));
    // Counted after start(), so the main form's own components are part of both numbers and a
    // difference could come just from the chooser.
    const int registered = Languages::ComponentCount();
    form->globalOptionsTsItem_Click();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(dialogs->execDialogs.isEmpty()); // never shown
    EXPECT_EQ(Languages::getInitLng(), Francais());
    EXPECT_EQ(Languages::ComponentCount(), registered); // the dialog's controls are gone again
    EXPECT_EQ(logLines().last(), dialogs->messages[0].text);
}

TEST_F(MainFormTest, LanguageChooserWithoutLabelFileOffersTheCurrentLanguage)
{
    // No label files are installed here, so the chooser has no list to read and falls back to one
    // entry, the current language.
    start();
    GlobalOptionsForm chooser;
    ASSERT_EQ(chooser.optionsLanguageSelectioncmbbx->count(), 1);
    EXPECT_EQ(chooser.optionsLanguageSelectioncmbbx->currentText(), QStringLiteral("English"));
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Global Options"));
    EXPECT_EQ(chooser.size(), QSize(225, 128));
}

TEST_F(MainFormTest, NewWorkspaceRefusals)
{
    writeDefaults(utf8(ws.path()) + "\r\nEnglish\r\n");
    start();
    QTemporaryDir place;
    // One existing folder and one existing file give two different obstacles: the folder is found
    // by the check on the name, the file makes the creation itself fail.
    ASSERT_TRUE(QDir(place.path()).mkdir(QStringLiteral("taken")));
    ASSERT_TRUE(writeBytes(place.filePath(QStringLiteral("afile")), "x"));
    struct Case {
        QString name, location, message;
    };
    // The rows follow the three refusals: location missing, name not valid, folder already there.
    // An empty location counts as missing. An empty name passes the name check, as the
    // IsValidFileName test also shows, and then stands for the location itself, which exists;
    // hence the message about an existing folder.
    const Case cases[] = {
        {QStringLiteral("w"), QString(), QStringLiteral("This path does not exist")},
        {QStringLiteral("w"), place.filePath(QStringLiteral("nowhere")), QStringLiteral("This path does not exist")},
        {QStringLiteral("a:b"), place.path(), QStringLiteral("This is not a valid file name")},
        {QStringLiteral("a/b"), place.path(), QStringLiteral("This is not a valid file name")},
        {QStringLiteral("a\\b"), place.path(), QStringLiteral("This is not a valid file name")},
        {QString(), place.path(), QStringLiteral("Oops, there is already a folder with that name")},
        {QStringLiteral("taken"), place.path(), QStringLiteral("Oops, there is already a folder with that name")},
    };
    for (const Case& c : cases) {
        // Messages add up over the test, so they are cleared for the count of one to belong to
        // this case.
        dialogs->messages.clear();
        NewWorkspaceForm dlg;
        dlg.textBox_workspaceName->setText(c.name);
        dlg.textBox_workspacePath->setText(c.location);
        dlg.button_create_Click();
        ASSERT_EQ(dialogs->messages.size(), 1u) << c.name.toStdString();
        EXPECT_EQ(dialogs->messages[0].text, c.message) << c.name.toStdString() << " in " << c.location.toStdString();
        EXPECT_TRUE(dialogs->messages[0].caption.isEmpty());
        EXPECT_FALSE(dlg.CreatedDirectory());
        EXPECT_EQ(dlg.textBox_workspaceName->text(), c.name); // the dialog stays with its texts
    }
    // The folder cannot be created (a file has that name): the failure's text, the dialog stays.
    dialogs->messages.clear();
    // The name is valid and no folder has it, so this gets past the checks above and fails at the
    // creation step.
    NewWorkspaceForm dlg;
    dlg.textBox_workspaceName->setText(QStringLiteral("afile"));
    dlg.textBox_workspacePath->setText(place.path());
    dlg.button_create_Click();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(dialogs->messages[0].text.contains(QStringLiteral("afile")));
    EXPECT_FALSE(dlg.CreatedDirectory());
}

TEST_F(MainFormTest, NewWorkspaceCreatesAndSwitches)
{
    writeDefaults(utf8(ws.path()) + "\r\nEnglish\r\n");
    ASSERT_TRUE(writeBytes(ws.filePath(QStringLiteral("$Extensions_BRANTIX.txt")), "a.exe\r\n"));
    start();
    QTemporaryDir place;
    const QString created = place.filePath(QStringLiteral("forest \u00E9t\u00E9"));
    dialogs->execAnswers.push_back([&](QDialog& d) {
        auto& f = dynamic_cast<NewWorkspaceForm&>(d);
        // Browse fills the location.
        dialogs->folderAnswers.push_back(place.path());
        f.button_browse_Click();
        f.textBox_workspaceName->setText(QStringLiteral("forest \u00E9t\u00E9"));
        f.button_create_Click();
        return f.result();
    });
    form->newWorkplaceToolStripMenuItem_Click();
    EXPECT_EQ(dialogs->folderNewFolderButtons, QList<bool>{false});
    EXPECT_TRUE(QFileInfo(created).isDir());
    EXPECT_EQ(form->WorkplacePath(), created);
    EXPECT_EQ(logLines().last(), QStringLiteral("New workspace created :") + created);
    EXPECT_EQ(defaults(), utf8(created) + "\r\nEnglish\r\n");
    EXPECT_TRUE(form->workspaceSettings().kelvoExtensions_List.isEmpty());
    EXPECT_TRUE(dialogs->messages.empty());

    // Cancel: nothing changes.
    dialogs->execAnswers.push_back([](QDialog& d) {
        dynamic_cast<NewWorkspaceForm&>(d).button_cancel_Click();
        return d.result();
    });
    form->newWorkplaceToolStripMenuItem_Click();
    EXPECT_EQ(form->WorkplacePath(), created);
}

TEST_F(MainFormTest, NewWorkspaceDialogInFrench)
{
    installLabelFiles();
    writeDefaults(utf8(ws.path()) + "\r\n" + utf8(Francais()) + "\r\n");
    start();
    NewWorkspaceForm dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Nouvel espace de travail"));
    EXPECT_EQ(dlg.button_create->text(), QStringLiteral("Cr\u00E9er"));
    EXPECT_EQ(dlg.label_workspacePath->text(), QStringLiteral("Emplacement :"));
    // Messages stay English whatever the language.
    dlg.button_create_Click();
    // Both boxes are still empty, and the missing location is what gets reported, not the empty
    // name.
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].text, QStringLiteral("This path does not exist"));
}

TEST_F(MainFormTest, AvailableProjects)
{
    writeDefaults(utf8(ws.path()) + "\r\nEnglish\r\n");
    ASSERT_TRUE(writeBytes(ws.filePath(QStringLiteral("one.pro")), ""));
    ASSERT_TRUE(writeBytes(ws.filePath(QStringLiteral("two.pro")), ""));
    ASSERT_TRUE(writeBytes(ws.filePath(QStringLiteral("notes.txt")), ""));
    // A folder with the project suffix must not be listed, so the suffix alone does not make a
    // project.
    ASSERT_TRUE(QDir(ws.path()).mkdir(QStringLiteral("folder.pro")));
    start();
    form->availableProjectToolStripMenuItem_Click();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    const QString text = dialogs->messages[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Available project in the workspace : \n")));
    // One line break ends the heading and one ends each project: 1 + 2 = 3, so notes.txt and
    // folder.pro add no line.
    EXPECT_EQ(text.count(QLatin1Char('\n')), 3);
    EXPECT_TRUE(text.contains(QStringLiteral("\t-one.pro\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\t-two.pro\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("folder.pro")));

    // An empty workspace: the heading alone. A missing one: the failure's text.
    QTemporaryDir empty;
    // The messages are not cleared in this test, so the next two commands are found at indexes 1
    // and 2.
    form->setWorkplacePath(empty.path());
    form->availableProjectToolStripMenuItem_Click();
    EXPECT_EQ(dialogs->messages[1].text, QStringLiteral("Available project in the workspace : \n"));
    form->setWorkplacePath(empty.filePath(QStringLiteral("gone")));
    form->availableProjectToolStripMenuItem_Click();
    ASSERT_EQ(dialogs->messages.size(), 3u);
    EXPECT_TRUE(dialogs->messages[2].text.contains(QStringLiteral("gone")));
}

TEST_F(MainFormTest, AboutBox)
{
    installLabelFiles();
    writeDefaults(utf8(ws.path()) + "\r\n" + utf8(Francais()) + "\r\n");
    start();
    form->aboutToolStripMenuItem_Click();
    EXPECT_EQ(dialogs->execDialogs.last(), QStringLiteral("AboutForm"));
    // This second box is built after French is active, yet its label is English until
    // AboutForm_Load runs; the constructor alone does not translate it.
    Kelvo::AboutForm about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("TIVAN-QRN"));
    EXPECT_EQ(about.aboutTitlelbl->text(), QStringLiteral("Programmers:"));
    about.AboutForm_Load();
    EXPECT_EQ(about.aboutTitlelbl->text(), QStringLiteral("Programmeurs : "));
    // Compared with the label table instead of a literal, so the wording can change in the label
    // file without touching this test.
    EXPECT_EQ(about.aboutOrglbl->text(), Languages::Text(QStringLiteral("aboutOrglbl")));
    EXPECT_EQ(about.button1->text(), QStringLiteral("Ok"));
}

TEST(MainForm, IsValidFileName)
{
    struct Case {
        QString name;
        bool valid;
    };
    // An empty name counts as valid, so callers have to deal with it themselves. The refused
    // characters are those Windows does not allow in file names, including control characters;
    // 0x1F is the last one before the space.
    const Case cases[] = {
        {QString(), true},
        {QStringLiteral("forest plots 2017"), true},
        {QStringLiteral("\u00E9t\u00E9.d"), true},
        {QStringLiteral("a:b"), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("a\\b"), false},
        {QStringLiteral("a*"), false},
        {QStringLiteral("a?"), false},
        {QStringLiteral("\"a\""), false},
        {QStringLiteral("<a>"), false},
        {QStringLiteral("a|b"), false},
        {QStringLiteral("a\tb"), false},
        {QString(QChar(0x1F)), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kelvo::KelvoMainForm::IsValidFileName(c.name), c.valid) << c.name.toStdString();
}

TEST_F(MainFormTest, LanguageChooserWithAnEmptyListChangesNothing)
{
    writeDefaults(utf8(ws.path()) + "\r\nEnglish\r\n");
    start();
    // Written after start(), so the main form is already loaded and just the chooser meets the
    // empty list.
    ASSERT_TRUE(writeBytes(cwd.filePath(QStringLiteral("Interface.lng")), "DispLng: []\nEnglish: []\n"));
    dialogs->execAnswers.push_back([](QDialog& d) {
        auto& f = dynamic_cast<GlobalOptionsForm&>(d);
        EXPECT_EQ(f.optionsLanguageSelectioncmbbx->count(), 0);
        // With no entry there is no selection, so pressing OK leaves the OK flag false and the
        // caller has nothing to apply.
        f.optionsBtnOK_Click();
        EXPECT_FALSE(f.OK);
        return f.result();
    });
    // A marker in place of the real contents: any save of the defaults during the command would
    // replace it.
    ASSERT_TRUE(writeBytes(defaultsPath(), "untouched"));
    form->globalOptionsTsItem_Click();
    EXPECT_EQ(dialogs->execDialogs.size(), 1);
    EXPECT_EQ(Languages::getInitLng(), QStringLiteral("English"));
    EXPECT_EQ(defaults(), "untouched");
}
