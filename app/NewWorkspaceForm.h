#pragma once
#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Kelvo {

// File > New workplace...: creates a workspace folder. The caller reads CreatedDirectory afterwards.
class NewWorkspaceForm : public QDialog {
    Q_OBJECT

public:
    explicit NewWorkspaceForm(QWidget* owner = nullptr);

    // The folder created; none until one has been.
    std::optional<QString> CreatedDirectory() const { return createdDirectory; }

    QLabel* label_NewWorkName = nullptr;
    QLineEdit* textBox_workspaceName = nullptr;
    QLabel* label_workspacePath = nullptr;
    QLineEdit* textBox_workspacePath = nullptr;
    QPushButton* button_browse = nullptr;
    QPushButton* button_create = nullptr;
    QPushButton* button_cancel = nullptr;

public slots:
    void button_create_Click();
    void button_browse_Click();
    void button_cancel_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::optional<QString> createdDirectory;
};

} // namespace Kelvo
