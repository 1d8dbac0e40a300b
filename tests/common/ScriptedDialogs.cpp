/*
 * Answers the program's dialogs without opening a window: an override that keeps a record writes
 * it first, then hands out the next queued answer through take(), or a default when the queue is
 * empty. The constructor makes the object the current Platform::Dialogs instance and the
 * destructor clears it, so objects should not overlap in time.
 */
#include "ScriptedDialogs.h"

ScriptedDialogs::ScriptedDialogs() { Platform::Dialogs::SetInstance(this); }

ScriptedDialogs::~ScriptedDialogs() { Platform::Dialogs::SetInstance(nullptr); }

// The fallback has its own type D, so a caller may pass anything that converts to the queue's T.
template <typename T, typename D>
static T take(std::deque<T>& q, D fallback)
{
    if (q.empty())
        return fallback;
    T v = q.front();
    q.pop_front();
    return v;
}

ScriptedDialogs::Result ScriptedDialogs::MessageBox(QWidget* parent, const QString& text, const QString& caption,
                                                    Buttons buttons, Icon icon)
{
    messages.push_back({text, caption, buttons, icon, parent});
    // Stands for the button sets not named below, OKCancel style ones included.
    Result fallback = Result::OK;
    if (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel)
        fallback = Result::Yes;
    else if (buttons == Buttons::RetryCancel)
        fallback = Result::Retry;
    else if (buttons == Buttons::AbortRetryIgnore)
        fallback = Result::Abort;
    return take(messageAnswers, fallback);
}

ScriptedDialogs::FileAnswer ScriptedDialogs::OpenFile(QWidget*, const FileRequest& request, bool)
{
    openRequests.push_back(request);
    return take(openAnswers, FileAnswer{});
}

ScriptedDialogs::FileAnswer ScriptedDialogs::SaveFile(QWidget*, const FileRequest& request)
{
    saveRequests.push_back(request);
    return take(saveAnswers, FileAnswer{});
}

QString ScriptedDialogs::BrowseFolder(QWidget*, const QString& description, const QString&)
{
    folderRequests << description;
    // Both folder questions draw on the same answer queue; this flag, added in step with the
    // description, tells which was asked.
    folderNewFolderButtons << true;
    return take(folderAnswers, QString());
}

QString ScriptedDialogs::BrowseExistingFolder(QWidget*, const QString& description, const QString&)
{
    folderRequests << description;
    folderNewFolderButtons << false;
    return take(folderAnswers, QString());
}

std::optional<QColor> ScriptedDialogs::ChooseColor(QWidget*, const QColor&)
{
    return take(colorAnswers, std::optional<QColor>{});
}

bool ScriptedDialogs::Print(QWidget*, QPrinter&) { return take(printAnswers, false); }

bool ScriptedDialogs::PageSetup(QWidget*, QPrinter&) { return take(pageSetupAnswers, false); }

void ScriptedDialogs::PrintPreview(QWidget*, QPrinter& printer, const std::function<void(QPrinter*)>& paint)
{
    ++previews;
    // Paints straight to the printer, so the program's drawing code still runs.
    paint(&printer);
}

int ScriptedDialogs::Exec(QDialog& dialog)
{
    execDialogs << (dialog.objectName().isEmpty() ? QString::fromLatin1(dialog.metaObject()->className())
                                                  : dialog.objectName());
    if (execAnswers.empty())
        return QDialog::Rejected;
    // Removed before it is called, so that a script which opens a further dialog gets the next
    // entry and not itself again.
    auto f = execAnswers.front();
    execAnswers.pop_front();
    return f(dialog);
}
