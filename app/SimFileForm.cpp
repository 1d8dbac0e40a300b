/*
 * Lets the user edit one simulation as five entries (name, model, initialization files,
 * intervention files, outputs) together with the comments on their lines. Add and Update first run
 * simDataError, then simNameError, and only then write to the project; the flags and the dialog
 * result tell the caller how it ended. Comments are edited in a local list and reach the project
 * with Add or Update, matched again to their lines by text. The file boxes are read through
 * nonBlankLines throughout, so that line positions agree between checks, comment rows and stored
 * entries.
 */
#include "SimFileForm.h"

#include "AppGlobals.h"
#include "CommentsForm.h"
#include "Dialogs.h"
#include "LanguageHelper.h"
#include "Languages.h"
#include "Paths.h"
#include "ProjectFile.h"
#include "TextLines.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <stdexcept>

namespace Kelvo {
namespace {

using Helper::LanguageHelper;
using namespace ProjectFile;

// Trimming serves only the test for blankness: a kept line retains its leading and trailing
// spaces, and these count when file names and comment texts are compared.
QStringList nonBlankLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : Platform::SplitLines(text))
        if (!line.trimmed().isEmpty())
            lines << line;
    return lines;
}

bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

// The comparison is exact, so a marker with one extra space is an ordinary line.
bool isMarker(const QString& line)
{
    return line == SimulationMarker || line == InterMarker || line == OutPutMarker || line == CommentsMarker;
}

bool hasLineBreak(const QString& text) { return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')); }

// The folder relative names are resolved against ("" is the current folder, as for the run).
QString baseFolder(const QString& folder) { return folder.isEmpty() ? QDir::currentPath() : folder; }

// Tests the combined path rather than the name, so that a name with ".." in it is judged by where
// it leads.
bool staysIn(const QString& folder, const QString& name)
{
    return Platform::Path::IsInside(Platform::Path::Combine(folder, name), folder);
}

// Brings a folder to one absolute form without "." or ".." parts, so that two spellings of the
// same path compare equal. The cleaning works on the text alone and does not resolve symbolic
// links.
QString cleanFolder(const QString& folder) { return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); }

// Lines of a box as the editor hands them over ("\r\n" ends each), as the box holds them.
QString boxText(const QString& text)
{
    QString t = text;
    // The pairs must go first: if single "\r" were replaced before them, "a\r\nb" would become
    // "a\n\nb" and gain an empty line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QLabel* label(QWidget* parent, const char* name, const char* text, const QRect& geometry)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const char* text, const QRect& geometry)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a one-line box
    // would then click one of them.
    b->setAutoDefault(false);
    return b;
}

// Serves both QLineEdit and QPlainTextEdit, since only QWidget and QObject calls are made on the
// new box.
template <class Box>
Box* box(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* b = new Box(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    return b;
}

// Sets two colour roles because a label draws its text with WindowText and a button with
// ButtonText.
void setRed(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    p.setColor(QPalette::ButtonText, Qt::red);
    w->setPalette(p);
}

} // namespace

