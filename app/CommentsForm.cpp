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
#include <QScrollBar>
#include <QScreen>
#include <algorithm>
#include <memory>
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
    panel1->setWidget(rows);

    button1 = new QPushButton(QStringLiteral("Close"), this);
    button1->setObjectName(QStringLiteral("button1"));
    button1->resize(75, 23);
    connect(button1, &QPushButton::clicked, this, &CommentsForm::button1_Click);
    connect(panel1->verticalScrollBar(), &QScrollBar::valueChanged, this, &CommentsForm::revealRowsNearView);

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
    panel1->setGeometry(12, 12, std::max(472, w - 24), std::max(236, h - 12 - 12 - 23 - 12));
    button1->move((w - button1->width()) / 2, h - 12 - button1->height());
    revealRowsNearView();
}

void CommentsForm::Reload()
{
    // The one-simulation rows are shown with the lists, never added to them: a second load
    // shows each row once.
    CommentListList shown = _listlistOfComment;
    if (!_listOFComment.isEmpty())
        shown << _listOFComment;

    // The rows are built in a new panel content that is not on screen yet and put in place of
    // the old one at once. Each widget that appears in a shown window costs Qt a pass over all
    // its siblings when it is painted, so a project's whole list shown at once is quadratic: in
    // view mode only the rows near the visible part are shown, the others as the panel scrolls
    // to them.
    const int across = panel1->horizontalScrollBar()->value();
    const int down = panel1->verticalScrollBar()->value();
    auto content = std::make_unique<QWidget>();
    content->setObjectName(QStringLiteral("rows"));
    m_byTop.clear();
    try {
        layoutRows(*content, shown);
    } catch (...) {
        m_byTop.clear(); // they go with the content
        throw;
    }
    rows = content.release();
    panel1->setWidget(rows); // deletes the old content
    panel1->horizontalScrollBar()->setValue(across);
    panel1->verticalScrollBar()->setValue(down);
    revealRowsNearView();

    const std::optional<QString> caption =
        _editable ? LanguageHelper::StrictText(QStringLiteral("Edits comments"), QString::fromUtf8("Éditer les commentaires"))
                  : LanguageHelper::StrictText(QStringLiteral("View comments"), QString::fromUtf8("Commentaires enregistrés"));
    if (caption)
        setWindowTitle(*caption);
    if (_editable) {
        if (const auto save = LanguageHelper::StrictText(QStringLiteral("Save"), QStringLiteral("Sauvegarder")))
            button1->setText(*save);
    }
}

void CommentsForm::layoutRows(QWidget& content, const CommentListList& lists)
{
    // One label measures every comment text: the width it needs when bordered and sized to it.
    QLabel measure;
    measure.setFrameShape(QFrame::Box);
    int y = 0;
    QList<QWidget*> boxes;
    int widest = 360;
    for (const CommentList& list : lists) {
        std::optional<int> lastKind;
        for (const CommentPtr& row : list) {
            if (!row)
                continue;
            if (row->ComponentType == 0) {
                if (y != 0)
                    y += 26;
                auto* title = new QLabel(list.first() ? list.first()->SimulationName : row->SimulationName, &content);
                title->setFont(sansSerif(14.25, false, true));
                title->adjustSize();
                title->move(205, y);
                continue;
            }
            if (lastKind != row->ComponentType) {
                y += 26;
                auto* head = new QLabel(heading(row->ComponentType), &content);
                head->setFont(sansSerif(8.25, true));
                // Bold French headings need a few pixels more than 157 in the fonts found here.
                head->setGeometry(0, y, std::max(157, head->sizeHint().width()), 13);
                lastKind = row->ComponentType;
            }
            auto* line = new QLabel(row->Component_Text, &content);
            line->setGeometry(12, y + 15, 182, 13);
            QWidget* box;
            if (_editable) {
                auto* edit = new QLineEdit(row->Text, &content);
                edit->setObjectName(BoxKey(*row));
                // One row is 26 pixels: the box of the next line must not overlap this one.
                edit->resize(edit->width(), 20);
                box = edit;
            } else {
                auto* label = new QLabel(row->Text, &content);
                label->setFrameShape(QFrame::Box);
                label->setAutoFillBackground(true);
                QPalette p = label->palette();
                p.setColor(QPalette::Window, p.color(QPalette::Light));
                label->setPalette(p);
                label->adjustSize();
                box = label;
            }
            box->move(200, y + 12);
            measure.setText(row->Text);
            widest = std::max(widest, measure.sizeHint().width());
            boxes << box;
            y += 26;
        }
    }
    for (QWidget* box : boxes) {
        box->setMinimumSize(widest, 17);
        box->resize(widest, std::max(box->height(), 17));
    }
    // The content is not shown yet: its rows appear with it, in view mode once revealed.
    QRect extent(0, 0, 1, 1);
    m_tallest = 0;
    for (QWidget* child : content.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        extent |= child->geometry();
        if (!_editable) {
            child->setVisible(false);
            m_byTop.emplace_back(child->y(), child);
            m_tallest = std::max(m_tallest, child->height());
        }
    }
    std::stable_sort(m_byTop.begin(), m_byTop.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    content.resize(extent.right() + 12, extent.bottom() + 12);
    setMinimumSize(630, 320);
}

void CommentsForm::revealRowsNearView()
{
    if (m_byTop.empty())
        return;
    // Three screens: the visible one and one on each side, so that a scroll by a page finds its
    // rows already there.
    const int screen = std::max(panel1->viewport()->height(), 400);
    const int top = panel1->verticalScrollBar()->value() - screen - m_tallest;
    const int bottom = panel1->verticalScrollBar()->value() + 2 * screen;
    auto it = std::lower_bound(m_byTop.begin(), m_byTop.end(), top,
                               [](const auto& entry, int y) { return entry.first < y; });
    for (; it != m_byTop.end() && it->first < bottom; ++it)
        if (it->second->isHidden())
            it->second->setVisible(true);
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
