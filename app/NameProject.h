#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Kelvo {

// The "New project" name dialog: created for one use; the main window reads its flags after it
// closes and shows a new one again while a flag asks for it.
class NameProject : public QDialog {
    Q_OBJECT
public:
    explicit NameProject(QWidget* parent = nullptr);

    // The folder in which the project would be created.
    void setWorkspace(const QString& folder) { m_workspace = folder; }

    QString SelectedNameProject() const { return m_selectedName; }
    bool WrongName() const { return m_wrongName; }   // the name was blank
    bool WrongName2() const { return m_wrongName2; } // the project already exists
    bool OK() const { return m_ok; }                 // a name was accepted

    void SetWrongNameMessage();
    void SetWrongNameMessage2();

    // True when `name` can name a project file and its results folder inside `workspace`.
    static bool IsValidProjectName(const QString& name, const QString& workspace);

    QLabel* label1 = nullptr;
    QLineEdit* textBox1 = nullptr;
    QPushButton* nameProjButtonOk = nullptr;
    QPushButton* nameProjButtonCancel = nullptr;
    QLabel* label3 = nullptr;

public slots:
    void nameProjButtonOk_Click();
    void nameProjButtonCancel_Click();

private:
    QString m_workspace;
    QString m_selectedName;
    bool m_wrongName = false;
    bool m_wrongName2 = false;
    bool m_ok = false;
};

} // namespace Kelvo
