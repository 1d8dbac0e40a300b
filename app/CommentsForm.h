#pragma once
#include "Comment.h"

#include <QDialog>

class QPushButton;
class QScrollArea;
class QWidget;

namespace Kelvo {

// The comments of a project, line by line. Edit mode: one simulation's lines with a text box
// each, shown modally for one use; Save puts the typed texts into the rows it was given. View
// mode: every simulation's lines with read-only boxes, one window kept for the program's life.
// Closing the window only hides it.
class CommentsForm : public QDialog {
    Q_OBJECT
public:
    explicit CommentsForm(QWidget* parent = nullptr);

    bool Editable() const { return _editable; }
    void setEditable(bool editable) { _editable = editable; }
    // The rows of one simulation (edit mode). The rows themselves take the typed texts.
    void setCommentsToDisplay(const CommentList& rows) { _listOFComment = rows; }
    // The rows to display, one list per simulation (view mode).
    void setLocalCommentListList(const CommentListList& lists) { _listlistOfComment = lists; }

    // Builds the content from the rows; called before each showing and to refresh.
    void Reload();

    // The key an edit box carries: simulation name, kind and position, each ended by "\n".
    static QString BoxKey(const Comment& row);

    QScrollArea* panel1;
    QWidget* rows; // the panel's content: every label and box of the rows
    QPushButton* button1;

public slots:
    // Edit mode: applies the typed texts and hides the window; view mode: hides it.
    void button1_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void layoutRows(const CommentListList& lists);
    void applyTexts();

    bool _editable = false;
    CommentList _listOFComment;
    CommentListList _listlistOfComment;
    bool m_placed = false;
};

} // namespace Kelvo
