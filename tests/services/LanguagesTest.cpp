/*
 * Label files are written into a temporary folder that is made the current directory, then loaded
 * through Languages. A load takes Interface.lng first and Species.lng second into one table; the
 * tests look at that table, the current language, the LanguagesError thrown and the messages
 * recorded. Table, language and component registry are shared by the whole process, so the fixture
 * empties the table and returns to English after each test. Loads with files parsed ahead are
 * compared with plain loads. The last test stands apart and covers the executable folder and the
 * error box of AppGlobals.
 */
#include "AppGlobals.h"
#include "Languages.h"
#include "LanguageHelper.h"
#include "LanguageString.h"
#include "ScriptedDialogs.h"
#include "TestUtil.h"
#include "Trace.h"
#include "TextFile.h"

#include <QCoreApplication>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

using namespace TestUtil;

namespace {

// The ç is one UTF-16 unit, U+00E7. It matches the section name in a file whose byte 0xE7 is
// decoded as Windows-1252.
const QString Francais = QStringLiteral("Fran\u00E7ais");

// A label file in Windows-1252: "Français" with a one-byte ç, texts with é and ç.
const QByteArray Interface1252 =
    "# other windows add their keys in their own block\n"
    "DispLng:\n"
    "  - language: \"English\"\n"
    "  - language: \"Fran\xE7" "ais\"\n"
    "English:\n"
    "  - {name: \"fileTsItem\", text: \"&File\", desc: \"\"}\n"
    "  - {name: \"okButton\", text: \"OK\", desc: \"the OK button\"}\n"
    "  - {name: \"SomeForm\", text: \"Some window\", desc: \"\"}\n"
    "Fran\xE7" "ais:\n"
    "  - {name: \"fileTsItem\", text: \"&Fichier\", desc: \"\"}\n"
    "  - {name: \"okButton\", text: \"Valid\xE9\", desc: \"\"}\n"
    "  - {name: \"symbols\", text: \"\x85 \x80 \x9C\xE6 \xAB\xA0\xBB\", desc: \"\"}\n"
    "  - {name: \"SomeForm\", text: \"Fen\xEAtre de fran\xE7" "ais\", desc: \"\"}\n";

// cwd is declared after dir, so it would be destroyed first even without TearDown: the process
// leaves the folder before the folder is removed.
class LanguagesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<ScopedCurrentDir> cwd;
    // Messages meant for the user are collected here, so a test can count them and see that
    // failures given to the caller show none.
    ScriptedDialogs dialogs;
    QStringList trace;
    int listener = 0;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        cwd = std::make_unique<ScopedCurrentDir>(dir.path());
        // The listener holds this and appends to trace, so it must not outlive the fixture object.
        listener = Platform::Trace::AddListener([this](const QString& l) { trace << l; });
    }
    void TearDown() override
    {
        Platform::Trace::RemoveListener(listener);
        // The files go first. A load that finds no file cannot fail on what a test wrote; it
        // empties the table and sets the language.
        QFile::remove(dir.filePath(QStringLiteral("Interface.lng")));
        QFile::remove(dir.filePath(QStringLiteral("Species.lng")));
        Languages::LoadLabelsByLanguage(QStringLiteral("English")); // empty table, English again
        cwd.reset();
    }
    // A failed ASSERT in a helper leaves the helper alone: the failure is recorded, but the
    // calling test goes on.
    void write(const QString& name, const QByteArray& bytes) { ASSERT_TRUE(writeBytes(dir.filePath(name), bytes)); }
};

} // namespace

