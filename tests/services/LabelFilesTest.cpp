#include "Languages.h"
#include "ScriptedDialogs.h"
#include "TestUtil.h"

#include <QComboBox>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace TestUtil;

namespace {
const QString Francais = QStringLiteral("Fran\u00E7ais");

QSet<QString> keysFor(const QString& language)
{
    Languages::LoadLabelsByLanguage(language);
    const auto keys = Languages::LabelTable().keys();
    return QSet<QString>(keys.begin(), keys.end());
}
} // namespace

// The delivered label files: Windows-1252, every language offered has a full section, and both
// languages give the same keys. Catches a file re-saved as UTF-8 or a key added to one language only.
TEST(LabelFiles, DeliveredFilesLoadInBothLanguages)
{
    QTemporaryDir dir;
    for (const QString& name : {QStringLiteral("Interface.lng"), QStringLiteral("Species.lng")}) {
        const QByteArray bytes = readBytes(QStringLiteral(BRANTIX_SOURCE_DIR "/resources/") + name);
        ASSERT_FALSE(bytes.isEmpty()) << name.toStdString();
        // UTF-8 for the letters A-grave to y-umlaut starts with 0xC3: never right in French text.
        for (qsizetype i = 0; i + 1 < bytes.size(); ++i)
            ASSERT_FALSE(static_cast<unsigned char>(bytes[i]) == 0xC3 && (static_cast<unsigned char>(bytes[i + 1]) & 0xC0) == 0x80)
                << name.toStdString() << " holds UTF-8 at byte " << i;
        ASSERT_TRUE(writeBytes(dir.filePath(name), bytes));
    }
    ScopedCurrentDir cwd(dir.path());
    ScriptedDialogs dialogs;

    QComboBox box;
    Languages::LoadLanguages(&box);
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemText(0), QStringLiteral("English"));
    EXPECT_EQ(box.itemText(1), Francais);

    QSet<QString> english, french;
    ASSERT_NO_THROW(english = keysFor(QStringLiteral("English")));
    ASSERT_NO_THROW(french = keysFor(Francais));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(english - french, QSet<QString>()) << "keys without a French text";
    EXPECT_EQ(french - english, QSet<QString>()) << "keys without an English text";
    EXPECT_GE(english.size(), 38);
    EXPECT_EQ(Languages::Text(QStringLiteral("exitTsItem")), QStringLiteral("&Quitter"));
    Languages::LoadLabelsByLanguage(QStringLiteral("English"));
    EXPECT_EQ(Languages::Text(QStringLiteral("exitTsItem")), QStringLiteral("E&xit"));
    EXPECT_THROW(Languages::LoadLabelsByLanguage(QStringLiteral("nowhere")), LanguagesError); // leaves an empty table
}
