/*
 * Lets the user name a folder and three input files, by typing or by picking, and hands them back
 * only once they pass the checks of OK. The caller sets the workspace and the starting values
 * before the dialog is shown, because the first show copies them into the boxes. From then on the
 * boxes hold the working state: the pickers write into them and OK reads them again, so typed and
 * picked paths meet the same checks. The caller reads the results after the dialog is accepted.
 */
#include "SvsSetupForm_1.h"

#include "Dialogs.h"
#include "Languages.h"
#include "NamedControl.h"
#include "Paths.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Kelvo {

using Platform::NamedControl;
using Platform::NamedLabel;

namespace {
// The right-hand buttons end at 346 + 75 = 421, which leaves the same 12 pixels at the right edge
// as the labels have at the left.
constexpr int DesignWidth = 433;
constexpr int ClientHeight = 242;
}

// Boxes and buttons get no place here: resizeEvent sets their geometry from the current width,
// while the labels stay at fixed places.
SvsSetupForm_1::SvsSetupForm_1(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("SvsSetupForm_1"));
    setWindowTitle(QStringLiteral("SvsSetupForm_1"));
    setModal(true);

    // The label rows lie 49 pixels apart (9, 58, 107, 156), the row step of resizeEvent. Each box
    // comes 17 pixels below its label, so a change to one set of numbers needs the same change in
    // the other.
    labelDirectory = NamedLabel<QLabel>(this, "labelDirectory", "SVS Directory:", 12, 9);
    textBoxDirectory = NamedControl<QLineEdit>(this, "textBoxDirectory");
    buttonBrwseDirectory = NamedControl<QPushButton>(this, "buttonBrwseDirectory", "Browse", QRect());
    labelTrfFile = NamedLabel<QLabel>(this, "labelTrfFile", "SVS Tree form file (*.trf):", 12, 58);
    textBoxTrfFile = NamedControl<QLineEdit>(this, "textBoxTrfFile");
    buttonBrwseTrfFile = NamedControl<QPushButton>(this, "buttonBrwseTrfFile", "Browse", QRect());
    labelPlotsInfos = NamedLabel<QLabel>(this, "labelPlotsInfos", "Plots information file (*.txt)", 12, 107);
    textBoxPlotsInfos = NamedControl<QLineEdit>(this, "textBoxPlotsInfos");
    buttonBrwsePlotsInfos = NamedControl<QPushButton>(this, "buttonBrwsePlotsInfos", "Browse", QRect());
    labelTreeDBH = NamedLabel<QLabel>(this, "labelTreeDBH", "Tree DBH file (*.txt)", 12, 156);
    textBoxTreeDBH = NamedControl<QLineEdit>(this, "textBoxTreeDBH");
    buttonBrwseTreeDBH = NamedControl<QPushButton>(this, "buttonBrwseTreeDBH", "Browse", QRect());
    buttonOK = NamedControl<QPushButton>(this, "buttonOK", "Ok", QRect());
    buttonCANCEL = NamedControl<QPushButton>(this, "buttonCANCEL", "Cancel", QRect());

    connect(buttonBrwseDirectory, &QPushButton::clicked, this, &SvsSetupForm_1::buttonBrwseDirectory_Click);
    connect(buttonBrwseTrfFile, &QPushButton::clicked, this, &SvsSetupForm_1::buttonBrwseTrfFile_Click);
    connect(buttonBrwsePlotsInfos, &QPushButton::clicked, this, &SvsSetupForm_1::buttonBrwsePlotsInfos_Click);
    connect(buttonBrwseTreeDBH, &QPushButton::clicked, this, &SvsSetupForm_1::buttonBrwseTreeDBH_Click);
    connect(buttonOK, &QPushButton::clicked, this, &SvsSetupForm_1::buttonOK_Click);
    connect(buttonCANCEL, &QPushButton::clicked, this, &SvsSetupForm_1::buttonCANCEL_Click);

    // Resizable in width only.
    setMinimumSize(449 - 16, ClientHeight);
    // Equal minimum and maximum heights fix the height. The width runs from 433 to 1484, so the
    // stretch computed in resizeEvent goes from 0 to 1051.
    setMaximumSize(1500 - 16, ClientHeight);
    resize(DesignWidth, ClientHeight);

    // The components are registered before ApplyLng, and the labels are measured again after it,
    // since a translated text can need another width.
    Languages::AddComponent(this);
    for (QWidget* w : std::initializer_list<QWidget*>{buttonBrwseDirectory, buttonBrwsePlotsInfos, buttonBrwseTreeDBH,
                                                      buttonBrwseTrfFile, buttonCANCEL, buttonOK, labelDirectory,
                                                      labelPlotsInfos, labelTreeDBH, labelTrfFile})
        Languages::AddComponent(w);
    Languages::ApplyLng();
    for (QLabel* l : {labelDirectory, labelPlotsInfos, labelTreeDBH, labelTrfFile})
        l->adjustSize();
}

