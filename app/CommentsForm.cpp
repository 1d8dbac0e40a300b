/*
 * Shows the comments of one or more simulations as rows of a caption and a text box, and in
 * editable mode writes the texts back to the Comment objects. Reload discards the old rows, joins
 * _listlistOfComment with _listOFComment and has layoutRows place the new widgets by pixel
 * coordinates. Each edit box carries its BoxKey as object name, and applyTexts splits that name to
 * find the row again. The lists must therefore keep the same rows between Reload and saving.
 */
#include "CommentsForm.h"

#include "AppGlobals.h"
#include "LanguageHelper.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QScrollArea>
#include <QScreen>
#include <stdexcept>

namespace Kelvo {
namespace {

using Helper::LanguageHelper;

// Headings of kinds 1 to 4; the English ones for a language other than the two known ones.
QString heading(int kind)
{
    static const char* const english[] = {"Model :", "Initialization file(s) :", "Intervention file(s) :",
                                          "Output file(s) :"};
    static const char* const french[] = {"Modèle : ", "Fichier(s) d'initialisation :", "Fichier(s) d'Intervention :",
                                         "Extrant :"};
    // Type 0, the simulation name, has no heading. The arrays start at 0, so kind 3 reads entry 2,
    // the intervention files.
    if (kind < 1 || kind > 4)
        return QString();
    return LanguageHelper::FrenchIfFrancais(QString::fromUtf8(english[kind - 1]), QString::fromUtf8(french[kind - 1]));
}

QFont sansSerif(double points, bool bold = false, bool underline = false)
{
    QFont f(QStringLiteral("Microsoft Sans Serif"));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

} // namespace

CommentsForm::CommentsForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CommentsForm"));
    setWindowTitle(QStringLiteral("Edit/View comments"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(614, 282);
    setMinimumSize(630, 320);

    panel1 = new QScrollArea(this);
    panel1->setObjectName(QStringLiteral("panel1"));
    panel1->setFrameShape(QFrame::Box);
    panel1->setMinimumSize(472, 236);
    rows = new QWidget;
    rows->setObjectName(QStringLiteral("rows"));
    // The scroll area takes ownership of rows but does not resize it by default, so layoutRows has
    // to set its size.
    panel1->setWidget(rows);

    button1 = new QPushButton(QStringLiteral("Close"), this);
    button1->setObjectName(QStringLiteral("button1"));
    button1->resize(75, 23);
    connect(button1, &QPushButton::clicked, this, &CommentsForm::button1_Click);

}

void CommentsForm::showEvent(QShowEvent* event)
{
    // Centred on the owner where it stands when first shown (the view window is made before
    // the main window has its place).
    if (!m_placed) {
        // Set at the first showing, so that later ones keep the place the user gave the window.
        m_placed = true;
        if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr)
            move(owner->frameGeometry().center() - rect().center());
        else if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

// Builds the name that ties an edit box to its row. Simulation "Plan", type 3, position 0 gives
// the parts "Plan", "3", "0" and an empty one after the last line break. A line break inside a
// simulation name would shift the parts, so names must not hold one.
QString CommentsForm::BoxKey(const Comment& row)
{
    return row.SimulationName + QLatin1Char('\n') + QString::number(row.ComponentType) + QLatin1Char('\n') +
           QString::number(row.ComponentPos) + QLatin1Char('\n');
}

void CommentsForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = width(), h = height();
    // The height leaves 12 above the panel, 12 below it, 23 for the button and 12 under that: at
    // the minimum window height of 320 the panel gets 320 - 59 = 261.
    panel1->setGeometry(12, 12, std::max(472, w - 24), std::max(236, h - 12 - 12 - 23 - 12));
    button1->move((w - button1->width()) / 2, h - 12 - button1->height());
}

void CommentsForm::Reload()
{
    // The old rows are deleted at once rather than later, since layoutRows and applyTexts search
    // the children of rows and would still find them. Text typed but not saved goes with them.
    for (QWidget* child : rows->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    // The one-simulation rows are shown with the lists, never added to them: a second load
    // shows each row once.
    CommentListList shown = _listlistOfComment;
    if (!_listOFComment.isEmpty())
        shown << _listOFComment;
    layoutRows(shown);

    const std::optional<QString> caption =
        _editable ? LanguageHelper::StrictText(QStringLiteral("Edits comments"), QString::fromUtf8("Éditer les commentaires"))
                  : LanguageHelper::StrictText(QStringLiteral("View comments"), QString::fromUtf8("Commentaires enregistrés"));
    // Without a text for the language, the title stays as it is.
    if (caption)
        setWindowTitle(*caption);
    if (_editable) {
        if (const auto save = LanguageHelper::StrictText(QStringLiteral("Save"), QStringLiteral("Sauvegarder")))
            button1->setText(*save);
    }
}

// Here y is the top of the current row and grows by 26. A title at 0 leaves y unchanged; the first
// heading then moves it to 26, with its first box at 38 and the next row's box at 64.
void CommentsForm::layoutRows(const CommentListList& lists)
{
    int y = 0;
    QList<QWidget*> boxes;
    int widest = 360;
    for (const CommentList& list : lists) {
        // Starts empty for each simulation, so its first comment row gets a heading even when the
        // simulation before it ended with the same kind.
        std::optional<int> lastKind;
        for (const CommentPtr& row : list) {
            if (!row)
                continue;
            if (row->ComponentType == 0) {
                if (y != 0)
                    y += 26;
                auto* title = new QLabel(list.first() ? list.first()->SimulationName : row->SimulationName, rows);
                title->setFont(sansSerif(14.25, false, true));
                title->adjustSize();
                title->move(205, y);
                continue;
            }
            if (lastKind != row->ComponentType) {
                y += 26;
                auto* head = new QLabel(heading(row->ComponentType), rows);
                head->setFont(sansSerif(8.25, true));
                head->setGeometry(0, y, 157, 13);
                lastKind = row->ComponentType;
            }
            auto* line = new QLabel(row->Component_Text, rows);
            line->setGeometry(12, y + 15, 182, 13);
            QWidget* box;
            if (_editable) {
                auto* edit = new QLineEdit(row->Text, rows);
                // This name is the only link from the box back to its comment.
                edit->setObjectName(BoxKey(*row));
                // One row is 26 pixels: the box of the next line must not overlap this one.
                edit->resize(edit->width(), 20);
                box = edit;
            } else {
                auto* label = new QLabel(row->Text, rows);
                label->setFrameShape(QFrame::Box);
                label->setAutoFillBackground(true);
                QPalette p = label->palette();
                p.setColor(QPalette::Window, p.color(QPalette::Light));
                label->setPalette(p);
                label->adjustSize();
                box = label;
            }
            box->move(200, y + 12);
            // The width the text needs in a bordered label sized to it.
            QLabel measure(row->Text);
            // The text is measured in a bordered label in both modes, so editing and viewing give
            // the same column width.
            measure.setFrameShape(QFrame::Box);
            widest = std::max(widest, measure.sizeHint().width());
            boxes << box;
            y += 26;
        }
    }
    // The common width is known only after the last row, hence a second pass over the boxes.
    for (QWidget* box : boxes) {
        box->setMinimumSize(widest, 17);
        box->resize(widest, std::max(box->height(), 17));
    }
    // Children made after the window is shown stay hidden until shown themselves, and hidden
    // ones count for no size: a refresh of the open window would show an empty panel.
    QRect extent(0, 0, 1, 1);
    for (QWidget* child : rows->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->show();
        extent |= child->geometry();
    }
    // The panel scrolls according to this size. With no rows the 1 by 1 starting rectangle has its
    // right and bottom at 0, which gives 12 by 12.
    rows->resize(extent.right() + 12, extent.bottom() + 12);
    setMinimumSize(630, 320);
}

void CommentsForm::applyTexts()
{
    const QList<QLineEdit*> edits = rows->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
    // Every box is checked before any row changes: a comment is one line of the project file.
    for (const QLineEdit* edit : edits)
        if (edit->text().contains(QLatin1Char('\n')) || edit->text().contains(QLatin1Char('\r')))
            throw std::runtime_error("A comment must be a single line: " + edit->text().toStdString());
    // The lists are joined as in Reload. Only the shared pointers are copied, so the texts set
    // below reach the Comment objects that the members hold.
    CommentListList shown = _listlistOfComment;
    if (!_listOFComment.isEmpty())
        shown << _listOFComment;
    for (const QLineEdit* edit : edits) {
        const QStringList key = edit->objectName().split(QLatin1Char('\n'));
        bool kindOk = false, posOk = false;
        // value gives an empty string for a part that is not there, so a malformed name fails the
        // number check below instead of reading past the end.
        const int kind = key.value(1).toInt(&kindOk);
        const int pos = key.value(2).toInt(&posOk);
        if (key.size() < 3 || !kindOk || !posOk)
            throw std::runtime_error("Input string was not in a correct format.");
        for (const CommentList& list : shown) {
            if (list.isEmpty() || !list.first())
                throw std::runtime_error("Index was out of range. Must be non-negative and less than the size of the collection.");
            if (list.first()->SimulationName != key[0])
                continue;
            // The search does not stop at the first match: rows with the same simulation name,
            // kind and position all get the text.
            for (const CommentPtr& row : list)
                if (row && row->ComponentType == kind && row->ComponentPos == pos)
                    row->Text = edit->text();
        }
    }
}

void CommentsForm::button1_Click()
{
    if (!_editable) {
        hide();
        return;
    }
    AppGlobals::Guard(this, [&] {
        // accept is reached only when applyTexts returns. If it throws, the dialog is not accepted
        // and the boxes keep what was typed.
        applyTexts();
        accept();
    });
}

} // namespace Kelvo
