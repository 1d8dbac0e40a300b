#include "GraphData.h"

#include "NumberFormat.h"

#include <algorithm>

namespace Kelvo {

void GraphData::AllocateDataLabels(int n)
{
    n = std::max(n, 0);
    dataLabels = QStringList(n, QString());
    graphDetails.Items = QList<GraphItemDetails>(n);
    if (n > 0)
        graphDetails.Items[0].Selected = true;
}

void GraphData::AllocateDataItems(int rows, int columns)
{
    dataItems = DoubleTable(rows, columns);
}

void GraphData::AllocateLeftMarg()
{
    const int series = graphDetails.GetSelectedItemCount() - 1;
    const int rows = dataItems.Rows();
    // Only the places the table and the array both have; a document never holds more.
    const int last = std::min({series, dataItems.Columns() - 1, int(integerDigitsCountLine.size()) - 1});
    for (int k = 1; k <= last; ++k) {
        double largest = 0.0;
        for (int r = 1; r < rows; ++r)
            largest = std::max(largest, dataItems(r, k));
        // The full stop itself is looked for, not the locale's separator: with a decimal comma
        // the whole text counts.
        const QString text = Platform::Number::General(largest);
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        integerDigitsCountLine[k] = int(dot >= 0 ? dot : text.size());
    }
}

} // namespace Kelvo
