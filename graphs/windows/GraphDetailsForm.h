#pragma once
#include <QDialog>
#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace Kelvo {

class GraphData;

// "Graphic Parameters": the title, per axis the scaling, its bounds, description and label
// decimals, and the tick intervals of one graph document. OK writes them into the document;
// Cancel changes nothing.
class GraphDetailsForm : public QDialog {
    Q_OBJECT
public:
    // The controls of one row: X, then Y1 to Y5.
    struct ItemsUIControl {
        QLabel* labelAxisName = nullptr;
        QCheckBox* chkScaleAuto = nullptr;
        QLineEdit* tbScaleMin = nullptr;
        QLineEdit* tbScaleMax = nullptr;
        QLineEdit* tbItemDesc = nullptr;
        QSpinBox* numUD = nullptr;
    };
    static constexpr int RowCount = 6;

    explicit GraphDetailsForm(GraphData& data, QWidget* parent = nullptr);

    GraphData& GraphDetails() const { return *m_data; }
    const std::array<ItemsUIControl, RowCount>& Rows() const { return itemsUIControls; }

    QLineEdit* tbTitle = nullptr;
    QSpinBox* udIntervalsX = nullptr;
    QSpinBox* udIntervalsY = nullptr;
    QLabel* graphdetSignDiglbl = nullptr;
    QPushButton* graphdetBtnOK = nullptr;
    QPushButton* graphdetBtnCancel = nullptr;

public slots:
    // Stores every row and the graph-wide values, then closes with OK. A bound that does not
    // read as a number is reported and nothing is stored; the dialog stays open.
    void graphdetBtnOK_Click();
    void chkScaleAuto_CheckedChanged();

private:
    void GraphDetailsForm_Load();

    GraphData* m_data;
    std::array<ItemsUIControl, RowCount> itemsUIControls;
    // The item each row edits, -1 when the document has no such item.
    std::array<int, RowCount> m_itemIndex{};
};

} // namespace Kelvo
