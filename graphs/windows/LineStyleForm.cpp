/*
 * Lets the user choose a line pattern for one variable from a combo box that draws a sample beside
 * each number. Styles count from 0 and use -1 for automatic, while entry 0 of the box is "[Auto]",
 * so EntryOfStyle and StyleOfEntry convert between the two. The samples come from SampleSegments,
 * which asks LineGraph for the pattern's cells, and SampleDelegate paints them. The caller sets
 * the style before showing the dialog and reads it back after OK.
 */
#include "LineStyleForm.h"

#include "Languages.h"
#include "LineGraph.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace Kelvo {
namespace {

// Draws an entry: background, text in black, the pattern's sample, the focus frame.
class SampleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Row 0 is "[Auto]" and gets text only; row 1 shows pattern 0, row 2 pattern 1 and so on. The
    // painter is saved and restored because the view shares it between entries.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        painter->setFont(option.font);
        painter->setPen(Qt::black);
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        if (index.row() > 0) {
            painter->setPen(QPen(selected ? option.palette.highlightedText().color() : option.palette.text().color(), 1));
            for (const QLineF& line : LineStyleForm::SampleSegments(index.row() - 1, option.rect))
                painter->drawLine(line);
        }
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(Qt::DotLine));
            // A one-pixel outline drawn on a QRect reaches one pixel past its right and bottom
            // edges, so the rectangle is shrunk to keep the frame inside the entry.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 15);
    }
};

} // namespace

LineStyleForm::LineStyleForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LineStyleForm"));
    setWindowTitle(QStringLiteral("Select Line Style"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(238, 111);

    linestyleVariablelbl = new QLabel(QStringLiteral("Variable:"), this);
    linestyleVariablelbl->setObjectName(QStringLiteral("linestyleVariablelbl"));
    linestyleVariablelbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    linestyleVariablelbl->setGeometry(7, 13, 80, 13);
    lblVariableName = new QLabel(this);
    lblVariableName->setObjectName(QStringLiteral("lblVariableName"));
    lblVariableName->setGeometry(91, 13, 135, 13);
    linestyleLineStylelbl = new QLabel(QStringLiteral("Line style:"), this);
    linestyleLineStylelbl->setObjectName(QStringLiteral("linestyleLineStylelbl"));
    linestyleLineStylelbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    linestyleLineStylelbl->setGeometry(1, 41, 86, 13);
    cbLineStyle = new QComboBox(this);
    cbLineStyle->setObjectName(QStringLiteral("cbLineStyle"));
    cbLineStyle->setGeometry(91, 38, 133, 21);
    // The combo box is the delegate's parent, so the two are destroyed together.
    cbLineStyle->setItemDelegate(new SampleDelegate(cbLineStyle));
    // Has to be the first entry, as the conversions and the delegate count the patterns from row
    // 1.
    cbLineStyle->addItem(QStringLiteral("[Auto]"));
    for (int p = 0; p < PatternCount; ++p)
        cbLineStyle->addItem(QStringLiteral("%1: ").arg(p + 1));
    linestyleBtnOK = new QPushButton(QStringLiteral("OK"), this);
    linestyleBtnOK->setObjectName(QStringLiteral("linestyleBtnOK"));
    linestyleBtnOK->setGeometry(70, 76, 75, 23);
    linestyleBtnOK->setDefault(true);
    linestyleBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    linestyleBtnCancel->setObjectName(QStringLiteral("linestyleBtnCancel"));
    linestyleBtnCancel->setGeometry(151, 76, 75, 23);
    linestyleBtnCancel->setAutoDefault(false);
    connect(linestyleBtnOK, &QPushButton::clicked, this, &LineStyleForm::linestyleBtnOK_Click);
    connect(linestyleBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    for (QObject* c : std::initializer_list<QObject*>{this, linestyleVariablelbl, linestyleLineStylelbl, linestyleBtnOK,
                                                      linestyleBtnCancel})
        Languages::AddComponent(c);
    Languages::ApplyLng();
    SetLineStyle(-1);
}

// Style 0 gives entry 1. A negative style, or one from PatternCount up, gives entry 0, "[Auto]".
int LineStyleForm::EntryOfStyle(int style) { return style >= 0 && style < PatternCount ? style + 1 : 0; }

// The reverse: entry 1 gives style 0, while entry 0 and the -1 of a box with no selection both
// give -1.
int LineStyleForm::StyleOfEntry(int entry) { return entry >= 1 && entry <= PatternCount ? entry - 1 : -1; }

// m_lineStyle keeps the value as given, even one that the box shows as "[Auto]"; OK replaces it
// with the style of the selected entry.
void LineStyleForm::SetLineStyle(int style)
{
    m_lineStyle = style;
    cbLineStyle->setCurrentIndex(EntryOfStyle(style));
}

// Cell 0 is off in every pattern, and LineGraph is not asked about it.
bool LineStyleForm::Cell(int pattern, int cell) { return cell >= 1 && LineGraph::PatternCellOn(pattern, cell); }

// Walks along the entry in half-pixel steps, one pattern cell to a step, and returns a segment for
// each cell that is on. The sample starts 20 pixels in, past the number, and stops 10 pixels short
// of the right edge: a width of 133 gives an end of 20 + 103 = 123. An entry narrower than 30
// pixels gives no segments.
std::vector<QLineF> LineStyleForm::SampleSegments(int pattern, const QRect& entry)
{
    std::vector<QLineF> segments;
    const double y = entry.top() + entry.height() / 2;
    const double end = 20 + (entry.width() - 30);
    // This start value is never drawn from. The first step, at x = 20, has cell 0, which is off,
    // and then sets previous to 20, so the first possible segment runs from 20 to 20.5.
    double previous = 0;
    int cell = 0;
    for (double x = 20; x <= end; x += 0.5) {
        if (Cell(pattern, cell))
            segments.emplace_back(entry.left() + previous, y, entry.left() + x, y);
        previous = x;
        // Wraps to cell 0 after the last cell, so each repeat of the pattern begins with a
        // half-pixel gap.
        cell = (cell + 1) % Cells;
    }
    return segments;
}

void LineStyleForm::linestyleBtnOK_Click()
{
    m_lineStyle = StyleOfEntry(cbLineStyle->currentIndex());
    accept();
}

} // namespace Kelvo
