#pragma once
#include "OrderedMap.h"
#include "SVSTrees.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <string_view>

class QIODevice;

namespace Kelvo {

// GetSVSTrees found no tree for the plot and year asked for.
class NoTreesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The SVS tree table: the model's tree DBH file and its plots-information file.
class Trees {
public:
    // One record of the tree DBH file.
    struct Tree {
        QString Plot_ID;
        int Plot = 0;
        float PlotArea = 0;
        int Year = 0;
        int TreeID = 0;
        int Species = 0;
        QString SpecCode;
        float DBH = 0;
        float Height = 0;
        float CrownBase = 0;
        float CrownLength = 0;
        float CrownWidth = 0;
        float CrRatio = 0;
        float CrRadius = 0;
        float X_Pos = 0;
        float Y_Pos = 0;
    };
    // One record of the plots-information file.
    struct PlotInfo {
        QString Plot_ID;
        int Plot = 0;
        int LastYear = 0;
        int YearStep = 0;
    };

    // Per identifier: YearStepKey with the year step first, then each plot number with its
    // last year, in the order of the file.
    using PlotYears = OrderedMap<int, int>;
    using PlotsInfoTable = OrderedMap<QString, PlotYears>;
    static constexpr int YearStepKey = -999;
    static constexpr int MaxPlotIdLength = 79;
    static constexpr int MaxSpecCodeLength = 2;

    Trees() = default;
    Trees(const QString& FileName, const QString& PlotsInfoFileName);

    void Initialize(const QString& FileName);
    void ReadPlotsInfos(const QString& fileName);
    // The same readers on an open device (the file's whole content).
    void ReadTreeDBH(QIODevice& device);
    void ReadPlotsInfos(QIODevice& device);

    // One line of each file, or nullopt when it does not hold a whole record.
    static std::optional<Tree> ParseTreeLine(std::string_view line);
    static std::optional<PlotInfo> ParsePlotsInfoLine(std::string_view line);

    PlotsInfoTable& getPlotsInfos() { return m_plotsInfos; }
    const PlotsInfoTable& getPlotsInfos() const { return m_plotsInfos; }

    // The records of one plot and year, in file order.
    QList<Tree> GetTreeList(const QString& Plot_ID, int Plot, int Year);
    // Throws NoTreesError when the plot has no tree in that year.
    SVSTrees GetSVSTrees(const QString& Plot_ID, int Plot, int Year, const QString& initPathSVS);

    // Makes the records of each identifier contiguous: identifiers in the reverse order of their
    // first appearance, each identifier's records in file order. Done once.
    void Sort();
    bool SortFlag() const { return m_sorted; }
    const QList<Tree>& treeList() const { return m_trees; }

    // The input files that could not be opened, each with the reason.
    const QStringList& ReadFailures() const { return m_failures; }

private:
    struct Range {
        qsizetype begin = 0;
        qsizetype end = 0;
    };
    QList<Tree> m_trees;
    PlotsInfoTable m_plotsInfos;
    bool m_sorted = false;
    QHash<QString, Range> m_ranges;
    QStringList m_failures;
};

} // namespace Kelvo
