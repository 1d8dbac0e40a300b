/*
 * Edits the title, axis and interval settings of a graph document that belongs to the caller. The
 * constructor lays out six axis rows, registers the translated widgets and then fills the boxes
 * from the document; from there the edits live in the widgets until OK. OK reads the bounds in a
 * first pass and writes the document in a second, while Cancel just rejects. m_itemIndex ties rows
 * to the document's items: loading sets it and OK relies on it, so loading has to come first.
 */
#include "GraphDetailsForm.h"

#include "Dialogs.h"
#include "GraphData.h"
#include "LanguageHelper.h"
#include "Languages.h"
#include "NumberFormat.h"
#include "NumberParse.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <limits>

namespace Kelvo {
namespace {

// The parent owns and deletes the label, so a caller may drop the returned pointer, as the
// constructor does for the plain column heads.
QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRect& geometry, bool bold)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// The reverse of readBound: an unset bound shows as an empty box, which readBound turns into 0
// when OK is pressed.
QString boundText(double value, bool unset) { return unset ? QString() : Platform::Number::General(value); }

// An empty or blank bound stores 0. The words the dialog writes for a bound that is not a
// finite number read back as that bound.
std::optional<double> readBound(const QString& text)
{
    // The trimmed copy serves the tests below, so " NaN " with blanks around it is still
    // recognised. The words are case-sensitive: "nan" falls through to ParseDouble.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    if (t == QLatin1String("NaN"))
        return std::numeric_limits<double>::quiet_NaN();
    if (t == QLatin1String("Infinity"))
        return std::numeric_limits<double>::infinity();
    if (t == QLatin1String("-Infinity"))
        return -std::numeric_limits<double>::infinity();
    // This gets the text as typed, blanks included. An empty optional from here is what makes OK
    // refuse the whole dialog.
    return Platform::Number::ParseDouble(text);
}

} // namespace