TEST_F(LanguagesTest, LoadsWindows1252TextsAndSetsBothLanguageSwitches)
{
    write(QStringLiteral("Interface.lng"), Interface1252);
    Languages::LoadLabelsByLanguage(Francais);
    EXPECT_EQ(Languages::getInitLng(), Francais);
    EXPECT_TRUE(Helper::LanguageHelper::IsFrancais());
    // Without a field name, Text gives the "text" field; a second argument selects "name" or
    // "desc" instead.
    EXPECT_EQ(Languages::Text(QStringLiteral("okButton")), QStringLiteral("Valid\u00E9"));
    EXPECT_EQ(Languages::Text(QStringLiteral("SomeForm")), QStringLiteral("Fen\u00EAtre de fran\u00E7" "ais"));
    EXPECT_EQ(Languages::Text(QStringLiteral("okButton"), QStringLiteral("name")), QStringLiteral("okButton"));
    // The bytes 0x85, 0x80 and 0x9C tell Windows-1252 from Latin-1: they must become an ellipsis,
    // the euro sign and œ, where Latin-1 has control characters.
    EXPECT_EQ(Languages::Text(QStringLiteral("symbols")), QStringLiteral("\u2026 \u20AC \u0153\u00E6 \u00AB\u00A0\u00BB"));
    EXPECT_EQ(Languages::LabelTable().size(), 4);
    EXPECT_TRUE(dialogs.messages.empty());

    Languages::LoadLabelsByLanguage(QStringLiteral("English"));
    EXPECT_EQ(Languages::Text(QStringLiteral("okButton"), QStringLiteral("desc")), QStringLiteral("the OK button"));
    EXPECT_TRUE(Helper::LanguageHelper::IsEnglish());
}

TEST_F(LanguagesTest, FrenchNameStoredAsUtf8IsADifferentName)
{
    // The same file saved as UTF-8: its section loads under the two-byte name only.
    write(QStringLiteral("Interface.lng"), Platform::DecodeWindows1252(Interface1252).toUtf8());
    // UTF-8 stores ç as the two bytes C3 A7. Read as Windows-1252 they are two characters, so no
    // section has the name asked for, and the load throws.
    EXPECT_THROW(Languages::LoadLabelsByLanguage(Francais), LanguagesError);
    EXPECT_TRUE(Languages::LabelTable().isEmpty());
}

TEST_F(LanguagesTest, MissingFilesAreSkippedSilently)
{
    // A missing file is no failure: the language still changes and the table is left empty. A file
    // that exists but is empty is treated differently and throws, as the YAML test below shows.
    Languages::LoadLabelsByLanguage(Francais);
    EXPECT_TRUE(Languages::LabelTable().isEmpty());
    EXPECT_EQ(Languages::getInitLng(), Francais);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(trace.isEmpty());
}

TEST_F(LanguagesTest, FailuresStopLoadingKeepTheEntriesAndReachTheCaller)
{
    struct Case {
        const char* what;
        QByteArray interface;
        // Entries stored before the bad element stay in the table; nothing after it is read.
        int entriesKept;
    };
    // In "element without text" a is stored, b throws and c is never reached, so one entry is
    // kept. In "key given twice" a and b are stored before the second a throws, so two are kept. A
    // missing section fails before any entry.
    const Case cases[] = {
        {"language missing", "English:\n  - {name: a, text: A, desc: \"\"}\n", 0},
        {"element without text", "Deutsch:\n  - {name: a, text: A, desc: \"\"}\n  - {name: b, desc: \"\"}\n  - {name: c, text: C, desc: \"\"}\n", 1},
        {"value not a text", "Deutsch:\n  - {name: a, text: A, desc: \"\"}\n  - {name: b, text: [1, 2], desc: \"\"}\n", 1},
        {"key given twice", "Deutsch:\n  - {name: a, text: A, desc: \"\"}\n  - {name: b, text: B, desc: \"\"}\n  - {name: a, text: C, desc: \"\"}\n", 2},
        {"section not a list", "Deutsch: hello\n", 0},
    };
    for (const Case& c : cases) {
        write(QStringLiteral("Interface.lng"), c.interface);
        write(QStringLiteral("Species.lng"), "Deutsch:\n  - {code: SP, name: Spruce, sciname: Picea}\n");
        EXPECT_THROW(Languages::LoadLabelsByLanguage(QStringLiteral("Deutsch")), LanguagesError) << c.what;
        // The current language is already the new one although the load failed, so a caller cannot
        // take getInitLng as proof of a full table.
        EXPECT_EQ(Languages::getInitLng(), QStringLiteral("Deutsch")) << c.what;
        EXPECT_EQ(Languages::LabelTable().size(), c.entriesKept) << c.what;
        // Species.lng is valid here, so SP would be found if loading went on. Text gives an empty
        // optional for an unknown key.
        EXPECT_FALSE(Languages::Text(QStringLiteral("SP"), QStringLiteral("code"))) << c.what << ": species read after the failure";
    }
    EXPECT_TRUE(dialogs.messages.empty()); // the caller reports these
}

