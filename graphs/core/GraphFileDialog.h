#pragma once
#include "Dialogs.h"

#include <QString>

class QWidget;

namespace Kelvo {

// A graph-file open or save dialog, set up but not shown. ShowDialog asks through the dialog
// seam and keeps the chosen name in FileName.
struct GraphFileDialog {
    enum class Mode { Open, Save };

    Mode mode = Mode::Open;
    // Title, starting folder ("" = the platform's choice), filter, preselected filter (1-based)
    // and default extension (without its dot).
    Platform::Dialogs::FileRequest request;
    bool CheckFileExists = false;  // a missing file fails later, when it is read
    bool CheckPathExists = true;
    bool RestoreDirectory = true;  // the seam always gives the current folder back
    QString FileName;

    // true when the user chose a file.
    bool ShowDialog(QWidget* owner);
};

} // namespace Kelvo
