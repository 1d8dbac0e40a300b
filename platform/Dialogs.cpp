/*
 * Puts the program's modal questions to the user through Qt's dialogs. Callers reach them through
 * Instance(), which hands out the installed replacement or else one static QtDialogs. Open and
 * save requests meet in askForFiles, which turns a Windows-style filter into Qt's name filters and
 * the chosen filter back into a 1-based index. The dialog calls block until the dialog closes; a
 * cancelled file, folder or colour choice comes back as an empty list, an empty string or nullopt.
 */
#include "Dialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>

namespace Platform {
namespace {
// A replacement must stay alive while installed, since Instance() dereferences this pointer on
// each call. No lock guards it.
Dialogs* g_instance = nullptr;

// An empty filter gives an empty list: without SkipEmptyParts the split would yield one empty
// entry, and askForFiles would take it for a real filter.
QStringList qtFilters(const QString& filter)
{
    return Dialogs::ToQtFilter(filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
}

// File dialogs give the process's current folder back when they close.
struct KeepCurrentFolder {
    // Read at construction and restored by the destructor, so early returns are covered too.
    // Declare it before the dialog, so that it is destroyed after it.
    QString saved = QDir::currentPath();
    ~KeepCurrentFolder() { QDir::setCurrent(saved); }
};
} // namespace

QWidget* Dialogs::OwnerOnScreen(QWidget* widget)
{
    // Tests the window of each ancestor, not the widget itself: for a button in an unshown dialog
    // whose parent is a shown main window, the walk passes the dialog and returns the main window.
    // A null widget gives nullptr.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (w->window()->isVisible())
            return w->window();
    return nullptr;
}

Dialogs& Dialogs::Instance()
{
    static QtDialogs qt;
    return g_instance ? *g_instance : qt;
}

void Dialogs::SetInstance(Dialogs* dialogs) { g_instance = dialogs; }

QString Dialogs::ToQtFilter(const QString& filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Takes label and pattern in pairs: "Text|*.txt;*.log|All|*.*" gives "Text (*.txt *.log);;All
    // (*)". A last label without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // As a wildcard, "*.*" asks for a dot in the name and would miss names without one. Only a
        // pattern that is exactly this is changed.
        if (patterns == QStringLiteral("*.*"))
            patterns = QStringLiteral("*");
        // A copy, because replace() edits in place: "Text (*.txt)" ends up as "Text [*.txt]
        // (*.txt)".
        QString label = parts[i];
        // a label that already shows its patterns in brackets would confuse Qt's parser
        out << QStringLiteral("%1 (%2)").arg(label.replace(QLatin1Char('('), QLatin1Char('[')).replace(QLatin1Char(')'), QLatin1Char(']')), patterns);
    }
    return out.join(QStringLiteral(";;"));
}

Dialogs::Result QtDialogs::MessageBox(QWidget* parent, const QString& text, const QString& caption,
                                      Buttons buttons, Icon icon)
{
    QMessageBox box(parent);
    box.setText(text);
    box.setWindowTitle(caption);
    switch (icon) {
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Error: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::None: break;
    }
    switch (buttons) {
    case Buttons::OK: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case Buttons::RetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
    case Buttons::AbortRetryIgnore: box.setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore); break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return Result::OK;
    case QMessageBox::Cancel: return Result::Cancel;
    case QMessageBox::Yes: return Result::Yes;
    case QMessageBox::No: return Result::No;
    case QMessageBox::Abort: return Result::Abort;
    case QMessageBox::Retry: return Result::Retry;
    case QMessageBox::Ignore: return Result::Ignore;
    // Any other outcome counts as OK for a box with only that button, else as Cancel, even for
    // button sets that offer no Cancel.
    default: return buttons == Buttons::OK ? Result::OK : Result::Cancel;
    }
}