TEST_F(LanguagesTest, ReadsTheYamlFormsAHandWrittenFileUses)
{
    // Block and flow maps, quoting, comments, empty and null values, anchors and aliases, a key
    // given twice inside one entry (the first counts), and sections of other languages in between.
    write(QStringLiteral("Interface.lng"),
          "Other:\n"
          "  - {name: a, text: other, desc: \"\"}\n"
          "English:\n"
          "  - name: block # a comment\n"
          "    text: 'It''s'\n"
          "    desc: |\n"
          "      two\n"
          "      lines\n"
          "  - {name: empty, text:, desc: ~}\n"
          "  - {name: quotedNull, text: \"~\", desc: null}\n"
          "  - {name: &shared aliased, text: *shared, desc: \"\"}\n"
          "  - {name: twice, text: first, text: second, desc: \"\"}\n"
          "  - {name: \"key: with colon\", text: \"tab\\there\", desc: \"\"}\n"
          "Later:\n"
          "  - {name: a, text: later, desc: \"\"}\n");
    // Key a stands in the sections before and after English; neither may slip into the table,
    // which the last check of this block confirms.
    Languages::LoadLabelsByLanguage(QStringLiteral("English"));
    EXPECT_EQ(Languages::LabelTable().size(), 6);
    EXPECT_EQ(Languages::Text(QStringLiteral("block")), QStringLiteral("It's"));
    // A literal block keeps its line breaks, the last one included.
    EXPECT_EQ(Languages::Text(QStringLiteral("block"), QStringLiteral("desc")), QStringLiteral("two\nlines\n"));
    EXPECT_EQ(Languages::Text(QStringLiteral("empty")), QString());
    EXPECT_EQ(Languages::Text(QStringLiteral("empty"), QStringLiteral("desc")), QString());
    // Quotes make "~" a text. Unquoted, ~ and null are null values and read as an empty string,
    // like the missing value after "text:".
    EXPECT_EQ(Languages::Text(QStringLiteral("quotedNull")), QStringLiteral("~"));
    EXPECT_EQ(Languages::Text(QStringLiteral("quotedNull"), QStringLiteral("desc")), QString());
    // The anchor marks the value of name, so the alias repeats "aliased" as the text.
    EXPECT_EQ(Languages::Text(QStringLiteral("aliased")), QStringLiteral("aliased"));
    // A field repeated inside one entry is tolerated. A key repeated across two entries is a
    // failure.
    EXPECT_EQ(Languages::Text(QStringLiteral("twice")), QStringLiteral("first"));
    // Double quotes let the key hold a colon and turn \t into a real tab.
    EXPECT_EQ(Languages::Text(QStringLiteral("key: with colon")), QStringLiteral("tab\there"));
    EXPECT_FALSE(Languages::Text(QStringLiteral("a")));

    // An element that is not a map, a text that is a map, an empty file.
    write(QStringLiteral("Interface.lng"), "English:\n  - {name: a, text: A, desc: \"\"}\n  - just text\n");
    EXPECT_THROW(Languages::LoadLabelsByLanguage(QStringLiteral("English")), LanguagesError);
    // The entry before the plain text element was already stored, so it stays.
    EXPECT_EQ(Languages::LabelTable().size(), 1);
    write(QStringLiteral("Interface.lng"), "English:\n  - {name: a, text: {x: y}, desc: \"\"}\n");
    EXPECT_THROW(Languages::LoadLabelsByLanguage(QStringLiteral("English")), LanguagesError);
    write(QStringLiteral("Interface.lng"), "");
    // The empty file has no English section, which counts as a missing language.
    EXPECT_THROW(Languages::LoadLabelsByLanguage(QStringLiteral("English")), LanguagesError);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(LanguagesTest, EntriesThatAliasOneTextShareIt)
{
    // However often a file aliases a text, the table holds it once: a small file cannot make the
    // program take memory out of all proportion to its size.
    write(QStringLiteral("Interface.lng"), readBytes(fixture(QStringLiteral("languages/aliases.lng"))));
    // Entry b has an empty name, which is filled from sciname. That filled-in text must share the
    // aliased buffer as well.
    write(QStringLiteral("Species.lng"), "English:\n"
                                         "  - {code: a, name: &n \"Acer saccharum, sugar maple\", sciname: *n}\n"
                                         "  - {code: b, name: \"\", sciname: *n}\n");
    // Both ways of loading are tried, since each has to keep the sharing on its own.
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "parsed ahead" : "parsed at the load");
        if (ahead)
            Languages::PreloadLabelFiles(QStringLiteral("English"));
        Languages::LoadLabelsByLanguage(QStringLiteral("English"));
        // The interface file gives first and alias1 to alias20, 21 entries; the species file gives
        // a and b.
        ASSERT_EQ(Languages::LabelTable().size(), 21 + 2);
        const QString first = *Languages::Text(QStringLiteral("first"));
        // The sentence has 36 characters and a blank follows it: 60 * 37, less the blank missing
        // after the last one, is 2219.
        EXPECT_EQ(first.size(), 60 * 37 - 1);
        EXPECT_TRUE(first.startsWith(QStringLiteral("A long text that many entries share. A long")));
        for (int i = 1; i <= 20; ++i)
            for (const char* field : {"text", "desc"}) {
                const QString text = *Languages::Text(QStringLiteral("alias%1").arg(i), QString::fromLatin1(field));
                EXPECT_EQ(text, first);
                // Equal text would not prove sharing. QString copies share one buffer until one of
                // them is changed, and constData never detaches, so equal pointers mean the same
                // storage.
                EXPECT_EQ(text.constData(), first.constData()) << "alias" << i << " " << field << " is a copy";
            }
        const QString maple = *Languages::Text(QStringLiteral("a"), QStringLiteral("name"));
        EXPECT_EQ(maple, QStringLiteral("Acer saccharum, sugar maple"));
        // Four reads, one buffer: b's name comes there through the rule for empty names, the
        // others directly or by alias.
        for (const char* code : {"a", "b"})
            for (const char* field : {"name", "sciname"})
                EXPECT_EQ(Languages::Text(QString::fromLatin1(code), QString::fromLatin1(field))->constData(), maple.constData())
                    << code << " " << field;
    }
}

