/*
 * Builds a fixed-size dialog that collects a list of text files and hands it out on Ok. The list
 * widget holds the working state: adding appends to it, deleting takes an item out, and Files()
 * reads it back as strings. Ok copies that state into the selected files and raises the flag, so a
 * caller checks hasValues() before it uses selectedFiles().
 */
#include "MultipleFilesSelectionForm.h"

#include "Dialogs.h"
#include "Languages.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace Kelvo {

MultipleFilesSelectionForm::MultipleFilesSelectionForm(const QString& workspaceFolder, QWidget* parent)
    : QDialog(parent), m_folder(workspaceFolder)
{
    setObjectName(QStringLiteral("MultipleFilesSelectionForm"));
    setWindowTitle(QString());
    setFixedSize(443, 210);
    lblFiles = new QLabel(QStringLiteral("Selected files :"), this);
    lblFiles->setObjectName(QStringLiteral("lblFiles"));
    lblFiles->setGeometry(12, 9, 200, 15);
    libFiles = new QListWidget(this);
    libFiles->setObjectName(QStringLiteral("libFiles"));
    libFiles->setGeometry(12, 27, 305, 171);
    btnAdd = new QPushButton(QStringLiteral("Add files"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setGeometry(323, 27, 108, 23);
    btnDelete = new QPushButton(QStringLiteral("Delete file"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->setGeometry(323, 56, 108, 23);
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(323, 175, 108, 23);
    // Push buttons in a QDialog are auto-default, so without this Enter could press one of them.
    for (QPushButton* b : {btnAdd, btnDelete, btnOk})
        b->setAutoDefault(false);
    connect(btnAdd, &QPushButton::clicked, this, &MultipleFilesSelectionForm::btnAdd_Click);
    connect(btnDelete, &QPushButton::clicked, this, &MultipleFilesSelectionForm::btnDelete_Click);
    connect(btnOk, &QPushButton::clicked, this, &MultipleFilesSelectionForm::btnOk_Click);

    for (QObject* c : std::initializer_list<QObject*>{this, lblFiles, btnAdd, btnDelete})
        Languages::AddComponent(c);
    Languages::ApplyLng();
}

QStringList MultipleFilesSelectionForm::Files() const
{
    QStringList files;
    for (int k = 0; k < libFiles->count(); ++k)
        files << libFiles->item(k)->text();
    return files;
}

void MultipleFilesSelectionForm::btnAdd_Click()
{
    Platform::Dialogs::FileRequest request;
    request.initialDirectory = m_folder;
    request.filter = QStringLiteral("Input Files (*.txt)|*.txt");
    request.defaultExtension = QStringLiteral("txt");
    const Platform::Dialogs::FileAnswer answer = Platform::Dialogs::Instance().OpenFile(this, request, true);
    // `present` grows along with the list, so a file that comes twice in one answer is added once
    // too. The comparison is by exact text, so two spellings of one path count as two files.
    QStringList present = Files();
    for (const QString& file : answer.files)
        if (!file.isEmpty() && !present.contains(file)) {
            libFiles->addItem(file);
            present << file;
        }
}

void MultipleFilesSelectionForm::btnDelete_Click()
{
    // The current item can be unselected, hence both tests. Deleting a QListWidgetItem also takes
    // it out of its list.
    if (QListWidgetItem* item = libFiles->currentItem(); item && item->isSelected())
        delete item;
}

void MultipleFilesSelectionForm::btnOk_Click()
{
    // An empty list is accepted as well: hasValues() is then true while selectedFiles() is empty.
    m_selectedFiles = Files();
    m_hasValues = true;
    accept();
}

} // namespace Kelvo
