#pragma once
#include "GraphDetails.h"
#include "LineRows.h"
#include "StratumAverage.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Kelvo {

class GraphData;

// The rows behind one line graph: filled by the output-file reader, averaged for an average
// graph, indexed by stratum for the stratum dialog, and turned into graph documents.
class InputDataLine {
public:
    // A variable slot without a value.
    static constexpr double NoValue = LineRows::NoValue;
    // `Item::var` before the reader has found a value for it.
    static constexpr double NotRead = LineRows::NotRead;
    static constexpr int SlotCount = LineRows::SlotCount;

    static bool HasValue(double v) { return LineRows::HasValue(v); }

    // A row of a simple graph.
    using Item2 = LineRows::Simple;
    // A row of a stratified graph.
    using Item = LineRows::Stratified;

    // Orderings of the sorted stratum index. Compare gives <0, 0 or >0; operator() is "less".
    // Texts: none before any text, then the shorter first, then the user's collation, and texts
    // the collation calls equal by their characters, so that only equal texts compare equal.
    struct FirstStratComparer {
        int Compare(const Item& a, const Item& b) const;
        bool operator()(const Item& a, const Item& b) const { return Compare(a, b) < 0; }
    };
    struct SpeciesComparer {
        int Compare(const Item& a, const Item& b) const;
        bool operator()(const Item& a, const Item& b) const { return Compare(a, b) < 0; }
    };
    // Year 0 first, then ascending years (negative ones included).
    struct YearComparer {
        int Compare(const Item& a, const Item& b) const;
        bool operator()(const Item& a, const Item& b) const { return Compare(a, b) < 0; }
    };
    // The text rule of the two text comparers.
    static int CompareStratText(const QString& a, const QString& b);

    InputDataLine();
    ~InputDataLine();

    // --- filling (the reader) ---
    void AddItem(const Item& item);
    void AddItem(Item&& item);
    void AddItem2(const Item2& item);
    void Reserve(qsizetype rows, bool stratified);
    // Gives back the memory of every row read (after a read that failed).
    void ReleaseRows();

    const std::vector<Item>& ItemList() const { return itemList; }
    const std::vector<Item2>& Item2List() const { return item2List; }

    const QString& TimeVariable() const { return timeVariable; }
    void SetTimeVariable(const QString& v) { timeVariable = v; }
    const QStringList& VarNameList() const { return varNameList; }
    void SetVarNameList(const QStringList& v) { varNameList = v; }
    const QString& VarName() const { return varName; }
    void SetVarName(const QString& v) { varName = v; }
    // none in a graph without category variable
    const std::optional<QString>& CategVarName() const { return categVarName; }
    void SetCategVarName(const std::optional<QString>& v) { categVarName = v; }
    const QStringList& StratVarName() const { return stratVarName; }
    void SetStratVarName(const QStringList& v) { stratVarName = v; }
    const QString& GraphicTitleChosenByUser() const { return graphicTitleChosenByUser; }
    void SetGraphicTitleChosenByUser(const QString& v) { graphicTitleChosenByUser = v; }
    bool HasStdDev() const { return hasStdDev; }
    void SetHasStdDev(bool v) { hasStdDev = v; }
    bool DataLoadStatus() const { return dataLoadStatus; }
    void SetDataLoadStatus(bool v) { dataLoadStatus = v; }
    bool SortFlag() const { return sortFlag; }

    // --- averages (average graphs, right after reading) ---
    // One row per year, in order of first appearance: mean and population deviation of each
    // slot over the rows that have a value there.
    void ComputeSimpleAverage();
    // One row per stratum, category value and year, in order of first appearance: mean and
    // population deviation of `var` and of var1 .. var5.
    void ComputeStratifiedAverage();
    // The row the stratified average takes of one item: its four texts as keys (their UTF-16
    // code units, alive as long as the item), its year, `var` and var1 .. var5.
    static StratumAverage::Row StratumRow(const Item& item)
    {
        StratumAverage::Row row;
        row.key[0] = KeyBytes(item.ThirdStratVar);
        row.key[1] = KeyBytes(item.Plot_ID);
        row.key[2] = KeyBytes(item.plot);
        row.key[3] = KeyBytes(item.species);
        row.year = item.year;
        row.var = item.var;
        for (int s = 0; s < SlotCount; ++s)
            row.vars[s] = item.*LineRows::StratifiedVars[s];
        return row;
    }

    // --- the stratum index ---
    // Every level in order of first appearance.
    void Sort_2();
    // Plots, years and category values sorted with the comparers.
    void Sort();
    // The index's own lists (rebuilt with Sort when stale). An argument that is not a value of
    // its level throws std::out_of_range.
    const QStringList& GetThirdStratList();
    const QStringList& GetPlot_idList(const QString& Third);
    const QStringList& GetPlotList(const QString& Third, const QString& Plot_ID);
    const QList<int>& GetYearList(const QString& Third, const QString& Plot_ID, const QString& Plot);
    QStringList GetSpeciesList(const QString& Third, const QString& Plot_ID, const QString& plot);
    QList<Item> GetItemList(const QString& Third, const QString& Plot_ID, const QString& Plot,
                            const QString& Species);

    // --- graph documents ---
    // Throw std::runtime_error when the rows give no table (see the messages).
    std::unique_ptr<GraphData> GetSimpleGraphData(GraphDetails::GraphTypeComputation TypeComputation);
    // nullptr when there are no stratified rows.
    std::unique_ptr<GraphData> GetGraphData(const QString& Third, const QString& Plot_ID, const QStringList& PlotNums,
                                            const QStringList& SelectedSpeciesList,
                                            GraphDetails::GraphTypeComputation TypeComputation);
    std::unique_ptr<GraphData> GetStratNoCategGraphData(const QString& Third, const QString& Second,
                                                        const QStringList& First,
                                                        GraphDetails::GraphTypeComputation TypeComputation);

private:
    static std::string_view KeyBytes(const QString& s)
    {
        return {reinterpret_cast<const char*>(s.constData()), size_t(s.size()) * sizeof(QChar)};
    }

    struct YearGroup {
        std::vector<int> rows; // indexes into itemList
        QStringList species;
    };
    struct PlotNode {
        QList<int> years;
        std::vector<YearGroup> groups;
    };
    struct PlotIdNode {
        QStringList plots;
        std::vector<PlotNode> children;
    };
    struct ThirdNode {
        QStringList plotIds;
        std::vector<PlotIdNode> children;
    };

    void ensureIndex();
    void buildInOrder();
    void buildSorted();
    ThirdNode& thirdNode(const QString& third);
    PlotIdNode& plotIdNode(const QString& third, const QString& plotId);
    PlotNode& plotNode(const QString& third, const QString& plotId, const QString& plot);

    std::vector<Item> itemList;
    std::vector<Item2> item2List;
    QString timeVariable;
    QStringList varNameList;
    QString varName;
    std::optional<QString> categVarName;
    QStringList stratVarName;
    QString graphicTitleChosenByUser;
    bool hasStdDev = false;
    bool dataLoadStatus = false;
    bool sortFlag = false;

    QStringList thirdStratList;
    std::vector<ThirdNode> thirdNodes;
};

} // namespace Kelvo