TEST_F(LanguagesTest, FilesParsedAheadAreUsedOnlyWhileUnchanged)
{
    // Unchanged since the parse ahead: its texts.
    write(QStringLiteral("Interface.lng"), Interface1252);
    write(QStringLiteral("Species.lng"), "English:\n  - {code: SP, name: Spruce, sciname: Picea}\n");
    Languages::PreloadLabelFiles();
    Languages::LoadLabelsByLanguage(QStringLiteral("English"));
    EXPECT_EQ(Languages::Text(QStringLiteral("okButton")), QStringLiteral("OK"));
    EXPECT_EQ(Languages::Text(QStringLiteral("SP"), QStringLiteral("name")), QStringLiteral("Spruce"));

    // Changed, or removed, after it: what the files hold at loading.
    Languages::PreloadLabelFiles();
    // The file changes after the parse ahead, so the load must notice that the parsed result is
    // stale and read again. The removed species file must likewise leave no SP behind.
    write(QStringLiteral("Interface.lng"), "English:\n  - {name: okButton, text: Changed, desc: \"\"}\n");
    QFile::remove(dir.filePath(QStringLiteral("Species.lng")));
    Languages::LoadLabelsByLanguage(QStringLiteral("English"));
    EXPECT_EQ(Languages::Text(QStringLiteral("okButton")), QStringLiteral("Changed"));
    EXPECT_FALSE(Languages::Text(QStringLiteral("SP"), QStringLiteral("name")));

    // A malformed file parsed ahead is reported once, by the load, as without the parse ahead.
    write(QStringLiteral("Interface.lng"), TestUtil::readBytes(fixture(QStringLiteral("languages/malformed.lng"))));
    Languages::PreloadLabelFiles();
    // Parsing ahead keeps a failure to itself; the message appears when the load needs the file.
    EXPECT_TRUE(dialogs.messages.empty());
    Languages::LoadLabelsByLanguage(QStringLiteral("English"));
    EXPECT_TRUE(Languages::LabelTable().isEmpty());
    // Exactly one message: the parse ahead and the load must not each report the same failure.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("line"))) << dialogs.messages[0].text.toStdString();

    // Fixed after the failed load: parsed anew.
    write(QStringLiteral("Interface.lng"), Interface1252);
    // The earlier failure must not stick to the file name, so the new content is parsed without
    // another parse ahead.
    Languages::LoadLabelsByLanguage(QStringLiteral("English"));
    EXPECT_EQ(Languages::Text(QStringLiteral("okButton")), QStringLiteral("OK"));
}

