/*
 * Opens each of the two folder browsers for real and looks at it from a zero-delay timer. The
 * browse call blocks until its dialog closes, so the timer's code has to run inside the dialog's
 * own event loop.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Opens one of Qt's folder browsers, notes whether its new-folder button can be used, cancels it.
bool newFolderButtonUsable(const std::function<QString()>& browse)
{
    bool usable = false;
    bool seen = false;
    // Must be queued before browse() is called; reject() then ends the modal loop and lets
    // browse() return.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        const auto* button = dialog->findChild<QWidget*>(QStringLiteral("newFolderButton"));
        usable = button && button->isVisible() && button->isEnabled();
        dialog->reject();
    });
    EXPECT_EQ(browse(), QString()); // cancelled
    EXPECT_TRUE(seen);
    return usable;
}
} // namespace

TEST(FolderBrowser, WithAndWithoutTheNewFolderButton)
{
    Platform::QtDialogs qt;
    EXPECT_TRUE(newFolderButtonUsable([&] { return qt.BrowseFolder(nullptr, QStringLiteral("Pick"), QString()); }));
    EXPECT_FALSE(
        newFolderButtonUsable([&] { return qt.BrowseExistingFolder(nullptr, QStringLiteral("Pick"), QString()); }));
}
