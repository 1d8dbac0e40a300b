/*
 * Builds the shell's dialogs once, then loads the labels of two languages in turn and walks each
 * dialog's object tree for the components registered with Languages. The texts belong to Languages
 * as a whole, not to a dialog, so one load serves the full set of windows. Each pass checks in
 * both directions: what is registered has a text, and what the table lists is registered.
 */
#include "AboutForm.h"
#include "ExtensionsForm.h"
#include "GlobalOptionsForm.h"
#include "Languages.h"
#include "MultipleFilesSelectionForm.h"
#include "NameProject.h"
#include "NewWorkspaceForm.h"
#include "QGISSetup.h"
#include "SVSSetup.h"
#include "SimFileForm.h"
#include "SimFileFormData.h"
#include "SvsSetupForm_1.h"
#include "Trees.h"
#include "ScriptedDialogs.h"
#include "TestUtil.h"

#include <gtest/gtest.h>
#include <memory>

// Every component that the shell's dialogs register finds a text in the delivered label file, in
// each language it offers; and each dialog registers what its window lists (a missing key would
// leave the English text the control is built with in a French interface).
TEST(DialogLabels, EveryRegisteredComponentHasATextInEachLanguage)
{
    // The label file is looked up from the current directory, so this has to come before the first
    // load.
    TestUtil::ScopedCurrentDir here(QStringLiteral(BRANTIX_SOURCE_DIR "/resources"));
    ScriptedDialogs dialogs;
    struct Dialog {
        std::unique_ptr<QDialog> window;
        QStringList registers;
    };
    // Declared before the array, these two outlive the SVSSetup window built from them, since
    // locals are destroyed in reverse order.
    Kelvo::Trees noTrees;
    Kelvo::SVSSetup::InfoTrees noSelection;
    Dialog built[] = {
        {std::make_unique<Kelvo::GlobalOptionsForm>(),
         {"GlobalOptionsForm", "optionsSelectLnglbl", "optionsBtnCancel", "optionsBtnOK"}},
        {std::make_unique<Kelvo::AboutForm>(), {"aboutOrglbl", "aboutNameslbl"}},
        {std::make_unique<Kelvo::NewWorkspaceForm>(),
         {"NewWorkspaceForm", "label_NewWorkName", "label_workspacePath", "button_browse", "button_cancel", "button_create"}},
        {std::make_unique<Kelvo::NameProject>(), {"NameProject", "label1", "nameProjButtonOk", "nameProjButtonCancel"}},
        {std::make_unique<Kelvo::MultipleFilesSelectionForm>(QString()),
         {"MultipleFilesSelectionForm", "lblFiles", "btnAdd", "btnDelete"}},
        {std::make_unique<Kelvo::SimFileFormData>(),
         {"SimFileFormData", "simdatatoolstripAdd", "simdatatoolstripEdit", "simdatabtnCANCEL", "simdatabtnSAVE"}},
        {std::make_unique<Kelvo::SimFileForm>(),
         {"SimFileForm", "simfileBtnComments", "simfileFolderlbl", "simfileSimNamelbl", "simfileModelDirlbl",
          "simfileInitlbl", "simfileThinlbl", "simfileOutPutlbl", "simfileBtnSelectInputModel",
          "simfileBtnSelectInputInitFile", "simfileBtnSelectInputThinFile", "simfileBtnAdd", "simfileBtnCancel",
          "simfileBtnDelete", "simfileBtnUpdate"}},
        {std::make_unique<Kelvo::ExtensionsForm>(),
         {"ExtensionsForm", "extensionstoolstripAdd", "extensionstoolstripDelete", "extensionsbtnCANCEL"}},
        {std::make_unique<Kelvo::SvsSetupForm_1>(),
         {"SvsSetupForm_1", "buttonBrwseDirectory", "buttonBrwsePlotsInfos", "buttonBrwseTreeDBH", "buttonBrwseTrfFile",
          "buttonCANCEL", "buttonOK", "labelDirectory", "labelPlotsInfos", "labelTreeDBH", "labelTrfFile"}},
        {std::make_unique<Kelvo::SVSSetup>(noTrees, noSelection),
         {"SVSSetup", "svsPlotIDlbl", "svsPlotNmblbl", "svsYearslbl", "svsSelectlbl", "svsBtnOk", "svsBtnCancel"}},
        {std::make_unique<Kelvo::QGISSetup>(),
         {"QGISSetup", "QGISDirLbl", "QGISSelectDirBtn", "QGISProjectDirLbl", "QGISSelectProjectBtn", "QGISOkBtn",
          "QGISCancelBtn"}},
    };
    for (const QString& language : {QStringLiteral("English"), QStringLiteral("Fran\u00E7ais")}) {
        Languages::LoadLabelsByLanguage(language);
        // The windows are not rebuilt between languages, so the second pass also shows that
        // registration survives a change of labels.
        for (const Dialog& d : built) {
            QStringList registered;
            QList<QObject*> all = d.window->findChildren<QObject*>();
            // findChildren returns descendants only. The dialog is added by hand because its own
            // name, such as GlobalOptionsForm, can be a key too.
            all.prepend(d.window.get());
            for (QObject* o : all)
                if (Languages::IsRegistered(o)) {
                    registered << o->objectName();
                    EXPECT_TRUE(Languages::Text(o->objectName()).has_value())
                        << language.toStdString() << ": " << o->objectName().toStdString();
                }
            // The equal count closes the gap left by the contains checks below. With 4 names
            // listed and 4 registered, finding each listed name leaves no room for an extra
            // component; a new one must be added to the table.
            EXPECT_EQ(registered.size(), d.registers.size()) << d.window->objectName().toStdString();
            for (const QString& key : d.registers)
                EXPECT_TRUE(registered.contains(key)) << key.toStdString();
        }
    }
    EXPECT_TRUE(dialogs.messages.empty());
    // The chosen language would otherwise remain French for tests that run later in the same
    // process.
    Languages::LoadLabelsByLanguage(QStringLiteral("English"));
}
