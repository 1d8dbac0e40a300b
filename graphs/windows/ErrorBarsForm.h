#pragma once
#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace Kelvo {

class GraphData;

// "Error Bars": the years of a graph that carry error bars, with preset selections. OK writes
// them into the graph; Cancel changes nothing.
class ErrorBarsForm : public QDialog {
    Q_OBJECT
public:
    // The most years the list offers, whatever the span and step of a document.
    static constexpr int MaxOfferedYears = 10000;

    explicit ErrorBarsForm(GraphData& graph, QWidget* parent = nullptr);

    // YearMin, YearMin + step, ... up to YearMax: ascending and finite for any values (a step
    // of 0 or less offers YearMin alone).
    static QList<int> OfferedYears(int yearMin, int yearMax, int step);
    // The positions a preset checks (0 None, 1 All, 2 to 6: one out of 2, 3, 4, 5, 10).
    static QList<bool> PresetChecks(int preset, int count);

    QList<int> Years() const { return m_years; }
    QList<int> CheckedYears() const;
    void SetChecked(int row, bool checked);
    void ChoosePreset(int preset);

    QLabel* lblYear = nullptr;
    QListWidget* clbEB = nullptr;
    QLabel* lblSelection = nullptr;
    QComboBox* comboBox1 = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnOK = nullptr;

public slots:
    void btnOK_Click();

private:
    GraphData& m_graph;
    QList<int> m_years;
};

} // namespace Kelvo
