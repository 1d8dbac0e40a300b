#pragma once
#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Kelvo {

// Visual add-ons > SVS > Setup..., first step: the SVS folder, the tree-form file and the
// model's plots-information and tree DBH files, each checked against the workspace.
class SvsSetupForm_1 : public QDialog {
    Q_OBJECT

public:
    explicit SvsSetupForm_1(QWidget* owner = nullptr);

    void setWorkspace(const QString& v) { m_workspace = v; }
    std::optional<QString> SelectedSVSDirectory() const { return m_svsDirectory; }
    void setSelectedSVSDirectory(const std::optional<QString>& v) { m_svsDirectory = v; }
    std::optional<QString> SelectedSVSFilePath() const { return m_svsFilePath; }
    void setSelectedSVSFilePath(const std::optional<QString>& v) { m_svsFilePath = v; }
    void setSelectedPlotsInfoFile(const std::optional<QString>& v) { m_plotsInfoIn = v; }
    void setSelectedSVStreeDBHFile(const std::optional<QString>& v) { m_treeDbhIn = v; }
    std::optional<QString> PlotsInfoFile() const { return m_plotsInfoOut; }
    std::optional<QString> TreeDBHfile() const { return m_treeDbhOut; }

    // Fills the boxes from the values set; done when the dialog is first shown.
    void SvsSetupForm_1_Load();

    QLabel* labelDirectory = nullptr;
    QLineEdit* textBoxDirectory = nullptr;
    QPushButton* buttonBrwseDirectory = nullptr;
    QLabel* labelTrfFile = nullptr;
    QLineEdit* textBoxTrfFile = nullptr;
    QPushButton* buttonBrwseTrfFile = nullptr;
    QLabel* labelPlotsInfos = nullptr;
    QLineEdit* textBoxPlotsInfos = nullptr;
    QPushButton* buttonBrwsePlotsInfos = nullptr;
    QLabel* labelTreeDBH = nullptr;
    QLineEdit* textBoxTreeDBH = nullptr;
    QPushButton* buttonBrwseTreeDBH = nullptr;
    QPushButton* buttonOK = nullptr;
    QPushButton* buttonCANCEL = nullptr;

public slots:
    void buttonBrwseDirectory_Click();
    void buttonBrwseTrfFile_Click();
    void buttonBrwsePlotsInfos_Click();
    void buttonBrwseTreeDBH_Click();
    void buttonOK_Click();
    void buttonCANCEL_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void pickTextFile(QLineEdit* box);
    // The path shown for a file of the workspace: relative to the workspace folder.
    QString workspaceRelative(const QString& path) const;

    QString m_workspace;
    std::optional<QString> m_svsDirectory, m_svsFilePath, m_plotsInfoIn, m_treeDbhIn, m_plotsInfoOut, m_treeDbhOut;
    bool m_loaded = false;
};

} // namespace Kelvo