// The plain load is the reference, and the same load after reading ahead must leave the same
// entries and the same failure text. The cases include loads that break off midway, because there
// the order in which entries are stored shows in the result.
TEST_F(LanguagesTest, TextsReadAheadForTheExpectedLanguageLoadAsWithoutReadingAhead)
{
    struct Case {
        const char* what;
        QByteArray interface;
        QByteArray species;
        QString language;
    };
    // Both rows need filling in: SP takes Picea as its name, and AB takes its code for both
    // fields.
    const QByteArray species = "Deutsch:\n  - {code: SP, name: \"\", sciname: Picea}\n  - {code: AB, name: \"\", sciname: \"\"}\n";
    const Case cases[] = {
        {"whole files", Interface1252, species, Francais},
        {"species names filled in", "Deutsch:\n  - {name: a, text: A, desc: \"\"}\n", species, QStringLiteral("Deutsch")},
        {"language missing", "English:\n  - {name: a, text: A, desc: \"\"}\n", species, QStringLiteral("Deutsch")},
        {"element without text", "Deutsch:\n  - {name: a, text: A, desc: \"\"}\n  - {name: b, desc: \"\"}\n", species, QStringLiteral("Deutsch")},
        {"key given twice before a bad element",
         "Deutsch:\n  - {name: a, text: A, desc: \"\"}\n  - {name: a, text: B, desc: \"\"}\n  - {name: c}\n", species,
         QStringLiteral("Deutsch")},
        {"species code equal to a control name", "Deutsch:\n  - {name: SP, text: A, desc: \"\"}\n", species, QStringLiteral("Deutsch")},
        {"malformed file", "Deutsch: [\n", species, QStringLiteral("Deutsch")},
    };
    // What a load leaves: every entry, and the failure it threw, if any.
    auto load = [](const QString& language) {
        // The failure text comes first in the result, so a load that throws differs from one that
        // merely leaves few entries.
        QString result;
        try {
            Languages::LoadLabelsByLanguage(language);
        } catch (const LanguagesError& e) {
            result = QStringLiteral("failed: ") + e.message() + QLatin1Char('\n');
        }
        QStringList entries;
        for (auto it = Languages::LabelTable().begin(); it != Languages::LabelTable().end(); ++it) {
            QStringList fields;
            for (auto f = it->begin(); f != it->end(); ++f)
                fields << f.key() + QLatin1Char('=') + f.value();
            // Fields, and later entries, are sorted so that the order in which the table is walked
            // does not matter.
            fields.sort();
            entries << it.key() + QStringLiteral(": ") + fields.join(QLatin1Char(','));
        }
        entries.sort();
        return result + entries.join(QLatin1Char('\n'));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(QStringLiteral("Interface.lng"), c.interface);
        write(QStringLiteral("Species.lng"), c.species);
        // Nothing has been read ahead for these file contents yet, so this is the result to match.
        const QString without = load(c.language);
        Languages::PreloadLabelFiles(c.language);
        EXPECT_EQ(load(c.language), without);
        // Reading ahead for another language must not let its texts, or the lack of them, into
        // this load.
        Languages::PreloadLabelFiles(QStringLiteral("Other"));
        EXPECT_EQ(load(c.language), without);
    }
    // The malformed file is reported once per load, read ahead or not.
    EXPECT_EQ(dialogs.messages.size(), 3u);
}

