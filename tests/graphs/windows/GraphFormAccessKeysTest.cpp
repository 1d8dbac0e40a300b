#include "AccessKeys.h"
#include "Languages.h"
#include "TestGraphWindow.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

// Two items of one menu bar or menu with the same access key: the key no longer opens either.
TEST(GraphFormAccessKeys, FrenchAccessKeysAreDistinctInEachMenu)
{
    {
        TestUtil::ScopedCurrentDir here(QStringLiteral(BRANTIX_SOURCE_DIR "/resources"));
        Languages::LoadLabelsByLanguage(QStringLiteral("Fran\u00E7ais"));
    }
    {
        TestGraphWindow window(Kelvo::GraphForm::GraphTypeParameter::simpleGraph,
                               Kelvo::GraphForm::GraphTypeComputation::Average);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.RegisterTexts();
        EXPECT_EQ(TestUtil::accessKeyClashes(&window), QStringList());
    }
    TestUtil::ScopedCurrentDir here(QStringLiteral(BRANTIX_SOURCE_DIR "/resources"));
    Languages::LoadLabelsByLanguage(QStringLiteral("English"));
}
