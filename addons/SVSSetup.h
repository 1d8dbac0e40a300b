#pragma once
#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace Kelvo {

class Trees;

// Visual add-ons > SVS > Setup..., second step: one plot of the SVS tree table and its years.
class SVSSetup : public QDialog {
    Q_OBJECT

public:
    // The SVS selection the main window keeps.
    struct InfoTrees {
        QString Plot_ID;
        int Plot = -1;
        QList<int> YearList; // ascending
    };

    // Keeps both by reference; changes `_infoTrees` in place.
    SVSSetup(Trees& _trs, InfoTrees& _infoTrees, QWidget* owner = nullptr);

    // The years of one plot: 0, step, 2 x step, ... up to last (only 0 for a step below 1), at
    // most MaxYears of them so that a wild last year cannot freeze the dialog.
    static QList<int> YearsOf(int last, int step);
    // The quick-selection intervals k = 2 x step, 3 x step, ... up to last / 10 (last taken as
    // the last year listed).
    static QList<int> IntervalsOf(int last, int step);
    static constexpr int MaxYears = 10001;

    QLabel* svsPlotIDlbl = nullptr;
    QComboBox* comboBox3 = nullptr;
    QLabel* svsPlotNmblbl = nullptr;
    QComboBox* comboBox1 = nullptr;
    QLabel* svsYearslbl = nullptr;
    QListWidget* checkedListBox1 = nullptr;
    QLabel* svsSelectlbl = nullptr;
    QComboBox* comboBox2 = nullptr;
    QPushButton* svsBtnOk = nullptr;
    QPushButton* svsBtnCancel = nullptr;

    InfoTrees& infoTrees;

    // The ticked years, ascending.
    QList<int> TickedYears() const;

public slots:
    void comboBox3_SelectedIndexChanged();
    void comboBox1_SelectedIndexChanged();
    void comboBox2_SelectedIndexChanged();
    void svsBtnOk_Click();
    void svsBtnCancel_Click();

private:
    void setYearTicked(int row, bool ticked);
    Trees& trs;
};

} // namespace Kelvo
