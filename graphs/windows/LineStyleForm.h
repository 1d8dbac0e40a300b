#pragma once
#include <QDialog>
#include <QLineF>
#include <QRect>
#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace Kelvo {

// "Select Line Style": automatic or one of the five dash patterns of a series. The entries of
// the list draw a sample of their pattern.
class LineStyleForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int PatternCount = 5;
    static constexpr int Cells = 65; // cell 0 is a gap, cells 1 to 64 those of the renderer

    explicit LineStyleForm(QWidget* parent = nullptr);

    // -1 automatic, 0 to 4 a pattern. Any other value shows as automatic.
    int LineStyle() const { return m_lineStyle; }
    void SetLineStyle(int style);

    // The list entry of a style, and the style of an entry.
    static int EntryOfStyle(int style);
    static int StyleOfEntry(int entry);
    static bool Cell(int pattern, int cell);
    // The segments of a pattern's sample in an entry's rectangle.
    static std::vector<QLineF> SampleSegments(int pattern, const QRect& entry);

    QLabel* linestyleVariablelbl = nullptr;
    QLabel* lblVariableName = nullptr;
    QLabel* linestyleLineStylelbl = nullptr;
    QComboBox* cbLineStyle = nullptr;
    QPushButton* linestyleBtnOK = nullptr;
    QPushButton* linestyleBtnCancel = nullptr;

public slots:
    void linestyleBtnOK_Click();

private:
    int m_lineStyle = -1;
};

} // namespace Kelvo