TEST_F(LanguagesTest, SpeciesCodeEqualToAControlNameFails)
{
    // Control names and species codes are keys of one table, so SP in both files is a key given
    // twice, even though the files differ.
    write(QStringLiteral("Interface.lng"), "English:\n  - {name: SP, text: A, desc: \"\"}\n");
    write(QStringLiteral("Species.lng"), "English:\n  - {code: SP, name: Spruce, sciname: Picea}\n");
    try {
        Languages::LoadLabelsByLanguage(QStringLiteral("English"));
        FAIL();
    } catch (const LanguagesError& e) {
        // The message must quote the key, so that whoever maintains the files can find the clash.
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"SP\""))) << e.message().toStdString();
    }
}

TEST_F(LanguagesTest, MalformedInterfaceFileIsReportedAndLeavesTheTableEmpty)
{
    const QByteArray malformed = TestUtil::readBytes(fixture(QStringLiteral("languages/malformed.lng")));
    ASSERT_FALSE(malformed.isEmpty());
    write(QStringLiteral("Interface.lng"), malformed);
    write(QStringLiteral("Species.lng"), "English:\n  - {code: SP, name: Spruce, sciname: Picea}\n");
    // Malformed YAML goes to the user as a message and the load returns normally. A missing
    // section or a bad element throws instead, so callers have to expect both outcomes.
    EXPECT_NO_THROW(Languages::LoadLabelsByLanguage(QStringLiteral("English")));
    EXPECT_TRUE(Languages::LabelTable().isEmpty()); // Species.lng is not read either
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The text must tell where in the file the parser stopped.
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("line"))) << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(dialogs.messages[0].caption.isEmpty());
    // The message is also written to the trace, word for word.
    EXPECT_TRUE(trace.contains(dialogs.messages[0].text));
}

