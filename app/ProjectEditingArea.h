#pragma once
#include "Comment.h"

#include <QObject>

namespace Kelvo {

class KelvoMainForm;
class SimFileFormData;
class CommentsForm;

// The main window's project editor and its view of the project's comments: both windows are
// created once and work on the window's own simulation list and comment lists.
class ProjectEditingArea : public QObject {
    Q_OBJECT

public:
    explicit ProjectEditingArea(KelvoMainForm& form);
    ~ProjectEditingArea() override;

    void createProjectEditor();
    void createCommentsWindow();
    // View > Project comments...
    void viewComments();

    // Gives the editor the project: the comment lists (a new comment snapshot), the simulation
    // list, the folder and the project's base name.
    void handProjectToEditor();
    // Shows the editor modally on the current workspace; then refreshes a visible comments window.
    void showProjectEditor();

    // The rows of the comments window, built from the project.
    void UpdateCommentsForm();
    // Rebuilds the comments window when it is shown.
    void refreshCommentsWindow();

    SimFileFormData* projectEditor() const { return m_editor; }
    CommentsForm* commentsWindow() const { return m_comments; }
    const CommentListList& viewRows() const { return _viewCommmentListList; }

private:
    KelvoMainForm& m_form;
    SimFileFormData* m_editor = nullptr;
    CommentsForm* m_comments = nullptr;
    CommentListList _viewCommmentListList;
};

} // namespace Kelvo
