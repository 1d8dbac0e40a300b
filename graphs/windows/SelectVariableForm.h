#pragma once
#include "GraphDataFile.h"
#include "VariableSelection.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace Kelvo {

// The variable dialog of a line graph: the columns that become curves (simple graph) or the
// stratification, category and output columns (stratified graph), and the graph title. OK
// closes with Accepted; Back (and closing the window) with Rejected, Back() telling them apart.
class SelectVariableForm : public QDialog {
    Q_OBJECT
public:
    using VariableLists = GraphDataFile::VariableLists;
    using Shape = GraphDetails::GraphTypeParameter;

    SelectVariableForm(const VariableLists& inputData, Shape graphParam, const QString& dataFileName,
                       QWidget* parent = nullptr);
    SelectVariableForm(const VariableLists& inputData, Shape graphParam, const QString& dataFileName,
                       const QStringList& dataList, QWidget* parent = nullptr);

    // The result, valid after OK.
    const VariableLists& GetComboBoxSelected() const { return _comboBoxSelectedLList; }
    const QString& GetGraphicTitle() const { return _graphicTitle; }
    bool Back() const { return _backFlag; }

    VariableSelection& Selection() { return m_selection; }

    // Shows the dialog through the dialog seam and returns what the reader needs: the line
    // window's variable dialog (GraphDataFile::VariableDialog).
    static GraphDataFile::VariableChoice Ask(const VariableLists& lists, Shape shape, const QString& dataFileName,
                                             const QStringList& dataList);

    QLabel* variableType = nullptr;
    QLabel* AvailableVariable = nullptr;
    QListWidget* stratVarListBox = nullptr;
    QPushButton* StartVarAvToSelectButton = nullptr;
    QPushButton* StratVarSelectToRemoveButton = nullptr;
    QLabel* SelectedVariable = nullptr;
    QListWidget* stratVarSelectListBox = nullptr;
    QLabel* labelCateg = nullptr;
    QComboBox* categVarComboBox = nullptr;
    QLabel* labelOutput = nullptr;
    QListWidget* outputVarCheckListBox = nullptr;
    QLabel* lblSelectedFilesTitle = nullptr;
    QLabel* lblSelectedFiles = nullptr;
    QLabel* labelGraphicTitle = nullptr;
    QLineEdit* graphicTitleBox = nullptr;
    QPushButton* lineBtnBack = nullptr;
    QPushButton* lineBtnOK = nullptr;

public slots:
    void StartVarAvToSelectButton_Click();
    void StratVarSelectToRemoveButton_Click();
    void lineBtnBack_Click();
    void lineBtnOK_Click();

private:
    void InitializeComponent();
    void SelectVariableForm_Load();
    void outputItemChanged(QListWidgetItem* item);
    void refreshSelected();
    void applyOkRule();

    VariableLists inputData;
    Shape graphParam;
    QStringList dataList;
    QString _graphicTitle;
    VariableLists _comboBoxSelectedLList;
    bool _backFlag = false;
    VariableSelection m_selection;
    bool m_syncing = false;
};

} // namespace Kelvo
