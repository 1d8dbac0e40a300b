#pragma once
#include "Color.h"
#include "GraphItemDetails.h"

#include <QList>
#include <QString>
#include <optional>

namespace Kelvo {

struct GraphFileAccess;

// Graph-wide settings of a graph document. The members, their names and their order are those
// of the graph file.
class GraphDetails {
public:
    // The graph's kind; stored. Unknown asks the open dialog for both kinds.
    enum class GraphTypeType : int { Unknown = 0, Line = 1, Histogram = 2 };
    // The graph's shape; passed to windows and readers, never stored.
    enum class GraphTypeParameter : int {
        simpleGraph = 0,
        stratifiedGraph = 1,
        stratGraphNOcateg = 2,
        biomass = 3,
        volume = 4,
        density = 5
    };
    // One result file or several averaged; passed, never stored.
    enum class GraphTypeComputation : int { Default = 0, Average = 1 };

    GraphDetails() = default;

    const QString& Title() const { return graphTitle; }
    void SetTitle(const QString& title) { graphTitle = title.trimmed(); }
    // No window title yet gives a null text.
    QString TitleOfForm() const { return graphFormTitle.value_or(QString()); }
    bool HasTitleOfForm() const { return graphFormTitle.has_value(); }
    void SetTitleOfForm(const QString& title) { graphFormTitle = QString(title.trimmed()); }
    double Factor() const { return factor; }
    void SetFactor(double value) { factor = value; }
    int LineStep() const { return lineStep; }
    void SetLineStep(int value) { lineStep = value; }
    bool Lines() const { return lines; }
    void SetLines(bool value) { lines = value; }

    // The index in Items of the (n+1)-th selected item, counting from 0 (any n below 0 counts
    // as 0); -1 when there are not that many.
    int GetNthSelectedIndex(int n) const;
    // The item at GetNthSelectedIndex(n), or a fresh default item (not added to Items).
    GraphItemDetails GetNthGraphItemDetails(int n) const;
    int GetSelectedItemCount() const;

    GraphTypeType GraphType = GraphTypeType::Line;
    int TicksX = 10;
    int TicksY = 10;
    QList<GraphItemDetails> Items; // one per column; empty until labels are allocated
    Platform::Color BackgroundColor = Platform::Color::FromArgb(255, 255, 255, 255);
    Platform::Color ForeColor = Platform::Color::FromKnownColor(Platform::Color::Black);

private:
    friend struct GraphFileAccess;
    QString graphTitle = QStringLiteral("");
    std::optional<QString> graphFormTitle;
    double factor = 0.6;
    int lineStep = 4;
    bool lines = false;
};

} // namespace Kelvo
