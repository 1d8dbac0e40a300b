/*
 * Edits a caller's print placement through fixed-position widgets. The constructor builds the
 * controls, connects their signals, registers the translatable ones and finally loads the stored
 * values into them. While the dialog is open the widgets hold the edits, and the caller's
 * PrintProperties stays untouched until the OK handler has parsed both offsets and copies
 * everything back. The check box and the radio buttons only enable or disable the fields that
 * depend on them.
 */
#include "PrintForm.h"

#include "Dialogs.h"
#include "Languages.h"
#include "NumberFormat.h"
#include "NumberParse.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace Kelvo {
namespace {

// Gives a new widget its object name and place and returns it with its own type, so one statement
// can create it and assign the member. The geometry is relative to the widget's parent: the height
// label at (10, 52) inside the size group at (8, 6) lies at (18, 58) in the dialog.
template <typename T>
T* named(T* w, const char* name, const QRect& geometry)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

// Stored fractions are shown as the nearest whole percentage, so that a value shown and
// confirmed again comes back unchanged.
int percent(double fraction)
{
    // Rounding matters because 100.0 * 0.57 is slightly below 57 in binary; a plain cast to int
    // would show 56.
    const double p = std::round(100.0 * fraction);
    // NaN and infinity have no int value, so they show as 100 percent. The clamp below keeps huge
    // finite values convertible too, and the spin box then narrows the result to its own range.
    if (!std::isfinite(p))
        return 100;
    return int(std::clamp(p, -1.0e6, 1.0e6));
}

} // namespace

// Keeps a pointer to the properties and not a copy, so the caller's object must outlive the
// dialog.
PrintForm::PrintForm(PrintProperties& properties, QWidget* parent) : QDialog(parent), m_properties(&properties)
{
    setObjectName(QStringLiteral("PrintForm"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(335, 168);
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);

    printformSizegrp = named(new QGroupBox(QStringLiteral("Size"), this), "printformSizegrp", QRect(8, 6, 120, 122));
    printformAutochkbx = named(new QCheckBox(QStringLiteral("Automatic"), printformSizegrp), "printformAutochkbx",
                               QRect(10, 22, 104, 20));
    printformHeightlbl = named(new QLabel(QStringLiteral("Height:"), printformSizegrp), "printformHeightlbl",
                               QRect(10, 52, 52, 16));
    numericUpDown1 = named(new QSpinBox(printformSizegrp), "numericUpDown1", QRect(10, 70, 48, 22));
    // The range is set before the value because a spin box starts with a maximum of 99 and would
    // cut 100 down. The range also limits loaded values: a stored height of 0.2 shows as 30, and
    // OK then stores 0.3.
    numericUpDown1->setRange(30, 100);
    numericUpDown1->setValue(100);
    printformWidthlbl = named(new QLabel(QStringLiteral("Width:"), printformSizegrp), "printformWidthlbl",
                              QRect(64, 52, 52, 16));
    numericUpDown2 = named(new QSpinBox(printformSizegrp), "numericUpDown2", QRect(64, 70, 48, 22));
    numericUpDown2->setRange(50, 100);
    numericUpDown2->setValue(100);

    printformPosgrp = named(new QGroupBox(QStringLiteral("Position"), this), "printformPosgrp", QRect(134, 6, 193, 122));
    printformManualrdb = named(new QRadioButton(QStringLiteral("Manual"), printformPosgrp), "printformManualrdb",
                               QRect(8, 20, 88, 18));
    label4 = named(new QLabel(QStringLiteral("X:"), printformPosgrp), "label4", QRect(104, 20, 14, 18));
    textBox1 = named(new QLineEdit(printformPosgrp), "textBox1", QRect(120, 18, 64, 21));
    label3 = named(new QLabel(QStringLiteral("Y:"), printformPosgrp), "label3", QRect(104, 44, 14, 18));
    textBox2 = named(new QLineEdit(printformPosgrp), "textBox2", QRect(120, 42, 64, 21));
    printformCenteredrdb = named(new QRadioButton(QStringLiteral("Centered"), printformPosgrp), "printformCenteredrdb",
                                 QRect(8, 44, 88, 18));
    printformTopLrdb = named(new QRadioButton(QStringLiteral("Top Left"), printformPosgrp), "printformTopLrdb",
                             QRect(8, 70, 88, 18));
    printformTopRrdb = named(new QRadioButton(QStringLiteral("Top Right"), printformPosgrp), "printformTopRrdb",
                             QRect(98, 70, 94, 18));
    printformBotLrdb = named(new QRadioButton(QStringLiteral("Bottom Left"), printformPosgrp), "printformBotLrdb",
                             QRect(8, 94, 88, 18));
    printformBotRrdb = named(new QRadioButton(QStringLiteral("Bottom Right"), printformPosgrp), "printformBotRrdb",
                             QRect(98, 94, 94, 18));
    for (QLineEdit* box : {textBox1, textBox2}) {
        box->setMaxLength(5);
        box->installEventFilter(this);
    }

    printformBtnOK = named(new QPushButton(QStringLiteral("Ok"), this), "printformBtnOK", QRect(166, 137, 75, 23));
    printformBtnOK->setDefault(true);
    printformBtnCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "printformBtnCancel",
                               QRect(252, 137, 75, 23));
    connect(printformBtnOK, &QPushButton::clicked, this, &PrintForm::printformBtnOK_Click);
    connect(printformBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Percentages can be edited only while the size is not automatic. Their values are kept when
    // disabled, and OK stores them in both cases.
    connect(printformAutochkbx, &QCheckBox::toggled, this, [this](bool on) {
        numericUpDown1->setEnabled(!on);
        numericUpDown2->setEnabled(!on);
    });
    // Changing the choice emits toggled twice, once for the button going off and once for the one
    // going on. Only the second is acted on, so the offset boxes are updated once per change.
    for (QRadioButton* r : {printformManualrdb, printformCenteredrdb, printformTopLrdb, printformTopRrdb,
                            printformBotLrdb, printformBotRrdb})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                PositionChanged();
        });

    // The spin boxes, the offset boxes and the "X:" and "Y:" labels are left out of the
    // registration. A new control with translatable text has to be added here, before ApplyLng
    // runs.
    for (QObject* o : std::initializer_list<QObject*>{this, printformSizegrp, printformAutochkbx, printformHeightlbl,
                                                      printformWidthlbl, printformPosgrp, printformManualrdb,
                                                      printformCenteredrdb, printformTopLrdb, printformTopRrdb,
                                                      printformBotLrdb, printformBotRrdb, printformBtnOK,
                                                      printformBtnCancel})
        Languages::AddComponent(o);
    Languages::ApplyLng();

    PrintForm_Load();
}

