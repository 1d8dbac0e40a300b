#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

class QAction;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;

namespace Kelvo {

// Extensions > Add/Delete extensions: edits the workspace's list of extension programs.
// Created once; each showing starts from the list handed in.
class ExtensionsForm : public QDialog {
    Q_OBJECT

public:
    explicit ExtensionsForm(QWidget* owner = nullptr);

    QString WorkplacePath() const { return m_workplacePath; }
    void setWorkplacePath(const QString& path) { m_workplacePath = path; }
    // Set: both lists become copies of `list`. Get: the committed list.
    QStringList ExtensionsList() const { return extensions_List; }
    void setExtensionsList(const QStringList& list);
    // The working list the dialog edits.
    const QStringList& WorkingList() const { return extensionsTEMP_List; }

    // Refills the list box and the Delete submenu from the working list.
    void refreshDisplay();

    QMenuBar* menuStrip = nullptr;
    QAction* extensionstoolstripAdd = nullptr;
    QMenu* extensionstoolstripDelete = nullptr;
    QListWidget* listBox1 = nullptr;
    QPushButton* extensionsbtnOK = nullptr;
    QPushButton* extensionsbtnCANCEL = nullptr;

public slots:
    void extensionstoolstripAdd_Click();
    // Removes the first entry equal to `name`.
    void deleteExtension(const QString& name);
    void extensionsbtnOK_Click();
    void extensionsbtnCANCEL_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QStringList extensions_List;
    QStringList extensionsTEMP_List;
    QString m_workplacePath;
};

} // namespace Kelvo