// The document is kept as a pointer and not copied, so it must outlive the dialog.
GraphDetailsForm::GraphDetailsForm(GraphData& data, QWidget* parent) : QDialog(parent), m_data(&data)
{
    setObjectName(QStringLiteral("GraphDetailsForm"));
    setWindowTitle(QStringLiteral("Graphic Parameters"));
    setFixedSize(569, 307);
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Collects the widgets whose text is translated, the dialog itself included for its window
    // title. Labels made without being added here, such as "Auto" and the axis names, keep the
    // text given in the code.
    QList<QObject*> translated{this};
    translated << label(this, QStringLiteral("graphdetTitlelbl"), QStringLiteral("Title:"), QRect(12, 12, 60, 16), true);
    tbTitle = new QLineEdit(this);
    tbTitle->setObjectName(QStringLiteral("tbTitle"));
    tbTitle->setGeometry(76, 9, 481, 21);

    translated << label(this, QStringLiteral("graphdetAxislbl"), QStringLiteral("Axis"), QRect(12, 42, 40, 16), true);
    translated << label(this, QStringLiteral("graphdetScalMetlbl"), QStringLiteral("Scaling method"),
                        QRect(60, 42, 140, 16), true);
    label(this, QStringLiteral("label5"), QStringLiteral("Auto"), QRect(52, 60, 36, 16), false);
    label(this, QStringLiteral("label3"), QStringLiteral("Minimum"), QRect(88, 60, 52, 16), false);
    label(this, QStringLiteral("label4"), QStringLiteral("Maximum"), QRect(140, 60, 56, 16), false);
    label(this, QStringLiteral("label15"), QStringLiteral("Description"), QRect(200, 60, 119, 16), false);
    graphdetSignDiglbl = label(this, QStringLiteral("graphdetSignDiglbl"), QStringLiteral("Significant digits"),
                               QRect(330, 60, 120, 16), false);
    translated << graphdetSignDiglbl;

    const QString rowNames[RowCount] = {QStringLiteral("X"),  QStringLiteral("Y1"), QStringLiteral("Y2"),
                                        QStringLiteral("Y3"), QStringLiteral("Y4"), QStringLiteral("Y5")};
    for (int r = 0; r < RowCount; ++r) {
        // Rows are 25 pixels apart: X starts at 80 and Y5 at 80 + 25 * 5 = 205, ending at 226,
        // just above the intervals box at 234. Another row or a larger step would run into that
        // box.
        const int y = 80 + 25 * r;
        ItemsUIControl& row = itemsUIControls[r];
        row.labelAxisName = label(this, QStringLiteral("lblAxis") + rowNames[r], rowNames[r], QRect(12, y + 3, 36, 16), true);
        row.chkScaleAuto = new QCheckBox(this);
        row.chkScaleAuto->setObjectName(QStringLiteral("chkScaleAuto") + rowNames[r]);
        row.chkScaleAuto->setGeometry(58, y + 2, 18, 18);
        row.chkScaleAuto->setChecked(true);
        row.tbScaleMin = new QLineEdit(this);
        row.tbScaleMin->setObjectName(QStringLiteral("tbScaleMin") + rowNames[r]);
        row.tbScaleMin->setGeometry(90, y, 45, 21);
        row.tbScaleMax = new QLineEdit(this);
        row.tbScaleMax->setObjectName(QStringLiteral("tbScaleMax") + rowNames[r]);
        row.tbScaleMax->setGeometry(140, y, 45, 21);
        row.tbItemDesc = new QLineEdit(this);
        row.tbItemDesc->setObjectName(QStringLiteral("tbDesc") + rowNames[r]);
        row.tbItemDesc->setGeometry(200, y, 119, 21);
        row.numUD = new QSpinBox(this);
        row.numUD->setObjectName(QStringLiteral("numericUpDown") + rowNames[r]);
        row.numUD->setGeometry(330, y, 50, 21);
        // A spin box clamps what it is given, so a stored value above 3 shows as 3, and OK then
        // stores that 3.
        row.numUD->setRange(0, 3);
        // Connected after the initial setChecked, so building the rows does not run the handler
        // while later rows still hold null pointers.
        connect(row.chkScaleAuto, &QCheckBox::toggled, this, &GraphDetailsForm::chkScaleAuto_CheckedChanged);
    }

    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("intervalsBox"));
    box->setGeometry(12, 234, 368, 62);
    // A child widget does not paint its own background by default; without this the grey set in
    // the palette would not show.
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, QColor(0xD3, 0xD3, 0xD3));
    box->setPalette(pal);
    translated << label(box, QStringLiteral("graphdetIntervalslbl"), QStringLiteral("Intervals"), QRect(8, 6, 120, 16), true);
    translated << label(box, QStringLiteral("graphdetXAxislbl"), QStringLiteral("X axis:"), QRect(8, 32, 60, 16), true);
    udIntervalsX = new QSpinBox(box);
    udIntervalsX->setObjectName(QStringLiteral("udIntervalsX"));
    udIntervalsX->setGeometry(72, 29, 56, 21);
    udIntervalsX->setRange(3, 25);
    translated << label(box, QStringLiteral("graphdetYAxislbl"), QStringLiteral("Y axis:"), QRect(160, 32, 60, 16), true);
    udIntervalsY = new QSpinBox(box);
    udIntervalsY->setObjectName(QStringLiteral("udIntervalsY"));
    udIntervalsY->setGeometry(224, 29, 56, 21);
    udIntervalsY->setRange(3, 25);

    graphdetBtnOK = new QPushButton(QStringLiteral("OK"), this);
    graphdetBtnOK->setObjectName(QStringLiteral("graphdetBtnOK"));
    graphdetBtnOK->setGeometry(401, 273, 75, 23);
    graphdetBtnOK->setDefault(true);
    graphdetBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    graphdetBtnCancel->setObjectName(QStringLiteral("graphdetBtnCancel"));
    graphdetBtnCancel->setGeometry(482, 273, 75, 23);
    translated << graphdetBtnOK << graphdetBtnCancel;
    connect(graphdetBtnOK, &QPushButton::clicked, this, &GraphDetailsForm::graphdetBtnOK_Click);
    connect(graphdetBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Registration comes before ApplyLng, so that the language pass can reach these widgets.
    for (QObject* o : translated)
        Languages::AddComponent(o);
    Languages::ApplyLng();

    // NumberTypeLine is indexed by row, not by item index as Items is. Loading below sets the
    // state of these spin boxes but not their value, so the values are filled here.
    for (int r = 0; r < RowCount; ++r)
        itemsUIControls[r].numUD->setValue(m_data->NumberTypeLine()[r]);
    GraphDetailsForm_Load();
}

