#pragma once
#include "Comment.h"
#include "Project.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QAction;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;

namespace Kelvo {

class SimFileForm;

// The project editor: lists the open project's simulations, adds, edits and deletes them through
// the simulation dialog, saves the project file, and Cancel brings back the project as it was
// opened or last saved. It works on the project object it is given; one editor lives as long as
// the main window and closing it only hides it.
class SimFileFormData : public QDialog {
    Q_OBJECT
public:
    explicit SimFileFormData(QWidget* parent = nullptr);

    // Writes the project to a path without extension; true when the file was written.
    using ProjectWriter = std::function<bool(const QString& path)>;
    void setProjectWriter(ProjectWriter writer) { m_writer = std::move(writer); }

    // The project edited. Its snapshots are taken now and whenever another project takes its
    // place, so that Cancel always brings back this project's own simulations and comments.
    void setProject(Project& project);
    Project& project() const { return *m_project; }
    // The folder the entries are looked for in (the workspace).
    void setSelectedDirectory(const QString& folder) { _SelectedDirectory = folder; }
    QString SelectedDirectory() const { return _SelectedDirectory; }
    void setSelectedProjName(const QString& name) { _SelectedProjName = name; }

    // Each showing: Cancel disabled, caption, the project listed.
    void SimFileFormData_Load();
    void displayData();

    // The missing-file list of the last display ("" or none when every file was found).
    const std::optional<QString>& FilesWhoDontExist() const { return _filesWhoDontExist; }
    const QStringList& SimulationSnapshot() const { return simDataOriginalList; }

    QMenuBar* menuStrip1;
    QAction* simdatatoolstripAdd;
    QMenu* simdatatoolstripEdit;
    QListWidget* listBox1;
    QPushButton* simdatabtnSAVE;
    QPushButton* simdatabtnCANCEL;

public slots:
    void simdatatoolstripAdd_Click();
    // p: the chosen item's position in the Edit simulation drop-down, from 1.
    void editSimulation(int p);
    void simdatabtnSAVE_Click();
    void simdatabtnCANCEL_Click();

private:
    // Shows the dialog until its name is not taken.
    void showSimulationDialog(SimFileForm& dialog);
    void takeCommentSnapshot();
    void takeSnapshots();
    // The Edit simulation drop-down: one item per name, in order.
    void fillEditMenu(const QStringList& names);
    void replaceEditMenu();
    void connectEditMenu(QMenu* menu);
    // "Project : " and the project's name, or the label table's caption in another language.
    void setCaption();

    Project m_noProject;
    Project* m_project = &m_noProject;
    QMetaObject::Connection m_replaced;
    QStringList simDataOriginalList;
    CommentListList _commentsOriginalListList;
    QString _SelectedDirectory;
    QString _SelectedProjName;
    std::optional<QString> _filesWhoDontExist;
    ProjectWriter m_writer;
};

} // namespace Kelvo
