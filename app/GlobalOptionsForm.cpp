/*
 * Builds a small modal dialog that lists the languages in a combo box and only remembers the
 * user's choice. The constructor creates the controls, registers the captions with Languages,
 * fills the list and applies the current labels. OK copies the chosen entry into public fields,
 * and Cancel leaves them untouched. Loading and saving the language is left to the main window
 * once the dialog has closed.
 */
#include "GlobalOptionsForm.h"

#include "Languages.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace Kelvo {

GlobalOptionsForm::GlobalOptionsForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("GlobalOptionsForm"));
    setWindowTitle(QStringLiteral("Global Options"));
    setFixedSize(225, 128);
    setModal(true);

    optionsSelectLnglbl = new QLabel(QStringLiteral("Select language: "), this);
    optionsSelectLnglbl->setObjectName(QStringLiteral("optionsSelectLnglbl"));
    optionsSelectLnglbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    optionsSelectLnglbl->move(37, 29);
    optionsSelectLnglbl->adjustSize();

    optionsLanguageSelectioncmbbx = new QComboBox(this);
    optionsLanguageSelectioncmbbx->setObjectName(QStringLiteral("optionsLanguageSelectioncmbbx"));
    optionsLanguageSelectioncmbbx->setEditable(false);
    optionsLanguageSelectioncmbbx->setGeometry(40, 45, 121, 21);

    optionsBtnOK = new QPushButton(QStringLiteral("OK"), this);
    optionsBtnOK->setObjectName(QStringLiteral("optionsBtnOK"));
    optionsBtnOK->setGeometry(40, 93, 75, 23);
    optionsBtnOK->setDefault(true);

    optionsBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    optionsBtnCancel->setObjectName(QStringLiteral("optionsBtnCancel"));
    optionsBtnCancel->setGeometry(121, 93, 75, 23);

    connect(optionsBtnOK, &QPushButton::clicked, this, &GlobalOptionsForm::optionsBtnOK_Click);
    connect(optionsBtnCancel, &QPushButton::clicked, this, &GlobalOptionsForm::optionsBtnCancel_Click);

    // Registration comes before ApplyLng, so the dialog title and captions set above in English
    // are known when the labels are applied.
    Languages::AddComponent(this);
    Languages::AddComponent(optionsSelectLnglbl);
    Languages::AddComponent(optionsBtnCancel);
    Languages::AddComponent(optionsBtnOK);
    Languages::LoadLanguages(optionsLanguageSelectioncmbbx);
    Languages::ApplyLng();
    // The label was sized for its English text; the applied text may be wider and would be cut
    // without a second measurement.
    optionsSelectLnglbl->adjustSize();
}

void GlobalOptionsForm::optionsBtnOK_Click()
{
    // An empty language list leaves nothing to choose: OK then changes nothing.
    if (optionsLanguageSelectioncmbbx->currentIndex() >= 0) {
        selectedLng = optionsLanguageSelectioncmbbx->currentText();
        OK = true;
    }
    // The dialog is accepted even when the list is empty, so callers must test OK and not the
    // dialog result.
    accept();
}

void GlobalOptionsForm::optionsBtnCancel_Click() { reject(); }

} // namespace Kelvo
