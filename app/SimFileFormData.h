#pragma once
#include "Comment.h"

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
// opened or last saved. It works on the main window's own lists; one editor lives as long as the
// main window and closing it only hides it.
class SimFileFormData : public QDialog {
    Q_OBJECT
public:
    explicit SimFileFormData(QWidget* parent = nullptr);

    // Writes the project to a path without extension; true when the file was written.
    using ProjectWriter = std::function<bool(const QString& path)>;
    void setProjectWriter(ProjectWriter writer) { m_writer = std::move(writer); }

    // Keeps the project's comment lists and takes a new comment snapshot.
    void setCommentsListListData(CommentListList& comments);
    // Keeps the project's simulation list; takes a snapshot only when the snapshot is empty.
    void setListTempFromData(QStringList& simulations);
    QStringList& listTempFromData() { return *simDataTempList; }
    void setSelectedDirectory(const QString& folder) { _SelectedDirectory = folder; }
    QString SelectedDirectory() const { return _SelectedDirectory; }
    void setSelectedProjName(const QString& name) { _SelectedProjName = name; }
    // Empties the simulation snapshot, so that the next list given is taken as the new one.
    void clearPreviousSim() { simDataOriginalList.clear(); }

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
    // "Project : " and the project's name, or the label table's caption in another language.
    void setCaption();

    QStringList m_noSimulations;
    CommentListList m_noComments;
    QStringList* simDataTempList = &m_noSimulations;
    QStringList simDataOriginalList;
    CommentListList* _commentsListList = &m_noComments;
    CommentListList _commentsOriginalListList;
    QString _SelectedDirectory;
    QString _SelectedProjName;
    std::optional<QString> _filesWhoDontExist;
    ProjectWriter m_writer;
};

} // namespace Kelvo
