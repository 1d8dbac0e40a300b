#pragma once
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

namespace Kelvo {

// One comment attached to one line of one simulation.
class Comment {
public:
    int32_t ComponentPos = -1;  // index of the line within its entry; -1 when no line matches
    int32_t ComponentType = 0;  // 0 name, 1 model, 2 initialization, 3 intervention, 4 output
    QString SimulationName;
    QString Component_Text;     // the line the comment is attached to
    QString Text;               // the comment itself
};

// Comments are shared, never changed once in a project's list: a change of a simulation's
// comments puts a new list into its slot, so copies of the lists can share the comments.
using CommentPtr = std::shared_ptr<Comment>;
using CommentList = QList<CommentPtr>;
// One comment list per simulation, in the order of the simulation list.
using CommentListList = QList<CommentList>;

} // namespace Kelvo
