/*
 * Shows a modal box of fixed size with the program's name, the group, the team and an Ok button.
 * Its texts are translated in two ways: the two registered labels through Languages in the
 * constructor, and the caption of the names each time the box is shown.
 */
#include "AboutForm.h"

#include "LanguageHelper.h"
#include "Languages.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

namespace Kelvo {

AboutForm::AboutForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("TIVAN-QRN"));
    setFixedSize(305, 238);
    setModal(true);

    label1 = new QLabel(QStringLiteral("BRANTIX"), this);
    label1->setObjectName(QStringLiteral("label1"));
    QFont big = label1->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    label1->setFont(big);
    // The label must take its final size before its width is used for centring: a width of 105
    // puts it at x = 100.
    label1->adjustSize();
    // Centred on the box whatever the font: a fixed place centres only one width of the name.
    label1->move((305 - label1->width()) / 2, 20);

    // Centred at the top: its text is longer in French.
    aboutOrglbl = new QLabel(QStringLiteral("Forest Growth Modelling Group"), this);
    aboutOrglbl->setObjectName(QStringLiteral("aboutOrglbl"));
    aboutOrglbl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    aboutOrglbl->setWordWrap(true);
    aboutOrglbl->setGeometry(8, 51, 305 - 16, 28);

    aboutTitlelbl = new QLabel(QStringLiteral("Programmers:"), this);
    aboutTitlelbl->setObjectName(QStringLiteral("aboutTitlelbl"));
    aboutTitlelbl->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The caption is 136 wide and ends at x = 144, 4 pixels before the names at 148; right
    // alignment keeps the two together.
    aboutTitlelbl->setGeometry(8, 81, 148 - 8 - 4, 20);

    aboutNameslbl = new QLabel(QStringLiteral("BRANTIX development team"), this);
    aboutNameslbl->setObjectName(QStringLiteral("aboutNameslbl"));
    aboutNameslbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    aboutNameslbl->setWordWrap(true);
    // The names end at x = 297 and y = 191, clear of the button at 203.
    aboutNameslbl->setGeometry(148, 81, 305 - 148 - 8, 110);

    button1 = new QPushButton(QStringLiteral("Ok"), this);
    button1->setObjectName(QStringLiteral("button1"));
    button1->setGeometry(122, 203, 59, 23);
    button1->setDefault(true);
    connect(button1, &QPushButton::clicked, this, &QDialog::accept);

    Languages::AddComponent(aboutOrglbl);
    Languages::AddComponent(aboutNameslbl);
    Languages::ApplyLng();
}

void AboutForm::showEvent(QShowEvent* event)
{
    AboutForm_Load();
    QDialog::showEvent(event);
}

// The label's own text serves as the English choice, so calling this again does no harm to the
// caption.
void AboutForm::AboutForm_Load()
{
    aboutTitlelbl->setText(Helper::LanguageHelper::FrenchIfFrancais(aboutTitlelbl->text(),
                                                                    QStringLiteral("Programmeurs : ")));
}

} // namespace Kelvo
