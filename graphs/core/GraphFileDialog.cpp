/*
 * Runs the open or save dialog that mode selects; a cancelled or empty answer returns false and
 * leaves FileName and the filter index as they were.
 */
#include "GraphFileDialog.h"

namespace Kelvo {

bool GraphFileDialog::ShowDialog(QWidget* owner)
{
    Platform::Dialogs& dialogs = Platform::Dialogs::Instance();
    const Platform::Dialogs::FileAnswer answer =
        mode == Mode::Open ? dialogs.OpenFile(owner, request, false) : dialogs.SaveFile(owner, request);
    if (answer.files.isEmpty() || answer.files.first().isEmpty())
        return false;
    FileName = answer.files.first();
    request.filterIndex = answer.filterIndex;
    return true;
}

} // namespace Kelvo
