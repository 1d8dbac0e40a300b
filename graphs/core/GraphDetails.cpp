/*
 * Finds and counts selected columns by scanning Items afresh on each call, so results follow
 * changes to Selected.
 */
#include "GraphDetails.h"

namespace Kelvo {

int GraphDetails::GetNthSelectedIndex(int n) const
{
    int seen = 0;
    for (qsizetype i = 0; i < Items.size(); ++i) {
        if (!Items[i].Selected)
            continue;
        // With only items 0 and 2 selected, n = 1 passes item 0 and returns 2.
        if (seen >= n)
            return int(i);
        ++seen;
    }
    return -1;
}

GraphItemDetails GraphDetails::GetNthGraphItemDetails(int n) const
{
    const int index = GetNthSelectedIndex(n);
    return index < 0 ? GraphItemDetails() : Items[index];
}

int GraphDetails::GetSelectedItemCount() const
{
    int count = 0;
    for (const GraphItemDetails& item : Items)
        count += item.Selected ? 1 : 0;
    return count;
}

} // namespace Kelvo
