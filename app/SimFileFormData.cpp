#include "SimFileFormData.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "LanguageHelper.h"
#include "Languages.h"
#include "Paths.h"
#include "ProjectFile.h"
#include "SimFileForm.h"
#include "TextLines.h"

#include <QAction>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace Kelvo {
namespace {

using Helper::LanguageHelper;
using namespace ProjectFile;

// Each line of an entry followed by "\r\n", blank lines included: the lines as stored.
QString boxLines(const QString& entry)
{
    // An entry "a\nb" comes out as "a\r\nb\r\n", so the last line gets an ending too.
    QString text;
    for (const QString& line : Platform::SplitLines(entry))
        text += line + QStringLiteral("\r\n");
    return text;
}

} // namespace

SimFileFormData::SimFileFormData(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SimFileFormData"));
    setWindowTitle(QStringLiteral("SimFileFormData"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(556, 518);
    setMinimumSize(283, 260);

    menuStrip1 = new QMenuBar(this);
    menuStrip1->setObjectName(QStringLiteral("menuStrip1"));
    menuStrip1->setNativeMenuBar(false);
    simdatatoolstripAdd = menuStrip1->addAction(QStringLiteral("Add simulation"));
    simdatatoolstripAdd->setObjectName(QStringLiteral("simdatatoolstripAdd"));
    simdatatoolstripEdit = menuStrip1->addMenu(QStringLiteral("Edit simulation"));
    simdatatoolstripEdit->setObjectName(QStringLiteral("simdatatoolstripEdit"));

    listBox1 = new QListWidget(this);
    listBox1->setObjectName(QStringLiteral("listBox1"));
    simdatabtnSAVE = new QPushButton(QStringLiteral("Save"), this);
    simdatabtnSAVE->setObjectName(QStringLiteral("simdatabtnSAVE"));
    simdatabtnSAVE->setAutoDefault(false);
    simdatabtnCANCEL = new QPushButton(QStringLiteral("Cancel"), this);
    simdatabtnCANCEL->setObjectName(QStringLiteral("simdatabtnCANCEL"));
    simdatabtnCANCEL->setAutoDefault(false);
    simdatabtnCANCEL->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuStrip1);
    layout->addWidget(listBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(simdatabtnSAVE);
    buttons->addWidget(simdatabtnCANCEL);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(simdatatoolstripAdd, &QAction::triggered, this, &SimFileFormData::simdatatoolstripAdd_Click);
    connectEditMenu(simdatatoolstripEdit);
    connect(simdatabtnSAVE, &QPushButton::clicked, this, &SimFileFormData::simdatabtnSAVE_Click);
    connect(simdatabtnCANCEL, &QPushButton::clicked, this, &SimFileFormData::simdatabtnCANCEL_Click);

    for (QObject* c : std::initializer_list<QObject*>{this, simdatatoolstripAdd, simdatatoolstripEdit, simdatabtnCANCEL,
                                                      simdatabtnSAVE})
        Languages::AddComponent(c);
    Languages::ApplyLng();

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SimFileFormData::takeCommentSnapshot()
{
    // New lists holding the same comments: no comment in a project list is ever changed.
    _commentsOriginalListList.clear();
    for (const CommentList& list : m_project->comments())
        _commentsOriginalListList << CommentList(list);
}

void SimFileFormData::takeSnapshots()
{
    simDataOriginalList = m_project->simulations();
    takeCommentSnapshot();
}

void SimFileFormData::setProject(Project& project)
{
    disconnect(m_replaced);
    m_project = &project;
    m_replaced = connect(m_project, &Project::replaced, this, &SimFileFormData::takeSnapshots);
    takeSnapshots();
}

void SimFileFormData::setCaption()
{
    // Without a strict text for the caption, the label stored under the object name is used, and
    // failing that the fixed name.
    if (const auto caption = LanguageHelper::StrictText(QStringLiteral("Project : "), QStringLiteral("Projet : ")))
        setWindowTitle(*caption + _SelectedProjName);
    else
        setWindowTitle(Languages::Text(objectName()).value_or(QStringLiteral("SimFileFormData")));
}

void SimFileFormData::SimFileFormData_Load()
{
    simdatabtnCANCEL->setEnabled(false);
    setCaption();
    m_project->addMissingCommentLists();
    displayData();
}

void SimFileFormData::displayData()
{
    listBox1->clear();
    _filesWhoDontExist.reset();
    const bool french = LanguageHelper::IsFrancais();
    const QString prefixes[] = {
        QStringLiteral("Simulation : "),
        french ? QString::fromUtf8("\tModèle : ") : QStringLiteral("\tModel : "),
        french ? QStringLiteral("\tFichier d'initialisation") : QStringLiteral("\tInitialization file"),
        french ? QStringLiteral("\tFichier d'Intervention") : QStringLiteral("\tIntervention file"),
        french ? QStringLiteral("\tExtrant") : QStringLiteral("\tOutput file"),
    };
    // Appended in place: a copy of the whole list at each missing file made a large project's
    // display quadratic.
    auto missing = [this](const QString& entry) {
        if (Platform::Path::FileExists(Platform::Path::Combine(_SelectedDirectory, entry)))
            return;
        if (!_filesWhoDontExist)
            _filesWhoDontExist.emplace();
        *_filesWhoDontExist += entry;
        *_filesWhoDontExist += QLatin1Char('\n');
    };
    const QStringList sims = m_project->simulations();
    AppGlobals::Guard(this, [&] {
        for (qsizetype i = 0; i + EntryCount <= sims.size(); i += EntryCount) {
            listBox1->addItem(prefixes[0] + sims[i + NameEntry]);
            listBox1->addItem(prefixes[1] + sims[i + ModelEntry]);
            missing(sims[i + ModelEntry]);
            for (int entry = InitEntry; entry <= OutputEntry; ++entry) {
                int counter = 1;
                for (const QString& line : Platform::SplitLines(sims[i + entry])) {
                    if (line.trimmed().isEmpty())
                        continue;
                    listBox1->addItem(prefixes[entry] + QString::number(counter) + QStringLiteral(" : ") + line);
                    if (entry != OutputEntry)
                        missing(line);
                    ++counter;
                }
            }
            listBox1->addItem(QString());
        }
    });
    AppGlobals::Guard(this, [&] {
        QStringList names;
        names.reserve(sims.size() / EntryCount);
        for (qsizetype i = 0; i + EntryCount <= sims.size(); i += EntryCount)
            names << sims[i + NameEntry];
        fillEditMenu(names);
    });
}

void SimFileFormData::fillEditMenu(const QStringList& names)
{
    // A menu takes its items one at a time, and each one added or removed costs a pass over all
    // of them: emptying and refilling the drop-down at every display was quadratic. Its items are
    // kept and renamed; only the difference is added or removed, and a drop-down that loses more
    // items than it keeps is made anew. The display may run inside the drop-down's own signal
    // (an item chosen, its simulation deleted): what leaves is deleted once that signal is over.
    QList<QAction*> items = simdatatoolstripEdit->actions();
    if (items.size() - names.size() > names.size()) {
        replaceEditMenu();
        items.clear();
    }
    const qsizetype kept = std::min(items.size(), names.size());
    for (qsizetype i = 0; i < kept; ++i)
        if (items[i]->text() != names[i])
            items[i]->setText(names[i]);
    for (qsizetype i = items.size(); i-- > names.size();) {
        simdatatoolstripEdit->removeAction(items[i]);
        items[i]->deleteLater();
    }
    for (qsizetype i = kept; i < names.size(); ++i)
        simdatatoolstripEdit->addAction(names[i]);
}

void SimFileFormData::connectEditMenu(QMenu* menu)
{
    connect(menu, &QMenu::triggered, this,
            [this, menu](QAction* item) { editSimulation(menu->actions().indexOf(item) + 1); });
}

void SimFileFormData::replaceEditMenu()
{
    // An empty menu in the same place, with the same name, title and language entry; deleting
    // the old one takes all its items at once.
    QMenu* old = simdatatoolstripEdit;
    auto* menu = new QMenu(old->title(), menuStrip1);
    menu->setObjectName(old->objectName());
    menuStrip1->insertMenu(old->menuAction(), menu);
    connectEditMenu(menu);
    simdatatoolstripEdit = menu;
    Languages::AddComponent(menu);
    menuStrip1->removeAction(old->menuAction());
    old->disconnect(this);
    old->deleteLater();
}

void SimFileFormData::showSimulationDialog(SimFileForm& dialog)
{
    // Making the dialog applied the label table to every window, this one's caption included.
    setCaption();
    // Runs once, after the callers have set all the values; the repeats below show the same dialog
    // with what was typed.
    dialog.SimFileForm_Load();
    Platform::Dialogs::Instance().Exec(dialog);
    while (dialog.WrongName()) {
        dialog.SetWrongNameMessage();
        Platform::Dialogs::Instance().Exec(dialog);
    }
}

void SimFileFormData::simdatatoolstripAdd_Click()
{
    AppGlobals::Guard(this, [&] {
        SimFileForm dialog(this);
        dialog.setProject(*m_project);
        dialog.setSelectedDirectory(_SelectedDirectory);
        showSimulationDialog(dialog);
        if (dialog.ADD() && dialog.DirectoryHasPath() && dialog.InitFileHasFilePath())
            simdatabtnCANCEL->setEnabled(true);
        displayData();
    });
}

void SimFileFormData::editSimulation(int p)
{
    AppGlobals::Guard(this, [&] {
        // Throws, with the range message, when the project has no such simulation.
        const Simulation simulation = m_project->simulation(p - 1);
        SimFileForm dialog(this);
        dialog.setSelectedDirectory(_SelectedDirectory);
        dialog.setSelectedSimName(simulation.name);
        // Every entry as stored: a model or a file in a sub-folder keeps its path.
        dialog.setSelectedPathModel(simulation.model);
        dialog.setSelectedFilePathInitFile(boxLines(simulation.initializationFiles));
        dialog.setSelectedInterFile(boxLines(simulation.interventionFiles));
        dialog.setSelectedOutputRenamed(boxLines(simulation.outputNames));
        dialog.setProject(*m_project);
        dialog.updateFormSelected();
        dialog.setSimulation_Pos(p - 1);
        showSimulationDialog(dialog);
        if (dialog.HasBeenUpdated())
            simdatabtnCANCEL->setEnabled(true);
    });
    displayData();
}

void SimFileFormData::simdatabtnSAVE_Click()
{
    AppGlobals::Guard(this, [&] {
        // Checked against the folder as it is now.
        displayData();
        if (_filesWhoDontExist && !_filesWhoDontExist->isEmpty()) {
            Platform::Dialogs::Instance().MessageBox(
                this, QStringLiteral("Oops these files no longer appear to exist in the workspace :\n\n") +
                          *_filesWhoDontExist);
            return;
        }
        // A file that was not written is not a save: the editor stays open with the changes,
        // and Cancel still brings back the last saved project.
        // Into the project's own file, wherever the workspace has moved since it was opened.
        if (!m_writer || !m_writer(m_project->savePath()))
            return;
        takeSnapshots();
        accept();
    });
}

void SimFileFormData::simdatabtnCANCEL_Click()
{
    CommentListList comments;
    for (const CommentList& list : _commentsOriginalListList)
        comments << CommentList(list);
    m_project->setContent(simDataOriginalList, comments);
    displayData();
    simdatabtnCANCEL->setEnabled(false);
}

} // namespace Kelvo
