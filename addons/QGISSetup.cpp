/*
 * Lets the user edit two remembered paths, a program folder and a project file, in a modal dialog.
 * The caller sets the workspace and the current paths before showing it, and the first show copies
 * the paths into the text boxes. The browse buttons change only the boxes. OK copies the boxes
 * back into the members, and does so only when the project file lies in the workspace, so after
 * Cancel the caller still reads the old paths.
 */
#include "QGISSetup.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "LanguageHelper.h"
#include "Languages.h"
#include "NamedControl.h"
#include "Paths.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

namespace Kelvo {

using Platform::NamedControl;
using Platform::NamedLabel;

QGISSetup::QGISSetup(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("QGISSetup"));
    setWindowTitle(QStringLiteral("QGISSetup"));
    setModal(true);
    setFixedSize(422, 196);

    QGISDirLbl = NamedLabel<QLabel>(this, "QGISDirLbl", "QGIS Directory:", 12, 18);
    QGISDirTb = NamedControl<QLineEdit>(this, "QGISDirTb", QRect(12, 37, 317, 20));
    QGISSelectDirBtn = NamedControl<QPushButton>(this, "QGISSelectDirBtn", "&Select...", QRect(335, 35, 75, 23));
    QGISProjectDirLbl = NamedLabel<QLabel>(this, "QGISProjectDirLbl", "QGIS project file:", 12, 78);
    QGISProjectTb = NamedControl<QLineEdit>(this, "QGISProjectTb", QRect(12, 97, 317, 20));
    QGISSelectProjectBtn = NamedControl<QPushButton>(this, "QGISSelectProjectBtn", "S&elect...", QRect(335, 95, 75, 23));
    QGISOkBtn = NamedControl<QPushButton>(this, "QGISOkBtn", "&OK", QRect(254, 161, 75, 23));
    QGISCancelBtn = NamedControl<QPushButton>(this, "QGISCancelBtn", "&Cancel", QRect(335, 161, 75, 23));

    connect(QGISSelectDirBtn, &QPushButton::clicked, this, &QGISSetup::QGISSelectDirBtn_Click);
    connect(QGISSelectProjectBtn, &QPushButton::clicked, this, &QGISSetup::QGISSelectProjectBtn_Click);
    connect(QGISOkBtn, &QPushButton::clicked, this, &QGISSetup::QGISOkBtn_Click);
    connect(QGISCancelBtn, &QPushButton::clicked, this, &QGISSetup::QGISCancelBtn_Click);

    // Everything that shows fixed text is registered before ApplyLng runs; the two text boxes hold
    // user data and stay out.
    Languages::AddComponent(this);
    for (QWidget* w : std::initializer_list<QWidget*>{QGISDirLbl, QGISSelectDirBtn, QGISProjectDirLbl,
                                                      QGISSelectProjectBtn, QGISOkBtn, QGISCancelBtn})
        Languages::AddComponent(w);
    Languages::ApplyLng();
    // Sized after ApplyLng, so that each label fits the text it holds by then.
    QGISDirLbl->adjustSize();
    QGISProjectDirLbl->adjustSize();
}

void QGISSetup::showEvent(QShowEvent* event)
{
    // Loading once keeps what the user typed if the dialog is hidden and shown again. Paths set
    // after the first show reach the boxes only through a direct call of the load method.
    if (!m_loaded)
        QGISSetup_Load();
    QDialog::showEvent(event);
}

void QGISSetup::QGISSetup_Load()
{
    m_loaded = true;
    // A path that was never set shows as an empty box.
    QGISDirTb->setText(m_folder.value_or(QString()));
    QGISProjectTb->setText(m_project.value_or(QString()));
}

void QGISSetup::QGISSelectDirBtn_Click()
{
    AppGlobals::Guard(this, [this] {
        const QString chosen = Platform::Dialogs::Instance().BrowseFolder(
            this, QStringLiteral("Select QGIS application directory"), QGISDirTb->text());
        // An empty answer means no folder was chosen, so the box keeps its text.
        if (!chosen.isEmpty())
            QGISDirTb->setText(chosen);
    }, QStringLiteral("QGISSelectDirBtn_Click  "));
}

void QGISSetup::QGISSelectProjectBtn_Click()
{
    AppGlobals::Guard(this, [this] {
        Platform::Dialogs::FileRequest request;
        request.title = QStringLiteral("Select a QGIS project file");
        request.filter = QStringLiteral("Quantum GIS Project (*.qgs)|*.qgs");
        request.defaultExtension = QStringLiteral("qgs");
        request.initialDirectory = m_workspace;
        request.fileName = QGISProjectTb->text();
        const Platform::Dialogs::FileAnswer answer = Platform::Dialogs::Instance().OpenFile(this, request);
        if (!answer.files.isEmpty())
            QGISProjectTb->setText(answer.files.front());
    }, QStringLiteral("QGISSelectProjectBtn_Click   "));
}

void QGISSetup::QGISOkBtn_Click()
{
    AppGlobals::Guard(this, [this] {
        // Only the project file is tied to the workspace; the folder is stored as typed.
        if (Platform::Path::IsInside(QGISProjectTb->text(), m_workspace)) {
            // From here on both members hold a value, even when the folder box is empty: that
            // gives an empty string, no longer an unset optional.
            m_folder = QGISDirTb->text();
            m_project = QGISProjectTb->text();
            accept();
            return;
        }
        // A refused OK leaves the dialog open and both members unchanged, so the user can correct
        // the path.
        Platform::Dialogs::Instance().MessageBox(
            this, Helper::LanguageHelper::FrenchIfFrancais(QStringLiteral("Please stay in the workspace\n"),
                                                           QStringLiteral("S'il vous pla\u00EEt rester dans l'espace de travail\n"))
                      + m_workspace);
    }, QStringLiteral("QGISOkBtn_Click   "));
}

void QGISSetup::QGISCancelBtn_Click() { reject(); }

} // namespace Kelvo
