#pragma once
#include "HistogramInterval.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace Histogram {

// Texts in the current culture's order (ties broken by code points, so that no two texts are equal).
struct CultureLess {
    bool operator()(const QString& a, const QString& b) const;
};
using ValueSet = std::set<QString, CultureLess>;

// A histogram data set: rows of class values, each row for one time, one category value and one
// value of each stratification variable, and the current choice of times, category values and
// strata. Copies share the rows and keep selections of their own.
class HistogramData {
public:
    // Class values of a row, one entry per class that has a value, in class order.
    using ClassValues = std::vector<std::pair<HistogramInterval, double>>;

    struct Item {
        QStringList strata; // one value per stratification variable, in header order
        QString category;
        float time = 0;
        ClassValues intervals;
        ClassValues stdvalues; // the same classes; 0 until averaged
        // The value of a class, or nullptr when the row has none.
        const double* ValueOf(const HistogramInterval& c) const;
        const double* DeviationOf(const HistogramInterval& c) const;
    };

    struct Columns {
        QString timeVariable;
        QStringList stratificationVariables;
        QString categoryVariable;
        QString histogramType;
        QString yUnits;
        std::vector<HistogramInterval> intervals; // sorted by IntervalComparer
    };

    // Everything selected.
    HistogramData(Columns columns, std::vector<Item> items);
    HistogramData(const HistogramData& other) = default;
    HistogramData& operator=(const HistogramData& other) = default;

    const QString& TimeVariable() const { return shared->columns.timeVariable; }
    const QString& HistogramType() const { return shared->columns.histogramType; }
    const QString& YUnits() const { return shared->columns.yUnits; }
    const QString& CategoryVariable() const { return shared->columns.categoryVariable; }
    const QStringList& StratificationVariables() const { return shared->columns.stratificationVariables; }
    const std::vector<HistogramInterval>& Intervals() const { return shared->columns.intervals; }
    const std::vector<Item>& Items() const { return shared->items; }

    // The values the rows hold.
    std::set<float> TimeValues() const;
    ValueSet CategoryValues() const;
    std::map<QString, ValueSet> StratificationValues() const;

    // The current choice. Setting one narrows SelectedItems of this copy only.
    std::pair<QString, ValueSet> SelectedCategoryValues() const;
    void SetSelectedCategoryValues(const std::pair<QString, ValueSet>& values);
    QList<float> SelectedTimeValues() const; // ascending
    void SetSelectedTimeValues(const QList<float>& times);
    std::map<QString, ValueSet> SelectedStratificationValues() const;
    // Variables not named keep their choice.
    void SetSelectedStratificationValues(const std::map<QString, ValueSet>& values);

    // The rows matching every current choice, in row order.
    std::vector<const Item*> SelectedItems() const;

    // Joins the rows of one time, category value and strata into one row: per class the mean of
    // the rows that have a value for it, and their population standard deviation.
    void ComputeAverage();

private:
    struct Shared {
        Columns columns;
        std::vector<Item> items;
    };
    bool matches(const Item& item) const;

    std::shared_ptr<const Shared> shared;
    ValueSet selectedCategories;
    QSet<QString> categoryLookup;
    std::set<float> selectedTimes;
    std::vector<ValueSet> selectedStrata;
    std::vector<QSet<QString>> strataLookup;
};

} // namespace Histogram
