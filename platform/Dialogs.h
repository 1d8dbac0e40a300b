#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;
class QDialog;
class QPrinter;

namespace Platform {

// Every modal question the program asks goes through here, so that tests can answer it.
// The default implementation asks Qt; a test installs its own with SetInstance.
class Dialogs {
public:
    enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Result { None, OK, Cancel, Yes, No, Abort, Retry, Ignore };

    struct FileRequest {
        QString title;
        QString initialDirectory;  // "" = the dialog's own choice
        QString fileName;          // proposed name
        QString filter;            // Windows-style "Text|*.txt|All|*.*" or Qt-style "Text (*.txt);;All (*)"
        int filterIndex = 1;       // 1-based, as on Windows
        QString defaultExtension;  // without dot; added when the user typed none
    };
    struct FileAnswer {
        QStringList files;         // empty = cancelled
        int filterIndex = 1;       // the filter the user chose, 1-based
    };

    virtual ~Dialogs() = default;

    virtual Result MessageBox(QWidget* parent, const QString& text, const QString& caption = QString(),
                              Buttons buttons = Buttons::OK, Icon icon = Icon::None) = 0;
    virtual FileAnswer OpenFile(QWidget* parent, const FileRequest& request, bool multiple = false) = 0;
    virtual FileAnswer SaveFile(QWidget* parent, const FileRequest& request) = 0;
    // "" = cancelled
    virtual QString BrowseFolder(QWidget* parent, const QString& description, const QString& initialFolder) = 0;
    // A folder browser without its new-folder button: only a folder that exists can be chosen.
    virtual QString BrowseExistingFolder(QWidget* parent, const QString& description, const QString& initialFolder)
    {
        return BrowseFolder(parent, description, initialFolder);
    }
    virtual std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) = 0;
    virtual bool Print(QWidget* parent, QPrinter& printer) = 0;
    virtual bool PageSetup(QWidget* parent, QPrinter& printer) = 0;
    // Shows a preview; `paint` draws every page onto the printer it is given.
    virtual void PrintPreview(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter*)>& paint) = 0;
    // The program's own modal dialogs: returns QDialog::exec()'s result (or a scripted one).
    virtual int Exec(QDialog& dialog) = 0;

    // The window a question or message about `widget` goes over: the widget's own window once
    // it is shown, else the nearest shown window it belongs to (a window still being built has
    // no place on the screen yet); nullptr when none is shown.
    static QWidget* OwnerOnScreen(QWidget* widget);

    static Dialogs& Instance();
    // Installs a replacement (not owned); nullptr restores the Qt implementation.
    static void SetInstance(Dialogs* dialogs);

    // Converts a Windows-style filter ("Text|*.txt|All|*.*") to Qt's form; a Qt-style filter is
    // returned unchanged.
    static QString ToQtFilter(const QString& filter);
};

// The implementation that asks the user through Qt's dialogs.
class QtDialogs : public Dialogs {
public:
    Result MessageBox(QWidget* parent, const QString& text, const QString& caption, Buttons buttons,
                      Icon icon) override;
    FileAnswer OpenFile(QWidget* parent, const FileRequest& request, bool multiple) override;
    FileAnswer SaveFile(QWidget* parent, const FileRequest& request) override;
    QString BrowseFolder(QWidget* parent, const QString& description, const QString& initialFolder) override;
    QString BrowseExistingFolder(QWidget* parent, const QString& description, const QString& initialFolder) override;
    std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) override;
    bool Print(QWidget* parent, QPrinter& printer) override;
    bool PageSetup(QWidget* parent, QPrinter& printer) override;
    void PrintPreview(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter*)>& paint) override;
    int Exec(QDialog& dialog) override;
};

} // namespace Platform
