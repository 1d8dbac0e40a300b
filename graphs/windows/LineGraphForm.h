#pragma once
#include "GraphDataFile.h"
#include "GraphForm.h"
#include "WidgetGraphHost.h"

#include <QStringList>
#include <memory>

namespace Kelvo {

class InputDataLine;
class LineInputParmsForm;

// The line-graph window: a simple or stratified graph of one model output file or of the
// average of several, or a saved line-graph file. Besides the base's menus it offers Select
// variables..., the Line patterns menu and the error-bars dialog.
class LineGraphForm : public GraphForm {
    Q_OBJECT
public:
    // A window for the Graphs menu. Nothing is read until Load().
    LineGraphForm(GraphTypeParameter shape, const QStringList& files, GraphTypeComputation computation,
                  QWidget* parent = nullptr);
    // A window on a saved graph file, read at once; its status stays 0.
    explicit LineGraphForm(const QString& graphFile, QWidget* parent = nullptr);
    ~LineGraphForm() override;

    // Reads the file or files, asks for the variables and the stratum, builds the graph, then
    // reports the outcome through loadFinished.
    void Load() override;
    // The variable dialog this window shows while it reads: SelectVariableForm unless another
    // is given (before Load).
    void SetVariableDialog(GraphDataFile::VariableDialog dialog) { m_variableDialog = std::move(dialog); }

    GraphTypeParameter Shape() const { return graphParameter; }
    const QString& DataFilePath() const { return _dataFilePath; }
    InputDataLine& Rows() { return *inputData; }

    QAction* graphSelectvariablesTsItem = nullptr;
    QMenu* graphLinePatternsTsItem = nullptr;

public slots:
    void selectvariablesTsItem_Click();
    void OnSelectLineStyle(int itemIndex);

protected:
    void InitializeGraph(const QString& dataFile) override;
    void InitializeGraph(const QStringList& files);
    int OpenParmsDlg(GraphTypeParameter shape) override;
    void OpenParmsDlg2(const QString& path);
    void RefreshMenus() override;
    void PrintPage(QPainter& g, const QRect& marginBox) override;
    void AddComponentsToLanguageManager() override;
    void GraphForm_Paint(QPainter& g) override;
    void showErrorBarsToolStripMenuItem_Click() override;

private:
    void BuildOwnMenus();
    void LoadRows(const QStringList& files, bool average);
    void ReportLoadFailure(const std::exception& e, const QString& path);
    QString TitlePrefix() const;

    QStringList m_files;
    GraphDataFile::VariableDialog m_variableDialog;
    std::unique_ptr<InputDataLine> inputData;
    std::unique_ptr<LineInputParmsForm> lipnForm;
    WidgetGraphHost m_host{this};
};

} // namespace Kelvo
