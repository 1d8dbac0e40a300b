#pragma once
#include "HistogramData.h"
#include "HistogramErrors.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace Histogram {

// Reading histogram data files and letting the user choose what to show.
//
// The file: fields separated by white space (blanks and tabs; runs count as one, so the empty
// fields of a merged average file vanish), a line without fields is skipped. The header names
// the time variable first; then any number of stratification variables ("Plot$"), exactly one
// category variable ("Species&") and at least one diameter class ("10@20": lower and upper
// bound, decimal point); last "Histogram=<variable>" and "Units=<units>", which have no field.
// Every data line has one field per other name: the time (a number), the strata and category
// values, and per class its value, or "***" for none.
class DataUtilities {
public:
    DataUtilities() = delete;

    // Throws HistogramFileNotFound or HistogramFileLoadError (naming `path` and the line);
    // Platform::IOError when the file exists but cannot be read.
    static HistogramData ReadDataHist(const QString& path);
    // The same on the bytes of a file; `fileName` names it in failures.
    static HistogramData ParseDataHist(const QByteArray& bytes, const QString& fileName);

    // Shows the modal choice of strata, category values and times, owned by `owner`. OK leaves
    // the choice in the data's selections; Cancel empties `data`.
    static void ChooseValues(QWidget* owner, std::optional<HistogramData>& data);

    // Replaces the choice (a test answers it); returns false for Cancel. An empty hook restores
    // the dialog.
    using ChooseHook = std::function<bool(QWidget* owner, HistogramData& data)>;
    static void SetChooseValuesHook(ChooseHook hook);
};

} // namespace Histogram
