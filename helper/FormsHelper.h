#pragma once
#include "HelperExport.h"

class QWidget;

namespace Helper {

// Sizing for a control whose children stand one above the other: call it once the children are
// placed. Padding is the control's contents margins; hidden children count, windows do not.
class HELPER_EXPORT FormsHelper {
public:
    FormsHelper() = delete;

    // Height: top and bottom padding plus the children's heights; width: the widest child plus
    // left and right padding (0 without children).
    static void ResizeVerticalControlFitChildren(QWidget* control);
    // The above, then the minimum size by the same sums over the children's minimum sizes.
    static void ResizeVerticalControlMinFitsMinChildren(QWidget* control);
};

} // namespace Helper
