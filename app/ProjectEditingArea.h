#pragma once
#include "Comment.h"

#include <QObject>
#include <functional>

class QWidget;

namespace Kelvo {

class CommentsForm;
class Project;
class SimFileFormData;
class WorkspaceSettings;

// The main window's project editor and its view of the project's comments: both windows are
// created once and work on the open project.
class ProjectEditingArea : public QObject {
    Q_OBJECT

public:
    // Writes the project to a path without extension; true when the file was written.
    using ProjectWriter = std::function<bool(const QString& path)>;
    // `settings`: the workspace the editor looks for the project's files in; `dialogParent`: the
    // owner of the editor and the comments window.
    ProjectEditingArea(Project& project, const WorkspaceSettings& settings, QWidget* dialogParent,
                       ProjectWriter writer);
    ~ProjectEditingArea() override;

    void createProjectEditor();
    void createCommentsWindow();
    // View > Project comments...
    void viewComments();

    // Gives the editor the folder and the project's base name.
    void handProjectToEditor();
    // Shows the editor modally on the current workspace; then refreshes a visible comments window.
    void showProjectEditor();

    // The rows of the comments window, built from the project.
    void UpdateCommentsForm();
    // Rebuilds the comments window when it is shown.
    void refreshCommentsWindow();

    SimFileFormData* projectEditor() const { return m_editor; }
    CommentsForm* commentsWindow() const { return m_comments; }
    const CommentListList& viewRows() const { return _viewCommentListList; }

private:
    Project& m_project;
    const WorkspaceSettings& m_settings;
    QWidget* m_dialogParent;
    ProjectWriter m_writer;
    SimFileFormData* m_editor = nullptr;
    CommentsForm* m_comments = nullptr;
    CommentListList _viewCommentListList;
};

} // namespace Kelvo
