#pragma once
#include <QString>
#include <exception>
#include <functional>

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

    // The usual report of a caught failure: the text as a debug line, then a plain message box.
    static void ReportError(QWidget* owner, const QString& message);
    // Runs a handler's body; what it throws is reported (ReportError) as `prefix` followed by the
    // failure's message. Returns false when the body failed.
    static bool RunReported(QWidget* owner, const QString& prefix, const std::function<void()>& body);
    // The text of a caught exception (what() taken as UTF-8).
    static QString ErrorText(const std::exception& e);

    // The folder of the running executable; a test may replace it ("" restores the real one).
    static QString ExecutableFolder();
    static void setExecutableFolder(const QString& folder);
};

} // namespace Kelvo
