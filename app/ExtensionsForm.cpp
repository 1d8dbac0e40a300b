/*
 * A modal dialog that edits a list of programs through a working copy. Adding and deleting change
 * only that copy and then rebuild both the list box and the Delete submenu from it; OK copies it
 * over the committed list, which the caller reads back. The caller has to set the workspace path
 * and hand in the list before a showing, since the file choice depends on the first and the
 * display on the second.
 */
#include "ExtensionsForm.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "LanguageHelper.h"
#include "Languages.h"
#include "Paths.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <exception>

namespace Kelvo {

ExtensionsForm::ExtensionsForm(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("ExtensionsForm"));
    setWindowTitle(QStringLiteral("Extension manager"));
    setModal(true);
    // The dialog is still hidden, so Qt holds the resize event back until the first showing. By
    // then the child widgets that resizeEvent positions exist.
    resize(364, 262);

    menuStrip = new QMenuBar(this);
    extensionstoolstripAdd = menuStrip->addAction(QStringLiteral("Add extension"));
    extensionstoolstripAdd->setObjectName(QStringLiteral("extensionstoolstripAdd"));
    extensionstoolstripDelete = menuStrip->addMenu(QStringLiteral("Delete extension"));
    extensionstoolstripDelete->setObjectName(QStringLiteral("extensionstoolstripDelete"));
    listBox1 = new QListWidget(this);
    listBox1->setObjectName(QStringLiteral("listBox1"));
    extensionsbtnOK = new QPushButton(QStringLiteral("OK"), this);
    extensionsbtnOK->setObjectName(QStringLiteral("extensionsbtnOK"));
    extensionsbtnCANCEL = new QPushButton(QStringLiteral("Cancel"), this);
    extensionsbtnCANCEL->setObjectName(QStringLiteral("extensionsbtnCANCEL"));
    // Dialog buttons are auto-default otherwise, and Enter could then press one of them.
    extensionsbtnOK->setAutoDefault(false);
    extensionsbtnCANCEL->setAutoDefault(false);

    connect(extensionstoolstripAdd, &QAction::triggered, this, &ExtensionsForm::extensionstoolstripAdd_Click);
    connect(extensionsbtnOK, &QPushButton::clicked, this, &ExtensionsForm::extensionsbtnOK_Click);
    connect(extensionsbtnCANCEL, &QPushButton::clicked, this, &ExtensionsForm::extensionsbtnCANCEL_Click);

    Languages::AddComponent(this);
    Languages::AddComponent(extensionstoolstripAdd);
    Languages::AddComponent(extensionstoolstripDelete);
    Languages::AddComponent(extensionsbtnCANCEL);
    Languages::ApplyLng();
}

void ExtensionsForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int bar = menuStrip->sizeHint().height();
    menuStrip->setGeometry(0, 0, width(), bar);
    // The list ends 43 pixels above the bottom edge and the buttons start at 35, which leaves a
    // gap of 8 whatever the menu bar's height.
    listBox1->setGeometry(12, bar + 8, width() - 24, height() - bar - 51);
    extensionsbtnOK->setGeometry(width() - 174, height() - 35, 75, 23);
    extensionsbtnCANCEL->setGeometry(width() - 93, height() - 35, 75, 23);
}

void ExtensionsForm::setExtensionsList(const QStringList& list)
{
    // Neither widget is touched here: showEvent fills them, and a dialog already on screen needs
    // refreshDisplay.
    extensions_List = list;
    extensionsTEMP_List = list;
}

void ExtensionsForm::showEvent(QShowEvent* event)
{
    refreshDisplay();
    QDialog::showEvent(event);
}

void ExtensionsForm::refreshDisplay()
{
    AppGlobals::Guard(this, [this] {
        listBox1->clear();
        const std::optional<QString> heading = Helper::LanguageHelper::StrictText(
            QStringLiteral("Available extension(s) : "), QStringLiteral("Extension(s) disponible(s): "));
        if (heading)
            listBox1->addItem(*heading);
        // Runs backwards, so the latest addition comes first under the heading: A, B is listed as
        // B, A. The submenu below keeps the order A, B.
        for (qsizetype i = extensionsTEMP_List.size(); i-- > 0;)
            listBox1->addItem(QStringLiteral("\t-") + extensionsTEMP_List[i]);
    });
    AppGlobals::Guard(this, [this] {
        extensionstoolstripDelete->clear();
        for (const QString& name : extensionsTEMP_List) {
            QAction* item = extensionstoolstripDelete->addAction(name);
            // The name is captured by value, because the list entry it refers to may be gone when
            // the item is chosen.
            connect(item, &QAction::triggered, this, [this, name] { deleteExtension(name); });
        }
    });
}

void ExtensionsForm::extensionstoolstripAdd_Click()
{
    Platform::Dialogs::FileRequest request;
    request.title = QStringLiteral("Select the extension to add (.exe)");
    request.filter = QStringLiteral("Application type (*.exe)|*.exe");
    request.defaultExtension = QStringLiteral("exe");
    request.initialDirectory = m_workplacePath;
    const Platform::Dialogs::FileAnswer answer = Platform::Dialogs::Instance().OpenFile(this, request);
    if (!answer.files.isEmpty()) {
        // With the workspace /w, choosing /w/tools/a.exe stores "tools/a.exe". A cancelled choice
        // gives no files and leaves the list as it was.
        const QString file = answer.files.front();
        // The Run... item starts the workspace folder joined with the entry: a program from
        // elsewhere would be looked for in the workspace, so only the workspace's own are taken,
        // with their path below it.
        if (Platform::Path::IsInside(file, m_workplacePath))
            extensionsTEMP_List << QDir::cleanPath(QDir(m_workplacePath).relativeFilePath(QFileInfo(file).absoluteFilePath()));
        else
            Platform::Dialogs::Instance().MessageBox(
                this, Helper::LanguageHelper::FrenchIfFrancais(
                          QStringLiteral("Please select a program in the workspace : \n"),
                          QStringLiteral("Veuillez choisir un programme dans l'espace de travail : \n"))
                          + m_workplacePath);
    }
    refreshDisplay();
}

void ExtensionsForm::deleteExtension(const QString& name)
{
    // Equal entries cannot be told apart by name: choosing the second A in A, B, A leaves B, A.
    // The removal comes first because the refresh clears the submenu, including the item that
    // triggered this call.
    extensionsTEMP_List.removeOne(name);
    refreshDisplay();
}

void ExtensionsForm::extensionsbtnOK_Click()
{
    // Committed before accept, so that whoever reacts to the dialog closing already reads the new
    // list.
    extensions_List = extensionsTEMP_List;
    accept();
}

// The committed list stays as it was, but the working copy keeps its edits until setExtensionsList
// is called again.
void ExtensionsForm::extensionsbtnCANCEL_Click() { reject(); }

} // namespace Kelvo
