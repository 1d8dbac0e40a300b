#pragma once
#include "GraphDetails.h"
#include "StratumSelection.h"

#include <QDialog>
#include <QStringList>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace Kelvo {

class InputDataLine;

// The stratum dialog of a stratified line graph: one value of each stratification variable, in
// a cascade, and up to five values of the category variable. Plot_ID() is set only after OK;
// Back2Flag() after Back (or Escape).
class LineInputParmsForm : public QDialog {
    Q_OBJECT
public:
    LineInputParmsForm(InputDataLine& inputData, GraphDetails::GraphTypeComputation typeComputation,
                       QWidget* parent = nullptr);

    const std::optional<QString>& Plot_ID() const { return plot_ID; }
    const QString& ThirdStrat() const { return thirdStratVar; }
    const QStringList& PlotNums() const { return _PlotNums; }
    const QStringList& SpeciesList() const { return _speciesList; }
    int YrsIntrvl() const { return yrsIntrvl; }
    bool Back2Flag() const { return back2Flag; }

    StratumSelection& Selection() { return m_selection; }

    QLabel* lineThirdStratlbl = nullptr;
    QComboBox* ThirdStratComboBox = nullptr;
    QLabel* linePlotIDlbl = nullptr;
    QComboBox* Plot_idComboBox2 = nullptr;
    QLabel* linePlotNmblbl = nullptr;
    QComboBox* comboBox1 = nullptr;
    QLabel* lineCategorylbl = nullptr;
    QListWidget* checkedListBox1 = nullptr;
    QPushButton* lineBtnOK = nullptr;
    QPushButton* lineBtnBack = nullptr;

public slots:
    void lineBtnOK_Click();
    void lineBtnBack_Click();
    // The user's click on a category value.
    void categoryClicked(int row);

protected:
    // Escape does what Back does; the close box leaves both results unset.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void InitializeComponent();
    void LineInputParmsForm_Load();
    void levelChanged(int level, int row);
    void refresh();

    InputDataLine& inputData;
    GraphDetails::GraphTypeComputation typeComputation;
    QString thirdStratVar;
    std::optional<QString> plot_ID;
    QStringList _PlotNums;
    QStringList _speciesList;
    int yrsIntrvl = 0;
    bool back2Flag = false;
    StratumSelection m_selection;
    bool m_syncing = false;
};

} // namespace Kelvo
