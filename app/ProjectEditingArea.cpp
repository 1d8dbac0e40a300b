/*
 * Connects the open project with two windows: an editor run modally and a comments window shown
 * beside the main one. Each window has to be created before the calls that show or fill it. The
 * comment rows are rebuilt from the project's flat entry list into _viewCommentListList and then
 * handed to the comments window, on request and again after the editor closes.
 */
#include "ProjectEditingArea.h"

#include "AppGlobals.h"
#include "CommentsForm.h"
#include "Dialogs.h"
#include "Project.h"
#include "ProjectFile.h"
#include "SimFileFormData.h"
#include "TextLines.h"
#include "WorkspaceSettings.h"

#include <stdexcept>

namespace Kelvo {

ProjectEditingArea::ProjectEditingArea(Project& project, const WorkspaceSettings& settings, QWidget* dialogParent,
                                       ProjectWriter writer)
    : QObject(dialogParent)
    , m_project(project)
    , m_settings(settings)
    , m_dialogParent(dialogParent)
    , m_writer(std::move(writer))
{
}

ProjectEditingArea::~ProjectEditingArea() = default;

void ProjectEditingArea::createProjectEditor()
{
    // The parent widget owns the editor through Qt's parent-child rule, so m_editor is a plain
    // pointer and is not deleted here.
    m_editor = new SimFileFormData(m_dialogParent);
    m_editor->setProject(m_project);
    m_editor->setProjectWriter(m_writer);
}

void ProjectEditingArea::createCommentsWindow() { m_comments = new CommentsForm(m_dialogParent); }

void ProjectEditingArea::handProjectToEditor()
{
    m_editor->setSelectedDirectory(m_settings.workspacePath);
    m_editor->setSelectedProjName(m_project.baseName());
}

void ProjectEditingArea::showProjectEditor()
{
    // The workspace may have changed since the project was opened: look for its files there.
    m_editor->setSelectedDirectory(m_settings.workspacePath);
    m_editor->SimFileFormData_Load();
    Platform::Dialogs::Instance().Exec(*m_editor);
    refreshCommentsWindow();
}

// Walks the flat list with two counters: kind runs from 0 to 4 within a simulation, and simulation
// counts the groups. Entry 7, for example, is reached with simulation 1 and kind 2, its
// initialization files.
void ProjectEditingArea::UpdateCommentsForm()
{
    using namespace ProjectFile;
    AppGlobals::Guard(m_dialogParent, [&] {
        _viewCommentListList.clear();
        const QStringList& sims = m_project.simulations();
        const CommentListList& comments = m_project.comments();
        CommentList rows;
        int kind = NameEntry;
        qsizetype simulation = 0;
        QString name;
        for (const QString& entry : sims) {
            if (kind == NameEntry)
                name = entry;
            // Each group of entries needs a comment list at the same index; the check comes before
            // comments[simulation] is read below.
            if (simulation >= comments.size())
                throw std::runtime_error("Index was out of range. Must be non-negative and less than the size of the collection.");
            // The name stays one row whatever it contains; the other entries give one row per
            // line.
            const QStringList lines = kind == NameEntry ? QStringList{entry} : Platform::SplitLines(entry);
            for (qsizetype pos = 0; pos < lines.size(); ++pos) {
                auto row = std::make_shared<Comment>();
                row->ComponentType = kind;
                row->ComponentPos = int32_t(pos);
                row->Component_Text = lines[pos];
                row->SimulationName = name;
                // There is no break, so if two comments share a kind and position, the later one's
                // text is shown.
                for (const CommentPtr& c : comments[simulation])
                    if (c && c->ComponentType == kind && c->ComponentPos == pos)
                        row->Text = c->Text;
                rows << row;
            }
            // Passing OutputEntry closes the group: its rows become one list and the next entry is
            // taken as a name.
            if (++kind > OutputEntry) {
                _viewCommentListList << rows;
                rows.clear();
                kind = NameEntry;
                ++simulation;
            }
        }
    });
}

void ProjectEditingArea::viewComments()
{
    AppGlobals::Guard(m_dialogParent, [&] {
        UpdateCommentsForm();
        m_comments->setLocalCommentListList(_viewCommentListList);
        m_comments->setEditable(false);
        m_comments->Reload();
        if (!m_comments->isVisible())
            m_comments->show();
    });
}

void ProjectEditingArea::refreshCommentsWindow()
{
    // Nothing is rebuilt for a window that is absent or hidden; viewComments builds fresh rows
    // before it shows one.
    if (!m_comments || !m_comments->isVisible())
        return;
    UpdateCommentsForm();
    m_comments->setLocalCommentListList(_viewCommentListList);
    m_comments->Reload();
}

} // namespace Kelvo
