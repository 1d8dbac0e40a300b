#pragma once
#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Kelvo {

// QGIS > Setup...: the QGIS program folder and a QGIS project file of the workspace.
class QGISSetup : public QDialog {
    Q_OBJECT

public:
    explicit QGISSetup(QWidget* owner = nullptr);

    void setCurrentWorkspace(const QString& v) { m_workspace = v; }
    // Changed only by OK.
    std::optional<QString> SelectedDirPathQGISProg() const { return m_folder; }
    void setSelectedDirPathQGISProg(const std::optional<QString>& v) { m_folder = v; }
    std::optional<QString> SelectedFilePathQGISProject() const { return m_project; }
    void setSelectedFilePathQGISProject(const std::optional<QString>& v) { m_project = v; }

    // Fills the boxes from the values set; done when the dialog is first shown.
    void QGISSetup_Load();

    QLabel* QGISDirLbl = nullptr;
    QLineEdit* QGISDirTb = nullptr;
    QPushButton* QGISSelectDirBtn = nullptr;
    QLabel* QGISProjectDirLbl = nullptr;
    QLineEdit* QGISProjectTb = nullptr;
    QPushButton* QGISSelectProjectBtn = nullptr;
    QPushButton* QGISOkBtn = nullptr;
    QPushButton* QGISCancelBtn = nullptr;

public slots:
    void QGISSelectDirBtn_Click();
    void QGISSelectProjectBtn_Click();
    void QGISOkBtn_Click();
    void QGISCancelBtn_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_workspace;
    std::optional<QString> m_folder, m_project;
    bool m_loaded = false;
};

} // namespace Kelvo