SimFileForm::SimFileForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SimFileForm"));
    setWindowTitle(QStringLiteral("SimFileForm"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The children are placed by fixed coordinates and there is no layout, so the size must stay
    // in step with the geometries below.
    setFixedSize(442, 447);

    simfileFolderlbl = label(this, "simfileFolderlbl", "Project folder : ", {12, 9, 418, 16});
    label3 = label(this, "label3", "", {12, 27, 418, 30});
    label3->setWordWrap(true);
    setRed(label3);
    simfileSimNamelbl = label(this, "simfileSimNamelbl", "Name of the simulation :", {12, 58, 330, 16});
    textBox1 = box<QLineEdit>(this, "textBox1", {12, 76, 337, 22});
    simfileModelDirlbl = label(this, "simfileModelDirlbl", "Model ( .exe ) :", {12, 104, 330, 16});
    textBox3 = box<QLineEdit>(this, "textBox3", {12, 122, 337, 22});
    simfileBtnSelectInputModel = button(this, "simfileBtnSelectInputModel", "Select...", {355, 121, 75, 24});
    simfileInitlbl = label(this, "simfileInitlbl", "Initialization file ( .csv or .txt ):", {12, 150, 330, 16});
    textBox2 = box<QPlainTextEdit>(this, "textBox2", {12, 168, 337, 72});
    simfileBtnSelectInputInitFile = button(this, "simfileBtnSelectInputInitFile", "Select...", {355, 168, 75, 24});
    simfileThinlbl = label(this, "simfileThinlbl", "Intervention file(s)", {12, 246, 330, 16});
    textBox5 = box<QPlainTextEdit>(this, "textBox5", {12, 264, 337, 60});
    simfileBtnSelectInputThinFile = button(this, "simfileBtnSelectInputThinFile", "Select...", {355, 264, 75, 24});
    simfileOutPutlbl = label(this, "simfileOutPutlbl", "Output file(s)", {12, 330, 330, 16});
    textBox4 = box<QPlainTextEdit>(this, "textBox4", {12, 348, 337, 60});
    // A line is a file name, never holds a tab: Tab and Ctrl+Tab move the focus on, as in every
    // dialog, so that the boxes and buttons below are reached from the keyboard.
    for (QPlainTextEdit* lines : {textBox2, textBox5, textBox4}) {
        lines->setLineWrapMode(QPlainTextEdit::NoWrap);
        lines->setTabChangesFocus(true);
        // The boxes would handle Ctrl+Tab themselves; eventFilter sees their keys first only
        // because of this call.
        lines->installEventFilter(this);
    }

    simfileBtnComments = button(this, "simfileBtnComments", "Comments", {12, 414, 90, 24});
    simfileBtnDelete = button(this, "simfileBtnDelete", "Delete", {108, 414, 75, 24});
    setRed(simfileBtnDelete);
    // The dialog starts in add mode. Delete and Update are hidden and disabled until
    // updateFormSelected switches them on.
    simfileBtnDelete->hide();
    simfileBtnDelete->setEnabled(false);
    simfileBtnAdd = button(this, "simfileBtnAdd", "Add simulation", {230, 414, 119, 24});
    // Has the same rectangle as the Add button, so only one of the two may be visible at a time.
    simfileBtnUpdate = button(this, "simfileBtnUpdate", "Update", {230, 414, 119, 24});
    simfileBtnUpdate->hide();
    simfileBtnUpdate->setEnabled(false);
    simfileBtnCancel = button(this, "simfileBtnCancel", "Cancel", {355, 414, 75, 24});

    connect(simfileBtnSelectInputModel, &QPushButton::clicked, this, &SimFileForm::simfileBtnSelectInputModel_Click);
    connect(simfileBtnSelectInputInitFile, &QPushButton::clicked, this,
            &SimFileForm::simfileBtnSelectInputInitFile_Click);
    connect(simfileBtnSelectInputThinFile, &QPushButton::clicked, this,
            &SimFileForm::simfileBtnSelectInputThinFile_Click);
    connect(simfileBtnAdd, &QPushButton::clicked, this, &SimFileForm::simfileBtnAdd_Click);
    connect(simfileBtnUpdate, &QPushButton::clicked, this, &SimFileForm::simfileBtnUpdate_Click);
    connect(simfileBtnDelete, &QPushButton::clicked, this, &SimFileForm::simfileBtnDelete_Click);
    connect(simfileBtnCancel, &QPushButton::clicked, this, &SimFileForm::simfileBtnCancel_Click);
    connect(simfileBtnComments, &QPushButton::clicked, this, &SimFileForm::simfileBtnComments_Click);

    // The boxes and label3 are not registered, because their text is data or a message set while
    // the dialog is in use.
    for (QObject* c : std::initializer_list<QObject*>{
             this, simfileBtnComments, simfileFolderlbl, simfileSimNamelbl, simfileModelDirlbl, simfileInitlbl,
             simfileThinlbl, simfileOutPutlbl, simfileBtnSelectInputModel, simfileBtnSelectInputInitFile,
             simfileBtnSelectInputThinFile, simfileBtnAdd, simfileBtnCancel, simfileBtnDelete, simfileBtnUpdate})
        Languages::AddComponent(c);
    Languages::ApplyLng();

    // primaryScreen() can be null, and the dialog then keeps its default place. Otherwise half the
    // dialog's size is taken off the screen's centre: (220, 223) for 442 x 447.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool SimFileForm::eventFilter(QObject* watched, QEvent* event)
{
    // The platform moves the focus on Tab and Shift+Tab alone; with Ctrl the box would take the key.
    if (event->type() == QEvent::KeyPress && qobject_cast<QPlainTextEdit*>(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & Qt::ControlModifier) && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            // Shift+Tab can arrive as Key_Backtab or as Key_Tab with the Shift modifier, so
            // forward means Key_Tab without Shift and everything else goes back.
            focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            // Returning true ends the event here; otherwise the box would receive the key as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SimFileForm::setSelectedDirectory(const QString& folder)
{
    _SelectedDirectory = folder;
    // Appends to the caption the constructor left in the label, so each further call adds another
    // folder behind the first.
    simfileFolderlbl->setText(simfileFolderlbl->text() + folder);
}

void SimFileForm::setSelectedSimName(const QString& name)
{
    // Keeps the name under which the simulation is stored, whatever is typed later. Update
    // compares against it to recognise an unchanged name.
    _SelectedSimName = name;
    textBox1->setText(name);
}

void SimFileForm::setSelectedPathModel(const QString& model) { textBox3->setText(model); }
void SimFileForm::setSelectedFilePathInitFile(const QString& text) { textBox2->setPlainText(boxText(text)); }
void SimFileForm::setSelectedInterFile(const QString& text) { textBox5->setPlainText(boxText(text)); }
void SimFileForm::setSelectedOutputRenamed(const QString& text) { textBox4->setPlainText(boxText(text)); }

void SimFileForm::updateFormSelected()
{
    updateFormSelectedFlag = true;
    simfileBtnUpdate->show();
    simfileBtnUpdate->setEnabled(true);
    simfileBtnDelete->show();
    simfileBtnDelete->setEnabled(true);
    simfileBtnAdd->hide();
    simfileBtnAdd->setEnabled(false);
}

void SimFileForm::SimFileForm_Load()
{
    // The dialog can be shown again after a name clash. Loading twice would overwrite the comments
    // edited in the meantime with those of the project.
    if (loaded)
        return;
    loaded = true;
    // A position of -1 means a new simulation, which has no comments in the project yet.
    if (_simulationPos >= 0 && m_project)
        _commentLocalList = m_project->commentsOf(_simulationPos);
}

bool SimFileForm::DirectoryHasPath() const { return !textBox3->text().isEmpty(); }
bool SimFileForm::InitFileHasFilePath() const { return !textBox2->toPlainText().isEmpty(); }

void SimFileForm::SetWrongNameMessage()
{
    // Clears the flag along with showing the message, so that the next attempt reports its own
    // result.
    wrongNameFlag = false;
    label3->setText(LanguageHelper::FrenchIfFrancais(
        QStringLiteral("Oops that name already exists, please select a different"),
        QString::fromUtf8("Oops ce nom existe déjà, veuillez en sélectionner un différent")));
}

// Gives the stored form of a box: the lines "a.txt", "" and "b.txt" become "a.txt\nb.txt\n", and a
// box with only blank lines becomes an empty string.
QString SimFileForm::ReadFileBox(const QString& text)
{
    QString entry;
    for (const QString& line : nonBlankLines(text))
        entry += line + QLatin1Char('\n');
    return entry;
}

// The order must match NameEntry to OutputEntry, because the project addresses entries by offset.
// The box numbers do not follow it: textBox2 holds the initialization files, textBox5 the
// interventions and textBox4 the outputs.
QStringList SimFileForm::entries() const
{
    return {textBox1->text(), textBox3->text(), ReadFileBox(textBox2->toPlainText()),
            ReadFileBox(textBox5->toPlainText()), ReadFileBox(textBox4->toPlainText())};
}

// Collects the first finding of each kind, then reports just one, in the fixed order of the chain
// below. The project is not touched.
bool SimFileForm::simDataError()
{
    const QString name = textBox1->text();
    const QString model = textBox3->text();
    const QStringList init = nonBlankLines(textBox2->toPlainText());
    const QStringList inter = nonBlankLines(textBox5->toPlainText());
    const QStringList outputs = nonBlankLines(textBox4->toPlainText());
    const QString folder = baseFolder(_SelectedDirectory);

    auto fileMissing = [&](const QString& line) {
        return !Platform::Path::FileExists(Platform::Path::Combine(_SelectedDirectory, line));
    };
    std::optional<QString> missingInit, missingInter, repeated;
    // Looks for missing files and for repeats within one list. With the lines a, b, a, the third
    // is found among the two before it. A missing line is not tested for repetition, and a name
    // that stands in two different lists is no repeat. All three calls share repeated, so the
    // earliest one is kept.
    auto scan = [&](const QStringList& lines, std::optional<QString>& missing, bool files) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (files && fileMissing(lines[i])) {
                if (!missing)
                    missing = lines[i];
            } else if (lines.mid(0, i).contains(lines[i]) && !repeated) {
                repeated = lines[i];
            }
        }
    };
    // Outputs are names and not files that must exist already, so their scan looks for repeats
    // only and this value stays empty.
    std::optional<QString> noOutputMissing;
    scan(init, missingInit, true);
    scan(inter, missingInter, true);
    scan(outputs, noOutputMissing, false);

    // A line equal to a marker could not be told from the start of a section in the project file.
    std::optional<QString> reserved;
    for (const QString& line : QStringList{name, model} + init + inter + outputs)
        if (!reserved && isMarker(line))
            reserved = line;
    std::optional<QString> outsideFile, outsideOutput;
    for (const QString& line : init + inter)
        if (!outsideFile && !staysIn(folder, line))
            outsideFile = line;
    // An output is judged as the .txt file it names under results: "../x" would lead to x.txt in
    // the project folder and is refused.
    const QString results = Platform::Path::Combine(folder, QStringLiteral("results"));
    for (const QString& line : outputs)
        if (!outsideOutput && !staysIn(results, line + QStringLiteral(".txt")))
            outsideOutput = line;

    QString message;
    // Intervention files and outputs may be left empty; only the name, the model and the
    // initialization files are required.
    if (isBlank(name) || isBlank(textBox2->toPlainText()) || isBlank(model))
        message = QStringLiteral("Please enter a simulation name, a model and one or more initialization file(s)");
    else if (!Platform::Path::FileExists(Platform::Path::Combine(_SelectedDirectory, model)))
        message = QStringLiteral("This model : ") + model + QStringLiteral(" does not exist");
    else if (missingInit)
        message = QStringLiteral("This file : ") + *missingInit + QStringLiteral(" does not exist");
    else if (missingInter)
        message = QStringLiteral("This file : ") + *missingInter + QStringLiteral(" does not exist");
    else if (repeated)
        message = QStringLiteral("This one : ") + *repeated + QStringLiteral(" is already present");
    else if (hasLineBreak(name) || hasLineBreak(model))
        message = QStringLiteral("The name of the simulation and the model must each be a single line");
    else if (reserved)
        message = QStringLiteral("This line : ") + *reserved + QStringLiteral(" is reserved by the project file");
    else if (outsideFile)
        message = QStringLiteral("This file : ") + *outsideFile + QStringLiteral(" must be in the project folder");
    else if (outsideOutput)
        message = QStringLiteral("This output : ") + *outsideOutput + QStringLiteral(" must stay in the results folder");
    else
        return false;
    Platform::Dialogs::Instance().MessageBox(this, message);
    return true;
}

// Compares the typed name with the first entry of each group, at indexes 0, 5, 10 and so on, with
// case counting. A simulation being edited finds its own name too, which simfileBtnUpdate_Click
// allows for.
bool SimFileForm::simNameError()
{
    bool taken = false;
    AppGlobals::Guard(this, [&] {
        if (!m_project)
            throw std::runtime_error("Object reference not set to an instance of an object.");
        const QString name = textBox1->text();
        const QStringList& simulations = m_project->simulations();
        for (qsizetype i = 0; i < simulations.size() && !taken; i += EntryCount)
            taken = simulations[i] == name;
    });
    // An earlier clash stays recorded until SetWrongNameMessage or updateSimulation clears it; the
    // return value covers this call only.
    wrongNameFlag = wrongNameFlag || taken;
    return taken;
}

// Builds the comment list for the new entries. If "b.txt" moves from position 1 to 0 because the
// line above was removed, its comment moves to 0 as well; if the line was retyped as "c.txt", the
// comment is dropped.
CommentList SimFileForm::commentsFollowingLines(const QStringList& simulation) const
{
    CommentList moved;
    for (const CommentPtr& c : _commentLocalList) {
        if (!c)
            continue;
        // The list holds shared pointers, so a copy is changed and the dialog's own comments keep
        // their old values.
        auto next = std::make_shared<Comment>(*c);
        next->SimulationName = simulation[NameEntry];
        // A simulation has a single name line, so its comment is matched by position and survives
        // a rename, taking over the new name as its text.
        if (c->ComponentType == NameEntry) {
            if (c->ComponentPos != 0)
                continue; // its line was gone already
            next->Component_Text = simulation[NameEntry];
        } else if (c->ComponentType >= ModelEntry && c->ComponentType <= OutputEntry) {
            // The search uses the stored text of the entry, so the position found is the one the
            // project will use. Should a line occur more than once, the last one gets the comment.
            const qsizetype pos = Platform::SplitLines(simulation[c->ComponentType]).lastIndexOf(c->Component_Text);
            if (pos < 0)
                continue; // its line is gone: so is the comment
            next->ComponentPos = static_cast<int32_t>(pos);
        } else {
            continue;
        }
        moved << next;
    }
    return moved;
}

void SimFileForm::simfileBtnAdd_Click()
{
    if (simDataError())
        return;
    if (simNameError()) {
        // Closes with Rejected but leaves cancelFlag alone; WrongName() is what tells the caller
        // of a clash.
        done(QDialog::Rejected);
        return;
    }
    AppGlobals::Guard(this, [&] {
        if (!m_project)
            throw std::runtime_error("Object reference not set to an instance of an object.");
        const QStringList simulation = entries();
        // Entries and comments are handed over in one call, and addFlag is set only after it has
        // returned.
        m_project->appendSimulation(simulation, commentsFollowingLines(simulation));
        _SelectedSimName = simulation[NameEntry];
        addFlag = true;
        done(QDialog::Accepted);
    });
}

void SimFileForm::simfileBtnUpdate_Click()
{
    if (simDataError())
        return;
    // The name check comes first and may find the simulation itself. Editing "A" and keeping "A"
    // counts as taken, yet is accepted because it equals _SelectedSimName; changing it to another
    // simulation's name closes the dialog with Rejected.
    if (!simNameError() || textBox1->text() == _SelectedSimName) {
        updateSimulation();
        done(QDialog::Accepted);
    } else {
        done(QDialog::Rejected);
    }
}

void SimFileForm::updateSimulation()
{
    AppGlobals::Guard(this, [&] {
        // simNameError sets the flag even for the simulation's own unchanged name, so it has to be
        // cleared before the caller reads it.
        wrongNameFlag = false;
        if (!m_project)
            throw std::runtime_error("Object reference not set to an instance of an object.");
        const QStringList simulation = entries();
        m_project->setSimulation(_simulationPos, simulation);
        // The simulation's comments go with it, each on the line it was written for.
        m_project->setCommentList(_simulationPos, commentsFollowingLines(simulation));
        updateFlag = true;
    });
}

// Needs neither valid boxes nor a free name, since only the position counts. A deletion is
// reported through HasBeenUpdated(), just like a change.
void SimFileForm::simfileBtnDelete_Click()
{
    AppGlobals::Guard(this, [&] {
        if (!m_project)
            throw std::runtime_error("Object reference not set to an instance of an object.");
        m_project->removeSimulation(_simulationPos);
        updateFlag = true;
    });
    done(QDialog::Accepted);
}

void SimFileForm::simfileBtnCancel_Click()
{
    addFlag = false;
    cancelFlag = true;
    done(QDialog::Rejected);
}

void SimFileForm::simfileBtnComments_Click()
{
    AppGlobals::Guard(this, [&] {
        // The rows are matched by text below, so the lines must first be known to be valid and
        // free of repeats.
        if (simDataError())
            return;
        const QString name = textBox1->text();
        _componentLocalList.clear();
        auto addRow = [&](int type, int pos, const QString& line) {
            auto row = std::make_shared<Comment>();
            row->ComponentType = type;
            row->ComponentPos = pos;
            row->Component_Text = line;
            row->SimulationName = name;
            // The comment written for this line, found by the line's text.
            for (const CommentPtr& c : _commentLocalList)
                if (c && c->ComponentType == type && (type == NameEntry ? c->ComponentPos == 0 : c->Component_Text == line))
                    row->Text = c->Text;
            _componentLocalList << row;
        };
        addRow(NameEntry, 0, name);
        addRow(ModelEntry, 0, textBox3->text());
        const std::pair<int, QPlainTextEdit*> boxes[] = {{InitEntry, textBox2}, {InterEntry, textBox5}, {OutputEntry, textBox4}};
        for (const auto& [type, box] : boxes) {
            const QStringList lines = nonBlankLines(box->toPlainText());
            // The index i counts non-blank lines, as ReadFileBox does when it builds the stored
            // entry, so a row's position is also the line's position in the project.
            for (qsizetype i = 0; i < lines.size(); ++i)
                addRow(type, int(i), lines[i]);
        }

        CommentsForm comments(this);
        comments.setCommentsToDisplay(_componentLocalList);
        comments.setEditable(true);
        comments.Reload();
        Platform::Dialogs::Instance().Exec(comments);

        // Kept here until Add or Update: Cancel leaves the project's comments as they were.
        CommentList kept;
        // The texts are read back from the rows after the window closes. Clearing a text therefore
        // deletes that comment, and rows that never had one are not kept.
        for (const CommentPtr& row : _componentLocalList)
            if (!row->Text.trimmed().isEmpty())
                kept << row;
        _commentLocalList = kept;
    }, QStringLiteral("simfileBtnComments_Click()\n"));
}

QString SimFileForm::pickFile(const QString& title, const QString& filter, const QString& extension)
{
    // The file dialogs of the seam give the process's current folder back themselves.
    Platform::Dialogs::FileRequest request;
    request.title = title;
    request.initialDirectory = _SelectedDirectory;
    request.filter = filter;
    request.defaultExtension = extension;
    const Platform::Dialogs::FileAnswer answer = Platform::Dialogs::Instance().OpenFile(this, request, false);
    return answer.files.isEmpty() ? QString() : answer.files.first();
}

void SimFileForm::simfileBtnSelectInputModel_Click()
{
    // Models built here have no extension: every file can be picked too.
    const QString file = pickFile(QStringLiteral("Select the model"),
                                  QStringLiteral("Model (*.exe)|*.exe|bat files (*.bat)|*.bat|All files (*)|*"),
                                  QStringLiteral("exe"));
    if (!file.isEmpty())
        textBox3->setText(Platform::Path::GetFileName(file));
}

void SimFileForm::simfileBtnSelectInputInitFile_Click()
{
    pickInputFile(textBox2, QStringLiteral("Select an initialization file"));
}

void SimFileForm::simfileBtnSelectInputThinFile_Click()
{
    pickInputFile(textBox5, QStringLiteral("Select an intervention file"));
}

void SimFileForm::pickInputFile(QPlainTextEdit* box, const QString& title)
{
    const QString file = pickFile(title, QStringLiteral("Text input files (*.txt)|*.txt|CSV input files (*.csv)|*.csv"),
                                  QStringLiteral("txt"));
    if (file.isEmpty())
        return;
    // Only the bare name goes into the box, so a file from another folder would later be looked
    // for in the wrong place. Both sides are cleaned first, and an empty project folder stands for
    // the current one.
    if (cleanFolder(Platform::Path::GetDirectoryName(file)) != cleanFolder(baseFolder(_SelectedDirectory))) {
        Platform::Dialogs::Instance().MessageBox(
            this, LanguageHelper::FrenchIfFrancais(QStringLiteral("You need to stay in the current directory"),
                                                   QString::fromUtf8("Veillez demeurer dans le dossier précédemment sélectionné")));
        return;
    }
    QString text = box->toPlainText();
    // Ends an unfinished last line first: with "a.txt" in the box, picking "b.txt" gives
    // "a.txt\nb.txt\n" and not "a.txtb.txt".
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    box->setPlainText(text + Platform::Path::GetFileName(file) + QLatin1Char('\n'));
}

} // namespace Kelvo
