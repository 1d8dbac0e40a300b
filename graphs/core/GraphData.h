#pragma once
#include "DoubleTable.h"
#include "GraphDetails.h"

#include <QList>
#include <QStringList>
#include <array>

namespace Kelvo {

struct GraphFileAccess;

// The graph document: column labels, a table of doubles, deviations, error-bar choices, years,
// number formats and the graph-wide settings. The members, their names and their order are
// those of the graph file.
//
// Shape kept by the builders (and checked when a graph file is read): DataLabels and
// Details().Items have the same length, at most 6; DataItems has one column per label (or no
// rows at all); Deviations has no rows or as many rows as DataItems; item 0 is selected.
// A null text in DataLabels is a place not yet filled.
class GraphData {
public:
    GraphData() = default;
    virtual ~GraphData() = default;
    GraphData(const GraphData&) = default;
    GraphData& operator=(const GraphData&) = default;

    // n null labels and n default items; item 0 selected.
    void AllocateDataLabels(int n);
    // rows x columns of zeros.
    void AllocateDataItems(int rows, int columns);
    int GetDataRowCount() const { return dataItems.Rows(); }
    // Characters before the decimal point of each series' largest value (rows 1 on), for the
    // left margin: places 1 .. series count of IntegerDigitsCountLine.
    void AllocateLeftMarg();

    bool ShowErrorBars() const { return showErrorBars; }
    void SetShowErrorBars(bool value) { showErrorBars = value; }
    int YrsIntrvls() const { return yrsIntrvls; }
    void SetYrsIntrvls(int value) { yrsIntrvls = value; }
    int YearMin() const { return yearMin; }
    void SetYearMin(int value) { yearMin = value; }
    int YearMax() const { return yearMax; }
    void SetYearMax(int value) { yearMax = value; }
    DoubleTable& Deviations() { return deviations; }
    const DoubleTable& Deviations() const { return deviations; }
    void SetDeviations(DoubleTable table) { deviations = std::move(table); }
    QList<int>& ErrorBarsYear() { return errorBarsYear; }
    const QList<int>& ErrorBarsYear() const { return errorBarsYear; }
    void SetErrorBarsYear(QList<int> years) { errorBarsYear = std::move(years); }
    void SetVarName(const QString& name) { varName = name; }

    GraphDetails& Details() { return graphDetails; }
    const GraphDetails& Details() const { return graphDetails; }
    QStringList& DataLabels() { return dataLabels; }
    const QStringList& DataLabels() const { return dataLabels; }
    DoubleTable& DataItems() { return dataItems; }
    const DoubleTable& DataItems() const { return dataItems; }
    int ErrBarsIntrvls() const { return errBarsIntrvls; }
    std::array<int, 6>& NumberTypeLine() { return numberTypeLine; }
    const std::array<int, 6>& NumberTypeLine() const { return numberTypeLine; }
    std::array<int, 6>& IntegerDigitsCountLine() { return integerDigitsCountLine; }
    const std::array<int, 6>& IntegerDigitsCountLine() const { return integerDigitsCountLine; }

    // Stored members that the program otherwise neither sets nor reads.
    const QString& VarName() const { return varName; }
    int Nbroferrorbar() const { return nbroferrorbar; }
    const QList<double>& StdDeviations() const { return stdDeviations; }

private:
    friend struct GraphFileAccess;
    QStringList dataLabels;
    DoubleTable dataItems;
    DoubleTable deviations;
    bool showErrorBars = false;
    int errBarsIntrvls = 0;
    int yrsIntrvls = 0;
    int nbroferrorbar = 0;
    int yearMin = 0;
    int yearMax = 0;
    QList<int> errorBarsYear;
    QList<double> stdDeviations;
    QString varName = QStringLiteral("");
    std::array<int, 6> numberTypeLine{0, 1, 1, 1, 1, 1};
    std::array<int, 6> integerDigitsCountLine{1, 1, 1, 1, 1, 1};
    GraphDetails graphDetails;
};

} // namespace Kelvo
