#include "NewWorkspaceForm.h"

#include "Dialogs.h"
#include "Languages.h"
#include "Paths.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <system_error>

namespace Kelvo {

namespace {
// The width at which resizeEvent computes a stretch of 0; its fixed coordinates belong to this
// width.
constexpr int DesignWidth = 555;
constexpr int ClientHeight = 126;
}

NewWorkspaceForm::NewWorkspaceForm(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("NewWorkspaceForm"));
    setWindowTitle(QStringLiteral("New workspace"));
    setModal(true);

    label_NewWorkName = new QLabel(QStringLiteral("Workspace name :"), this);
    label_NewWorkName->setObjectName(QStringLiteral("label_NewWorkName"));
    label_NewWorkName->move(12, 27);
    textBox_workspaceName = new QLineEdit(this);
    textBox_workspaceName->setObjectName(QStringLiteral("textBox_workspaceName"));
    label_workspacePath = new QLabel(QStringLiteral("Location :"), this);
    label_workspacePath->setObjectName(QStringLiteral("label_workspacePath"));
    label_workspacePath->move(12, 61);
    textBox_workspacePath = new QLineEdit(this);
    textBox_workspacePath->setObjectName(QStringLiteral("textBox_workspacePath"));
    button_browse = new QPushButton(QStringLiteral("Browse"), this);
    button_browse->setObjectName(QStringLiteral("button_browse"));
    button_create = new QPushButton(QStringLiteral("Create"), this);
    button_create->setObjectName(QStringLiteral("button_create"));
    button_create->setGeometry(200, 91, 75, 23);
    button_create->setAutoDefault(false);
    button_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    button_cancel->setObjectName(QStringLiteral("button_cancel"));
    button_cancel->setGeometry(281, 91, 75, 23);
    button_cancel->setAutoDefault(false);
    button_browse->setAutoDefault(false);

    connect(button_create, &QPushButton::clicked, this, &NewWorkspaceForm::button_create_Click);
    connect(button_browse, &QPushButton::clicked, this, &NewWorkspaceForm::button_browse_Click);
    connect(button_cancel, &QPushButton::clicked, this, &NewWorkspaceForm::button_cancel_Click);

    // Resizable in width only.
    setMinimumSize(465 - 16, ClientHeight);
    setMaximumSize(1500 - 16, ClientHeight);
    resize(DesignWidth, ClientHeight);

    Languages::AddComponent(this);
    Languages::AddComponent(label_NewWorkName);
    Languages::AddComponent(label_workspacePath);
    Languages::AddComponent(button_browse);
    Languages::AddComponent(button_cancel);
    Languages::AddComponent(button_create);
    Languages::ApplyLng();
    // Sized after ApplyLng(), since a translated caption can be longer. The labels were only moved
    // until now, so they have no size that fits their text.
    label_NewWorkName->adjustSize();
    label_workspacePath->adjustSize();
}

// Keeps the right edge of both boxes at 460 + stretch and moves Browse along with it. At a width
// of 655 the stretch is 100: the boxes end at 560 and Browse starts at 569. A narrower window
// gives a negative stretch: at the minimum of 449 it is -106, so the boxes end at 354 and Browse
// starts at 363.
void NewWorkspaceForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int stretch = width() - DesignWidth;
    // The name box starts after its caption, whose French text is longer than the English one.
    const int nameLeft = std::max(156, label_NewWorkName->x() + label_NewWorkName->sizeHint().width() + 6);
    textBox_workspaceName->setGeometry(nameLeft, 24, 460 - nameLeft + stretch, 20);
    // Same rule as for the name box: 86 is the usual left edge, and a longer caption pushes it
    // right.
    const int pathLeft = std::max(86, label_workspacePath->x() + label_workspacePath->sizeHint().width() + 6);
    textBox_workspacePath->setGeometry(pathLeft, 58, 460 - pathLeft + stretch, 20);
    button_browse->setGeometry(469 + stretch, 56, 75, 23);
}

void NewWorkspaceForm::button_create_Click()
{
    const QString name = textBox_workspaceName->text();
    const QString location = textBox_workspacePath->text();
    auto& dialogs = Platform::Dialogs::Instance();
    if (!Platform::Path::DirectoryExists(location)) {
        dialogs.MessageBox(this, QStringLiteral("This path does not exist"));
        return;
    }
    if (!Platform::Path::IsValidFileName(name)) {
        dialogs.MessageBox(this, QStringLiteral("This is not a valid file name"));
        return;
    }
    const QString path = Platform::Path::Combine(location, name);
    if (Platform::Path::DirectoryExists(path)) {
        dialogs.MessageBox(this, QStringLiteral("Oops, there is already a folder with that name"));
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path.toStdU16String()), error);
    if (error || !Platform::Path::DirectoryExists(path)) {
        const QString reason = error ? QString::fromLocal8Bit(error.message()) : QStringLiteral("a file of that name exists");
        dialogs.MessageBox(this, QStringLiteral("Could not create the folder '%1': %2").arg(path, reason));
        return;
    }
    createdDirectory = path;
    accept();
}

void NewWorkspaceForm::button_browse_Click()
{
    // Browsing starts from the path in the box; an empty answer leaves that path as it was.
    const QString chosen = Platform::Dialogs::Instance().BrowseExistingFolder(this, QString(), textBox_workspacePath->text());
    if (!chosen.isEmpty())
        textBox_workspacePath->setText(chosen);
}

void NewWorkspaceForm::button_cancel_Click() { reject(); }

} // namespace Kelvo