// Lets control characters through so that Backspace, Enter and Ctrl shortcuts keep working. A
// minus sign and a comma are refused. The test sees one character at a time, so "1.2.3" passes it,
// and the OK handler must still parse the whole text.
bool PrintForm::AcceptsKey(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c.category() == QChar::Other_Control;
}

bool PrintForm::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == textBox1 || watched == textBox2) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys such as the arrows carry no text and go on to the box. Returning true ends the
        // handling of the event, so the box never sees a refused character.
        if (!text.isEmpty() && !AcceptsKey(text.at(0)))
            return true; // dropped
    }
    return QDialog::eventFilter(watched, event);
}

void PrintForm::SetOffsetsEnabled(bool enabled)
{
    for (QLineEdit* box : {textBox1, textBox2}) {
        box->setEnabled(enabled);
        QPalette pal = box->palette();
        // The base colour is set by hand so that disabled boxes blend into the dialog's
        // background.
        pal.setColor(QPalette::Base, enabled ? QColor(Qt::white) : palette().color(QPalette::Window));
        box->setPalette(pal);
    }
}

void PrintForm::PositionChanged() { SetOffsetsEnabled(printformManualrdb->isChecked()); }

void PrintForm::PrintForm_Load()
{
    const PrintProperties& p = *m_properties;
    numericUpDown1->setValue(percent(p.Height));
    numericUpDown2->setValue(percent(p.Width));
    textBox1->setText(Platform::Number::General(p.X));
    textBox2->setText(Platform::Number::General(p.Y));
    printformAutochkbx->setChecked(p.Automatic);
    // Set directly as well, because the check box starts unchecked and setChecked(false) then
    // emits no toggled signal.
    numericUpDown1->setEnabled(!p.Automatic);
    numericUpDown2->setEnabled(!p.Automatic);
    QRadioButton* const radios[] = {printformManualrdb, printformCenteredrdb, printformTopLrdb,
                                    printformTopRrdb,   printformBotLrdb,     printformBotRrdb};
    // Position counts from 1 in the order of the array: 3 checks radios[2], Top Left, and disables
    // the offsets. A value outside 1 to 6 checks no button. The OK handler uses the same order, so
    // the two arrays must change together.
    if (p.Position >= 1 && p.Position <= 6) {
        radios[p.Position - 1]->setChecked(true);
        SetOffsetsEnabled(p.Position == 1);
    }
}

void PrintForm::printformBtnOK_Click()
{
    // Both offsets are read before anything is stored: a refused OK changes nothing.
    const std::optional<double> x = Platform::Number::ParseDouble(textBox1->text());
    const std::optional<double> y = Platform::Number::ParseDouble(textBox2->text());
    // Both texts must parse even when the position is not Manual and the boxes are disabled.
    // Returning without accept() keeps the dialog open for a correction.
    if (!x || !y) {
        Platform::Dialogs::Instance().MessageBox(this, QStringLiteral("Please put only numbers"));
        return;
    }
    PrintProperties& p = *m_properties;
    p.Height = numericUpDown1->value() / 100.0;
    p.Width = numericUpDown2->value() / 100.0;
    p.X = *x;
    p.Y = *y;
    p.Automatic = printformAutochkbx->isChecked();
    QRadioButton* const radios[] = {printformManualrdb, printformCenteredrdb, printformTopLrdb,
                                    printformTopRrdb,   printformBotLrdb,     printformBotRrdb};
    // The first checked button gives its index plus one, so Bottom Right stores 6. With no button
    // checked, Position keeps its old value.
    for (int i = 0; i < 6; ++i)
        if (radios[i]->isChecked()) {
            p.Position = i + 1;
            break;
        }
    accept();
}

} // namespace Kelvo