TEST_F(LanguagesTest, MalformedSpeciesFileKeepsTheInterfaceEntries)
{
    write(QStringLiteral("Interface.lng"), Interface1252);
    write(QStringLiteral("Species.lng"), TestUtil::readBytes(fixture(QStringLiteral("languages/malformed.lng"))));
    EXPECT_NO_THROW(Languages::LoadLabelsByLanguage(QStringLiteral("English")));
    // The three English entries of Interface.lng were stored before Species.lng turned out to be
    // malformed, and they remain.
    EXPECT_EQ(Languages::LabelTable().size(), 3);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(LanguagesTest, SpeciesEmptyNameRules)
{
    write(QStringLiteral("Species.lng"),
          "English:\n"
          "  - {code: AB, name: \"Fir\", sciname: \"Abies\"}\n"
          "  - {code: PI, name: \"\", sciname: \"Picea\"}\n"
          "  - {code: BE, name: \"Birch\", sciname: \"\"}\n"
          "  - {code: XX, name: \"\", sciname: \"\"}\n"
          "  - {code: \"\xC9R\", name: \"\xC9rable\", sciname: Acer}\n");
    // Interface.lng does not exist here; skipping it does not keep the species file from loading.
    Languages::LoadLabelsByLanguage(QStringLiteral("English"));
    struct Case {
        QString code, name, sciname;
    };
    // An empty sciname takes the code, never the name: BE keeps Birch and gets "BE" as its
    // sciname. An empty name takes the sciname, as PI becomes Picea. With both empty, as for XX,
    // both end up as the code.
    const Case cases[] = {
        {QStringLiteral("AB"), QStringLiteral("Fir"), QStringLiteral("Abies")},
        {QStringLiteral("PI"), QStringLiteral("Picea"), QStringLiteral("Picea")},
        {QStringLiteral("BE"), QStringLiteral("Birch"), QStringLiteral("BE")},
        {QStringLiteral("XX"), QStringLiteral("XX"), QStringLiteral("XX")},
        {QStringLiteral("\u00C9R"), QStringLiteral("\u00C9rable"), QStringLiteral("Acer")},
    };
    // The code itself must be stored as a field as well as being the key. The last row checks that
    // a key beyond ASCII is decoded in the same way as the texts.
    for (const Case& c : cases) {
        EXPECT_EQ(Languages::Text(c.code, QStringLiteral("code")), c.code);
        EXPECT_EQ(Languages::Text(c.code, QStringLiteral("name")), c.name) << c.code.toStdString();
        EXPECT_EQ(Languages::Text(c.code, QStringLiteral("sciname")), c.sciname) << c.code.toStdString();
    }
}

TEST_F(LanguagesTest, ApplyLngRetitlesEveryKindAndKeepsTextsWithoutKey)
{
    write(QStringLiteral("Interface.lng"),
          "English:\n"
          "  - {name: act, text: Action, desc: \"\"}\n"
          "  - {name: menu, text: Menu, desc: \"\"}\n"
          "  - {name: label, text: Label, desc: \"\"}\n"
          "  - {name: button, text: Button, desc: \"\"}\n"
          "  - {name: check, text: Check, desc: \"\"}\n"
          "  - {name: radio, text: Radio, desc: \"\"}\n"
          "  - {name: group, text: Group, desc: \"\"}\n"
          "  - {name: TheDialog, text: Caption, desc: \"\"}\n"
          "  - {name: edit, text: Edited, desc: \"\"}\n"
          "Fran\xE7" "ais:\n"
          "  - {name: act, text: \"Acci\xF3n\", desc: \"\"}\n");
    auto dialog = std::make_unique<QDialog>();
    dialog->setObjectName(QStringLiteral("TheDialog"));
    dialog->setWindowTitle(QStringLiteral("designer"));
    // Chosen at compile time for each widget type: QMenu and QGroupBox have setTitle, the other
    // types used here have setText. The object name set here is the key under which ApplyLng finds
    // a text.
    auto named = [](auto* o, const char* n, const char* text) {
        o->setObjectName(QString::fromLatin1(n));
        if constexpr (requires { o->setTitle(QString()); })
            o->setTitle(QString::fromLatin1(text));
        else
            o->setText(QString::fromLatin1(text));
        return o;
    };
    auto* act = named(new QAction(dialog.get()), "act", "a");
    auto* menu = named(new QMenu(dialog.get()), "menu", "m");
    auto* label = named(new QLabel(dialog.get()), "label", "l");
    auto* button = named(new QPushButton(dialog.get()), "button", "b");
    auto* check = named(new QCheckBox(dialog.get()), "check", "c");
    auto* radio = named(new QRadioButton(dialog.get()), "radio", "r");
    auto* group = named(new QGroupBox(dialog.get()), "group", "g");
    auto* edit = named(new QLineEdit(dialog.get()), "edit", "e");
    auto* noKey = named(new QLabel(dialog.get()), "noKey", "kept");
    // It has the same object name as the registered label, so a text for it exists. Keeping its
    // own text shows that ApplyLng goes by registration, not by searching the window's children.
    auto* unregistered = named(new QLabel(dialog.get()), "label", "unregistered");

    // The registry is shared by the process and may already hold components, so the counts are
    // compared relative to this one.
    const int before = Languages::ComponentCount();
    for (QObject* o : std::initializer_list<QObject*>{dialog.get(), act, menu, label, button, check, radio, group, edit, noKey})
        Languages::AddComponent(o);
    EXPECT_EQ(Languages::ComponentCount(), before + 10);

    Languages::ApplyLng(); // empty table: nothing changes
    EXPECT_EQ(act->text(), QStringLiteral("a"));

    Languages::LoadLabelsByLanguage(QStringLiteral("English"));
    Languages::ApplyLng();
    // For a window it is the title that changes, found under the window's object name.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Caption"));
    EXPECT_EQ(act->text(), QStringLiteral("Action"));
    EXPECT_EQ(menu->title(), QStringLiteral("Menu"));
    EXPECT_EQ(label->text(), QStringLiteral("Label"));
    EXPECT_EQ(button->text(), QStringLiteral("Button"));
    EXPECT_EQ(check->text(), QStringLiteral("Check"));
    EXPECT_EQ(radio->text(), QStringLiteral("Radio"));
    EXPECT_EQ(group->title(), QStringLiteral("Group"));
    // The file does hold a text for edit and the box is registered, so it is the kind of widget
    // that decides: what a user typed must not be overwritten.
    EXPECT_EQ(edit->text(), QStringLiteral("e")); // text boxes are never retitled
    EXPECT_EQ(noKey->text(), QStringLiteral("kept"));
    EXPECT_EQ(unregistered->text(), QStringLiteral("unregistered"));

    // A language whose section lacks most keys: those keep the text they had.
    Languages::LoadLabelsByLanguage(Francais);
    Languages::ApplyLng();
    EXPECT_EQ(act->text(), QStringLiteral("Acci\u00F3n"));
    // The label keeps the English text from the previous pass, not the "l" it was created with.
    EXPECT_EQ(label->text(), QStringLiteral("Label"));

    // A destroyed window's components leave the registry.
    dialog.reset();
    // The dialog owned its widgets and deleted them along with itself, so all ten registrations
    // must be gone. The ApplyLng call after this would otherwise reach deleted objects.
    EXPECT_EQ(Languages::ComponentCount(), before);
    Languages::ApplyLng();
}

TEST_F(LanguagesTest, LoadLanguagesOffersTheFileLanguages)
{
    {
        QComboBox box;
        Languages::LoadLanguages(&box); // no file: the current language alone
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.currentText(), QStringLiteral("English"));
    }
    write(QStringLiteral("Interface.lng"), Interface1252);
    {
        // Offering languages needs a current one: the entries keep the order of DispLng, and the
        // box starts on the language loaded here, at index 1.
        Languages::LoadLabelsByLanguage(Francais);
        QComboBox box;
        Languages::LoadLanguages(&box);
        ASSERT_EQ(box.count(), 2);
        EXPECT_EQ(box.itemText(1), Francais);
        EXPECT_EQ(box.currentIndex(), 1);
    }
    {
        // The failed load still makes Deutsch the current language. DispLng does not list it,
        // which sets up the fallback to the first entry.
        EXPECT_THROW(Languages::LoadLabelsByLanguage(QStringLiteral("Deutsch")), LanguagesError);
        QComboBox box;
        Languages::LoadLanguages(&box); // current language not offered: the first entry
        EXPECT_EQ(box.count(), 2);
        EXPECT_EQ(box.currentIndex(), 0);
    }
    // A file that lists no languages differs from a missing file: the current language is not put
    // in its place, and the box stays empty with no selection.
    write(QStringLiteral("Interface.lng"), "DispLng: []\n");
    {
        QComboBox box;
        Languages::LoadLanguages(&box);
        EXPECT_EQ(box.count(), 0);
        EXPECT_EQ(box.currentIndex(), -1);
    }
    // Neither a file without DispLng nor a malformed one is reported in a message here. Both
    // throw, unlike LoadLabelsByLanguage, which shows malformed files to the user.
    for (const QByteArray& bad : {QByteArray("English: []\n"), QByteArray("DispLng: [\n")}) {
        write(QStringLiteral("Interface.lng"), bad);
        QComboBox box;
        EXPECT_THROW(Languages::LoadLanguages(&box), LanguagesError) << bad.toStdString();
    }
}