void SvsSetupForm_1::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The extra width goes to the boxes, and the buttons move right by the same amount. At a width
    // of 533 the stretch is 100: the boxes become 428 wide and the browse buttons start at 446.
    const int stretch = width() - DesignWidth;
    int y = 26;
    // The rows start at 26, 75, 124 and 173, and the order of the pairs must follow the order of
    // the labels from top to bottom.
    for (auto [b, browse] : {std::pair{textBoxDirectory, buttonBrwseDirectory}, std::pair{textBoxTrfFile, buttonBrwseTrfFile},
                             std::pair{textBoxPlotsInfos, buttonBrwsePlotsInfos}, std::pair{textBoxTreeDBH, buttonBrwseTreeDBH}}) {
        b->setGeometry(12, y, 328 + stretch, 20);
        browse->setGeometry(346 + stretch, y - 1, 75, 23);
        y += 49;
    }
    buttonOK->setGeometry(265 + stretch, 212, 75, 23);
    buttonCANCEL->setGeometry(346 + stretch, 212, 75, 23);
}

void SvsSetupForm_1::showEvent(QShowEvent* event)
{
    // Loading once keeps what the user typed when the dialog is hidden and shown again.
    if (!m_loaded)
        SvsSetupForm_1_Load();
    QDialog::showEvent(event);
}

QString SvsSetupForm_1::workspaceRelative(const QString& path) const
{
    // For the workspace /w, the file /w/svs/a.trf becomes svs/a.trf. A relative argument would
    // first be resolved against the current directory of the process, so callers pass full paths.
    return QDir::cleanPath(QDir(m_workspace).relativeFilePath(QFileInfo(path).absoluteFilePath()));
}

void SvsSetupForm_1::SvsSetupForm_1_Load()
{
    m_loaded = true;
    if (m_svsDirectory)
        textBoxDirectory->setText(*m_svsDirectory);
    // A stored tree-form file outside the workspace is not shown, so its box stays empty and OK
    // cannot take it over unnoticed.
    if (m_svsFilePath && Platform::Path::IsInside(*m_svsFilePath, m_workspace))
        textBoxTrfFile->setText(workspaceRelative(*m_svsFilePath));
    // These two are shown just as they were set, not relative to the workspace; OK tests them in
    // that same form.
    textBoxPlotsInfos->setText(m_plotsInfoIn.value_or(QString()));
    textBoxTreeDBH->setText(m_treeDbhIn.value_or(QString()));
}

void SvsSetupForm_1::buttonBrwseDirectory_Click()
{
    const QString chosen =
        Platform::Dialogs::Instance().BrowseFolder(this, QStringLiteral("Select SVS directory"), textBoxDirectory->text());
    if (!chosen.isEmpty())
        textBoxDirectory->setText(chosen);
}

