#include "NameProject.h"

#include "LanguageHelper.h"
#include "Languages.h"
#include "Paths.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

namespace Kelvo {

NameProject::NameProject(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("NameProject"));
    setWindowTitle(QStringLiteral("New project"));
    setFixedSize(344, 118);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    label1 = new QLabel(QStringLiteral("Project name :"), this);
    label1->setObjectName(QStringLiteral("label1"));
    label1->setGeometry(12, 19, 90, 20);

    textBox1 = new QLineEdit(this);
    textBox1->setObjectName(QStringLiteral("textBox1"));
    textBox1->setGeometry(108, 18, 224, 22);

    label3 = new QLabel(this);
    label3->setObjectName(QStringLiteral("label3"));
    // Room for two lines: the blank-name message is longer than the dialog is wide.
    label3->setGeometry(12, 44, 320, 34);
    label3->setWordWrap(true);
    label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette red = label3->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label3->setPalette(red);

    nameProjButtonOk = new QPushButton(QStringLiteral("Ok"), this);
    nameProjButtonOk->setObjectName(QStringLiteral("nameProjButtonOk"));
    nameProjButtonOk->setGeometry(176, 82, 75, 23);
    nameProjButtonOk->setDefault(true);

    nameProjButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    nameProjButtonCancel->setObjectName(QStringLiteral("nameProjButtonCancel"));
    nameProjButtonCancel->setGeometry(257, 82, 75, 23);

    connect(nameProjButtonOk, &QPushButton::clicked, this, &NameProject::nameProjButtonOk_Click);
    connect(nameProjButtonCancel, &QPushButton::clicked, this, &NameProject::nameProjButtonCancel_Click);

    Languages::AddComponent(this);
    Languages::AddComponent(label1);
    Languages::AddComponent(nameProjButtonOk);
    Languages::AddComponent(nameProjButtonCancel);
    Languages::ApplyLng();

    // The fixed size is set above, so rect() already has its final centre here.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void NameProject::SetWrongNameMessage()
{
    // Cleared so that the flag again stands for this dialog's own outcome, not for the message it
    // shows.
    m_wrongName = false;
    label3->setText(QString::fromUtf8("Oops, veillez selectionner un dossier qui existe et un nom de projet"));
}

void NameProject::SetWrongNameMessage2()
{
    m_wrongName2 = false;
    label3->setText(QString::fromUtf8("Oops, ce projet existe déjà"));
}

bool NameProject::IsValidProjectName(const QString& name, const QString& workspace)
{
    if (name == QLatin1String(".") || name == QLatin1String("..") || !Platform::Path::IsValidFileName(name))
        return false;
    // Both the project file and the results folder must stay in the workspace.
    if (workspace.isEmpty())
        return true;
    const QString base = Platform::Path::GetFileNameWithoutExtension(name);
    return Platform::Path::IsInside(Platform::Path::Combine(workspace, base + QStringLiteral(".pro")), workspace) &&
           Platform::Path::IsInside(Platform::Path::Combine(workspace, name + QStringLiteral("_results")), workspace);
}

void NameProject::nameProjButtonOk_Click()
{
    // Stored before the checks and untrimmed, so SelectedNameProject() also returns a refused
    // name, and " A " keeps its spaces.
    m_selectedName = textBox1->text();
    if (m_selectedName.trimmed().isEmpty()) {
        m_wrongName = true;
    } else if (!IsValidProjectName(m_selectedName, m_workspace)) {
        // Refused here, with the dialog left open for another name.
        label3->setText(Helper::LanguageHelper::FrenchIfFrancais(QStringLiteral("This is not a valid file name"),
                                                                 QStringLiteral("Ce nom n'est pas un nom de fichier valide")));
        return;
    } else {
        // The same base as in IsValidProjectName: "Plan.txt" is taken when "Plan.pro" exists.
        const QString base = Platform::Path::GetFileNameWithoutExtension(m_selectedName);
        if (Platform::Path::FileExists(Platform::Path::Combine(m_workspace, base + QStringLiteral(".pro"))))
            m_wrongName2 = true;
        else
            m_ok = true;
    }
    // A blank or taken name ends in Rejected just as Cancel does; WrongName() and WrongName2()
    // tell these cases apart.
    done(m_ok ? QDialog::Accepted : QDialog::Rejected);
}

void NameProject::nameProjButtonCancel_Click() { reject(); }

} // namespace Kelvo
