#pragma once
#include "Comment.h"
#include "ProjectFile.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace Kelvo {

// The open project: its simulations, one comment list per simulation, its name, the folder its
// file belongs to and its results folder. The windows that show or edit the project and the run
// sequencer all work on this one object; none keeps a list of its own. The simulation list keeps
// the project file's layout (five entries per simulation, ProjectFile::Entry).
class Project : public QObject {
    Q_OBJECT
public:
    explicit Project(QObject* parent = nullptr);

    // ---- Content ----
    const QStringList& simulations() const { return m_simulations; }
    const CommentListList& comments() const { return m_comments; }
    qsizetype simulationCount() const { return m_simulations.size() / ProjectFile::EntryCount; }
    // Simulation `index` (from 0), by its named entries.
    ProjectFile::Simulation simulation(qsizetype index) const;
    // Simulation `index`'s comment list; an empty one when it has none.
    CommentList commentsOf(qsizetype index) const { return m_comments.value(index); }

    // Edits of the same project. Comment lists are replaced whole, never changed in place.
    void setContent(const QStringList& simulations, const CommentListList& comments);
    void setSimulations(const QStringList& simulations);
    void setComments(const CommentListList& comments);
    void appendSimulation(const QStringList& entries, const CommentList& comments);
    // Replaces the five entries of simulation `index`.
    void setSimulation(qsizetype index, const QStringList& entries);
    // Puts `comments` into simulation `index`'s slot (adding empty slots up to it).
    void setCommentList(qsizetype index, const CommentList& comments);
    // Removes the simulation's entries and its comment list.
    void removeSimulation(qsizetype index);
    // A project without any comment list gets an empty one per simulation.
    void addMissingCommentLists();

    // ---- Identity ----
    // An opened project: its file name (trial.pro); a new project: the name as typed.
    QString name() const { return m_name; }
    // The name without its extension (stand.north gives stand).
    QString baseName() const;
    // The name of its results folder in the workspace: the base name followed by "_results".
    QString resultsFolderName() const;
    // The folder the project was opened from or created in: its file is saved there.
    QString folder() const { return m_folder; }
    // The path Save writes without its ".pro": the folder joined with the base name.
    QString savePath() const;

    // ---- The whole project ----
    // Reads the project file `filePath`; the project becomes that file's. Throws when the file
    // cannot be read as a project, and then nothing has changed.
    void read(const QString& filePath);
    // Writes the project to `path` followed by ".pro"; throws Platform::IOError when it failed,
    // leaving the old file as it was.
    void write(const QString& path) const;
    // An empty project named as typed, whose file is to be saved in `folder`.
    void startNew(const QString& folder, const QString& typedName);
    // Another project's content and identity in one step (one signal each).
    void replace(const QString& folder, const QString& name, const QStringList& simulations,
                 const CommentListList& comments);

signals:
    // Anything of the project changed.
    void changed();
    // Another project has taken this one's place (opened, new): what was kept of the previous
    // one (an editor's snapshot) no longer belongs to it.
    void replaced();

private:
    // The position of simulation `index`'s first entry; throws when there is no such simulation.
    qsizetype firstEntryOf(qsizetype index) const;

    QStringList m_simulations;
    CommentListList m_comments;
    QString m_name;
    QString m_folder;
};

} // namespace Kelvo
