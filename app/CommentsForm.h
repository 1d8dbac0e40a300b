#pragma once
#include "Comment.h"

#include <QDialog>
#include <utility>
#include <vector>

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
    void layoutRows(QWidget& content, const CommentListList& lists);
    // View mode: shows the rows within a few screens of the visible part of the panel.
    void revealRowsNearView();
    void applyTexts();

    bool _editable = false;
    CommentList _listOFComment;
    CommentListList _listlistOfComment;
    bool m_placed = false;
    // View mode: the rows' widgets by their top, and the tallest of them; a row stays hidden
    // until the panel is scrolled near it.
    std::vector<std::pair<int, QWidget*>> m_byTop;
    int m_tallest = 0;
};

} // namespace Kelvo