// Fills the rows from the document and decides what can be edited. The item indexes found here are
// the ones OK writes back to, so the item list must stay the same while the dialog is open.
void GraphDetailsForm::GraphDetailsForm_Load()
{
    const Kelvo::GraphDetails& details = m_data->Details();
    const bool line = details.GraphType == Kelvo::GraphDetails::GraphTypeType::Line;
    for (int r = 0; r < RowCount; ++r) {
        const int index = details.GetNthSelectedIndex(r);
        // An index outside the list becomes -1, which marks a row without an item and ends both
        // loops in OK.
        m_itemIndex[r] = index >= 0 && index < details.Items.size() ? index : -1;
        // Taken by value, so a row without an item can show the defaults of a fresh
        // GraphItemDetails.
        const GraphItemDetails item = m_itemIndex[r] >= 0 ? details.Items[index] : GraphItemDetails();
        ItemsUIControl& row = itemsUIControls[r];
        row.labelAxisName->setEnabled(item.Selected);
        {
            // Blocks toggled while the box is set; otherwise the handler would run over all rows
            // while some are not loaded yet.
            const QSignalBlocker quiet(row.chkScaleAuto);
            row.chkScaleAuto->setChecked(item.AutoScaling);
        }
        // For graphs other than lines, the X row's scaling mode is fixed: its check box stays
        // disabled, though its bounds can be edited if the item is selected and not automatic.
        row.chkScaleAuto->setEnabled(item.Selected && (line || r != 0));
        row.tbItemDesc->setText(item.LabelName);
        row.tbItemDesc->setEnabled(item.Selected);
        row.tbScaleMin->setText(boundText(item.ScaleMin, item.IsNullScaleMin()));
        row.tbScaleMax->setText(boundText(item.ScaleMax, item.IsNullScaleMax()));
        row.tbScaleMin->setEnabled(item.Selected && !item.AutoScaling);
        row.tbScaleMax->setEnabled(item.Selected && !item.AutoScaling);
        row.numUD->setEnabled(item.Selected);
        row.numUD->setVisible(line);
    }
    graphdetSignDiglbl->setVisible(line);
    tbTitle->setText(details.Title());
    udIntervalsX->setValue(details.TicksX);
    udIntervalsY->setValue(details.TicksY);
    if (details.GraphType == Kelvo::GraphDetails::GraphTypeType::Histogram)
        udIntervalsX->setEnabled(false);
}

// Runs for a toggle of any row and recomputes all of them, so it needs no sender. Disabled check
// boxes are skipped, which leaves their bounds as loading set them.
void GraphDetailsForm::chkScaleAuto_CheckedChanged()
{
    for (ItemsUIControl& row : itemsUIControls) {
        if (!row.chkScaleAuto->isEnabled())
            continue;
        const bool manual = !row.chkScaleAuto->isChecked();
        row.tbScaleMin->setEnabled(manual);
        row.tbScaleMax->setEnabled(manual);
    }
}

void GraphDetailsForm::graphdetBtnOK_Click()
{
    // Every bound is read before anything is stored, so that a refused OK changes nothing.
    std::array<double, RowCount> mins{}, maxs{};
    // Stops at the first row without an item: with indexes 0, 2, -1 the rows X and Y1 are read and
    // the rest are left alone. Bounds of automatic rows are read too, although their boxes are
    // disabled.
    for (int r = 0; r < RowCount && m_itemIndex[r] >= 0; ++r) {
        const ItemsUIControl& row = itemsUIControls[r];
        for (QLineEdit* box : {row.tbScaleMin, row.tbScaleMax}) {
            const std::optional<double> v = readBound(box->text());
            if (!v) {
                // The two-argument arg fills both places in one pass, so a typed "%2" inside the
                // value is shown as it is and not replaced by the axis name.
                const QString text =
                    Helper::LanguageHelper::FrenchIfFrancais(
                        QStringLiteral("The value \"%1\" of axis %2 is not a number."),
                        QStringLiteral("La valeur \"%1\" de l'axe %2 n'est pas un nombre."))
                        .arg(box->text(), row.labelAxisName->text());
                Platform::Dialogs::Instance().MessageBox(this, text);
                box->setFocus();
                return;
            }
            (box == row.tbScaleMin ? mins : maxs)[r] = *v;
        }
    }
    Kelvo::GraphDetails& details = m_data->Details();
    // Same stop condition as the reading loop, so the mins and maxs used here were all filled by
    // it.
    for (int r = 0; r < RowCount && m_itemIndex[r] >= 0; ++r) {
        const ItemsUIControl& row = itemsUIControls[r];
        GraphItemDetails& item = details.Items[m_itemIndex[r]];
        item.Selected = true;
        item.AutoScaling = row.chkScaleAuto->isChecked();
        item.LabelName = row.tbItemDesc->text();
        item.ScaleMin = mins[r];
        item.ScaleMax = maxs[r];
        m_data->NumberTypeLine()[r] = row.numUD->value();
    }
    details.SetTitle(tbTitle->text());
    details.TicksX = udIntervalsX->value();
    details.TicksY = udIntervalsY->value();
    accept();
}

} // namespace Kelvo