namespace {

// What the open and the save dialogs share: the title, the starting folder, the filters with
// the preselected one and the proposed name; the answer with the filter chosen. A save dialog
// also adds the default extension to a name typed without one.
Dialogs::FileAnswer askForFiles(QWidget* parent, const Dialogs::FileRequest& request, QFileDialog::AcceptMode mode,
                                QFileDialog::FileMode fileMode)
{
    KeepCurrentFolder keep;
    QFileDialog dlg(parent, request.title, request.initialDirectory);
    dlg.setAcceptMode(mode);
    dlg.setFileMode(fileMode);
    const QStringList filters = qtFilters(request.filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // The index is 1-based: 2 picks filters[1], while 0 or one past the end falls back to the
        // first filter.
        dlg.selectNameFilter(filters.value(request.filterIndex - 1, filters.first()));
    }
    if (mode == QFileDialog::AcceptSave && !request.defaultExtension.isEmpty())
        dlg.setDefaultSuffix(request.defaultExtension);
    if (!request.fileName.isEmpty())
        dlg.selectFile(request.fileName);
    Dialogs::FileAnswer answer;
    if (dlg.exec() == QDialog::Accepted) {
        answer.files = dlg.selectedFiles();
        // Searches by text, so of two identical filters the first is reported. A filter not found
        // gives -1 + 1 = 0, which the next check raises to 1.
        answer.filterIndex = static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1;
        if (answer.filterIndex <= 0)
            answer.filterIndex = 1;
    }
    return answer;
}

} // namespace

Dialogs::FileAnswer QtDialogs::OpenFile(QWidget* parent, const FileRequest& request, bool multiple)
{
    return askForFiles(parent, request, QFileDialog::AcceptOpen,
                       multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
}

Dialogs::FileAnswer QtDialogs::SaveFile(QWidget* parent, const FileRequest& request)
{
    return askForFiles(parent, request, QFileDialog::AcceptSave, QFileDialog::AnyFile);
}

QString QtDialogs::BrowseFolder(QWidget* parent, const QString& description, const QString& initialFolder)
{
    KeepCurrentFolder keep;
    return QFileDialog::getExistingDirectory(parent, description, initialFolder);
}

QString QtDialogs::BrowseExistingFolder(QWidget* parent, const QString& description, const QString& initialFolder)
{
    KeepCurrentFolder keep;
    // Built by hand instead of through getExistingDirectory, so that its button can be reached
    // before it is shown.
    QFileDialog dlg(parent, description, initialFolder);
    dlg.setFileMode(QFileDialog::Directory);
    // Read-only: no folder can be created (nor renamed or deleted) from the browser.
    dlg.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
    // Looks the button up by its object name inside Qt's own dialog; when there is no such child,
    // the options set above still apply.
    if (auto* newFolder = dlg.findChild<QWidget*>(QStringLiteral("newFolderButton")))
        newFolder->hide();
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    return dlg.selectedFiles().value(0);
}

std::optional<QColor> QtDialogs::ChooseColor(QWidget* parent, const QColor& initial)
{
    // A cancelled colour dialog returns an invalid colour, which becomes nullopt here.
    QColor c = QColorDialog::getColor(initial, parent);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

bool QtDialogs::Print(QWidget* parent, QPrinter& printer)
{
    // The dialog stores the choices in the caller's printer; drawing the pages is left to the
    // caller once this returns true.
    QPrintDialog dlg(&printer, parent);
    return dlg.exec() == QDialog::Accepted;
}

bool QtDialogs::PageSetup(QWidget* parent, QPrinter& printer)
{
    QPageSetupDialog dlg(&printer, parent);
    return dlg.exec() == QDialog::Accepted;
}

void QtDialogs::PrintPreview(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter*)>& paint)
{
    QPrintPreviewDialog dlg(&printer, parent);
    // Capturing paint by reference holds because exec() below returns only after the preview
    // closes. The signal can come more than once, so paint must be repeatable.
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&paint](QPrinter* p) { paint(p); });
    dlg.exec();
}

int QtDialogs::Exec(QDialog& dialog) { return dialog.exec(); }

} // namespace Platform