TEST(AppGlobals, MapPathAndErrorBox)
{
    QTemporaryDir dir;
    Kelvo::AppGlobals::setExecutableFolder(dir.path());
    QString full;
    Kelvo::AppGlobals::MapPath(QStringLiteral("data/out.txt"), full);
    EXPECT_EQ(full, dir.path() + QStringLiteral("/data/out.txt"));
    // An absolute path comes back as it is, and an empty one gives the folder itself with no slash
    // added.
    EXPECT_EQ(Kelvo::AppGlobals::MapPath(QStringLiteral("/abs/out.txt")), QStringLiteral("/abs/out.txt"));
    EXPECT_EQ(Kelvo::AppGlobals::MapPath(QString()), dir.path());
    // An empty folder removes the override, and the folder of the running application counts
    // again. This also restores the shared setting for later tests.
    Kelvo::AppGlobals::setExecutableFolder(QString());
    EXPECT_EQ(Kelvo::AppGlobals::ExecutableFolder(), QCoreApplication::applicationDirPath());

    // This test does not use the fixture, so it needs its own recorder before an error box is
    // asked for.
    ScriptedDialogs dialogs;
    QWidget owner;
    Kelvo::AppGlobals::ShowErrorMessage(&owner, QStringLiteral("cannot read"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("cannot read"));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(dialogs.messages[0].buttons, Platform::Dialogs::Buttons::OK);
}
