#pragma once
#include <QString>
#include <exception>
#include <utility>

class QWidget;

namespace Kelvo {

// Shared services of the shell that the graph windows and add-ons use.
class AppGlobals {
public:
    AppGlobals() = delete;

    // fullPath = the executable's folder joined with relPath; an absolute relPath comes back unchanged.
    static void MapPath(const QString& relPath, QString& fullPath);
    static QString MapPath(const QString& relPath);

    // The error box: modal, owned by `owner`, captioned "Error", one OK button.
    static void ShowErrorMessage(QWidget* owner, const QString& relPath);

    // The one report of a failure: the text as a debug line, then a plain message box.
    static void ReportError(QWidget* owner, const QString& message);
    // The text of a caught exception (what() taken as UTF-8).
    static QString ErrorText(const std::exception& e);

    // Runs a handler's body; what it throws is reported (ReportError, `prefix` before the text)
    // and goes no further. False when the body threw.
    template <class Body>
    static bool Guard(QWidget* owner, Body&& body, const QString& prefix = QString())
    {
        try {
            std::forward<Body>(body)();
            return true;
        } catch (const std::exception& e) {
            ReportError(owner, prefix + ErrorText(e));
            return false;
        }
    }

    // The folder of the running executable; a test may replace it ("" restores the real one).
    static QString ExecutableFolder();
    static void setExecutableFolder(const QString& folder);
};

} // namespace Kelvo
