/*
 * Compares the components that four line-graph windows register for translation with a fixed list
 * per window, and looks each one up in the label file for English and French. The windows are
 * built once, before the first language is loaded, and afterwards the labels are queried by object
 * name, so one set of windows serves both languages.
 */
#include "InputDataLine.h"
#include "Languages.h"
#include "LineGraphForm.h"
#include "LineInputParmsForm.h"
#include "LineStyleForm.h"
#include "ScriptedDialogs.h"
#include "SelectVariableForm.h"
#include "TestUtil.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Kelvo;

// Every component that the line-graph windows and dialogs register finds a text in the delivered
// label file in each language, and each registers what its window lists.
TEST(GraphDialogLabels, EveryRegisteredComponentHasATextInEachLanguage)
{
    // The label files are loaded with the resources directory as the current one. The object lives
    // to the end of the test, so the last load, which puts English back, still runs from there.
    TestUtil::ScopedCurrentDir here(QStringLiteral(BRANTIX_SOURCE_DIR "/resources"));
    ScriptedDialogs dialogs;
    InputDataLine rows;
    rows.SetStratVarName({"Plot"});
    rows.SetCategVarName(QStringLiteral("Species"));
    struct Window {
        std::unique_ptr<QWidget> window;
        QStringList registers;
    };
    const GraphDataFile::VariableLists lists{{{"Plot", 1}}, {{"Sp", 2}}, {{"BA", 3}}};
    Window built[] = {
        {std::make_unique<SelectVariableForm>(lists, GraphDetails::GraphTypeParameter::stratifiedGraph, "f.txt"),
         {"SelectVariableForm", "AvailableVariable", "SelectedVariable", "StratVarSelectToRemoveButton", "lineBtnBack",
          "variableType", "labelCateg", "labelOutput", "labelGraphicTitle"}},
        {std::make_unique<LineInputParmsForm>(rows, GraphDetails::GraphTypeComputation::Default),
         {"LineInputParmsForm", "linePlotIDlbl", "linePlotNmblbl", "lineCategorylbl", "lineBtnOK", "lineBtnBack"}},
        {std::make_unique<LineStyleForm>(),
         {"LineStyleForm", "linestyleVariablelbl", "linestyleLineStylelbl", "linestyleBtnOK", "linestyleBtnCancel"}},
        {std::make_unique<LineGraphForm>(GraphDetails::GraphTypeParameter::simpleGraph, QStringList{},
                                         GraphDetails::GraphTypeComputation::Default),
         {"graphSelectvariablesTsItem", "graphLinePatternsTsItem", "graphFileToolStripMenuItem", "graphOpenTsItem",
          "graphSaveTsItem", "graphExportToolStripMenuItem", "graphPrintTsItem", "graphPrintOptionsStripMenuItem",
          "graphPrintToolStripMenuItem", "graphPrintPreviewToolStripMenuItem", "graphPrintPageSetupToolStripMenuItem",
          "graphCloseTsItem", "graphColorsTsItem", "graphActionTsItem", "graphChangeGraphParametersTsItem",
          "manageErrorBarsToolStripMenuItem", "showErrorBarsToolStripMenuItem", "graphUpdateNowTsItem"}},
    };
    for (const QString& language : {QStringLiteral("English"), QStringLiteral("Fran\u00E7ais")}) {
        Languages::LoadLabelsByLanguage(language);
        for (const Window& w : built) {
            QStringList registered;
            QList<QObject*> all = w.window->findChildren<QObject*>();
            // findChildren returns descendants without the window itself, which may be registered
            // too, as SelectVariableForm is.
            all.prepend(w.window.get());
            for (QObject* o : all)
                if (Languages::IsRegistered(o)) {
                    registered << o->objectName();
                    EXPECT_TRUE(Languages::Text(o->objectName()).has_value())
                        << language.toStdString() << ": " << o->objectName().toStdString();
                }
            // Several objects may share one name, and a name counts once. Equal sizes here,
            // together with every listed key being found below, make the two sets equal: a
            // component newly registered in a window fails the size check until it is added to its
            // list.
            registered.removeDuplicates();
            EXPECT_EQ(registered.size(), w.registers.size()) << w.window->objectName().toStdString();
            for (const QString& key : w.registers)
                EXPECT_TRUE(registered.contains(key)) << key.toStdString();
        }
    }
    // Neither building the windows nor loading the labels may have raised a message box.
    EXPECT_TRUE(dialogs.messages.empty());
    // The loaded labels are shared state that outlives this test, so English has to be put back
    // for the tests that follow.
    Languages::LoadLabelsByLanguage(QStringLiteral("English"));
}