// A picked file outside the workspace is refused at once with a message, and the box keeps its
// text.
void SvsSetupForm_1::buttonBrwseTrfFile_Click()
{
    Platform::Dialogs::FileRequest request;
    request.title = QStringLiteral("Select a file");
    request.filter = QStringLiteral("TRF input files (*.trf)|*.trf");
    request.initialDirectory = m_workspace;
    request.defaultExtension = QStringLiteral("txt");
    const Platform::Dialogs::FileAnswer answer = Platform::Dialogs::Instance().OpenFile(this, request);
    if (answer.files.isEmpty())
        return;
    const QString file = answer.files.front();
    if (Platform::Path::IsInside(file, m_workspace))
        textBoxTrfFile->setText(workspaceRelative(file));
    else
        Platform::Dialogs::Instance().MessageBox(this, QStringLiteral("Please select a file in the workspace : \n") + m_workspace);
}

// Shared by the plots-information and tree DBH buttons. The workspace is only the starting folder
// here; whether the file lies inside it is tested by OK.
void SvsSetupForm_1::pickTextFile(QLineEdit* box)
{
    Platform::Dialogs::FileRequest request;
    request.title = QStringLiteral("Select a file");
    request.filter = QStringLiteral("Text input files (*.txt)|*.txt");
    request.initialDirectory = m_workspace;
    request.defaultExtension = QStringLiteral("txt");
    const Platform::Dialogs::FileAnswer answer = Platform::Dialogs::Instance().OpenFile(this, request);
    // A cancelled picker keeps the box as it was.
    if (!answer.files.isEmpty())
        box->setText(answer.files.front());
}

void SvsSetupForm_1::buttonBrwsePlotsInfos_Click() { pickTextFile(textBoxPlotsInfos); }
void SvsSetupForm_1::buttonBrwseTreeDBH_Click() { pickTextFile(textBoxTreeDBH); }

void SvsSetupForm_1::buttonOK_Click()
{
    using namespace Platform::Path;
    const QString folder = textBoxDirectory->text();
    // The box normally holds a path relative to the workspace, so it is joined to the workspace
    // before any test.
    const QString treeForm = Combine(m_workspace, textBoxTrfFile->text());
    const QString plots = textBoxPlotsInfos->text();
    const QString dbh = textBoxTreeDBH->text();
    QString invalid;
    QString outside;
    if (!DirectoryExists(folder))
        invalid += folder + QLatin1Char('\n');
    // Existence is tested first, so a path lands in at most one of the two lists.
    if (!FileExists(treeForm))
        invalid += treeForm + QLatin1Char('\n');
    // A typed path gets the picker's check: "../x.trf" or a full path may lead out of the workspace.
    else if (!IsInside(treeForm, m_workspace))
        outside += QDir::cleanPath(treeForm) + QLatin1Char('\n');
    for (const QString& file : {plots, dbh}) {
        if (!FileExists(file))
            invalid += file + QLatin1Char('\n');
        else if (!IsInside(file, m_workspace))
            outside += file + QLatin1Char('\n');
    }
    auto& dialogs = Platform::Dialogs::Instance();
    if (!invalid.isEmpty())
        dialogs.MessageBox(this, QStringLiteral("Oops, those path is invalid/non-existent : \n\n") + invalid);
    if (!outside.isEmpty())
        dialogs.MessageBox(this, QStringLiteral("These files are not in the workspace(") + m_workspace
                                     + QStringLiteral(")\n\n") + outside);
    // The dialog stays open with its boxes untouched, and none of the result fields has changed
    // yet.
    if (!invalid.isEmpty() || !outside.isEmpty())
        return;
    // The tree form is stored as the joined path; the load step turns it back into a relative one
    // for display.
    m_svsDirectory = folder;
    m_svsFilePath = treeForm;
    m_plotsInfoOut = plots;
    m_treeDbhOut = dbh;
    accept();
}

// The result fields keep what they held, so the plots and DBH results stay empty unless an earlier
// OK filled them.
void SvsSetupForm_1::buttonCANCEL_Click() { reject(); }

} // namespace Kelvo
