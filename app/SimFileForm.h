#pragma once
#include "Comment.h"
#include "Project.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Kelvo {

// The simulation dialog: adds one simulation to the project, or changes or deletes one. It works
// on the project object it is given; its flags tell the project editor what happened. Created for one use (shown again, as it is, when the typed name was taken).
class SimFileForm : public QDialog {
    Q_OBJECT
public:
    explicit SimFileForm(QWidget* parent = nullptr);

    // Set before the dialog is shown.
    void setSelectedDirectory(const QString& folder);
    // The project the simulation is added to, changed in or deleted from.
    void setProject(Project& project) { m_project = &project; }
    void setSelectedSimName(const QString& name);
    void setSelectedPathModel(const QString& model);
    void setSelectedFilePathInitFile(const QString& text);
    void setSelectedInterFile(const QString& text);
    void setSelectedOutputRenamed(const QString& text);
    void setSimulation_Pos(int pos) { _simulationPos = pos; }
    // Edit mode: Update and Delete instead of Add simulation.
    void updateFormSelected();
    // Takes the edited simulation's comments; once, before the first showing.
    void SimFileForm_Load();

    // Read after the dialog closed.
    bool ADD() const { return addFlag; }
    bool CANCEL() const { return cancelFlag; }
    bool HasBeenUpdated() const { return updateFlag; }
    bool WrongName() const { return wrongNameFlag; }
    bool DirectoryHasPath() const;
    bool InitFileHasFilePath() const;
    void SetWrongNameMessage();

    // The entries of a file box: its non-blank lines, each followed by "\n".
    static QString ReadFileBox(const QString& text);

    // True when something is wrong, after one message.
    bool simDataError();
    // True when the typed name is taken (WrongName is then set).
    bool simNameError();

    // The comments of the simulation as this dialog holds them.
    const CommentList& LocalComments() const { return _commentLocalList; }

    QLabel* simfileFolderlbl;
    QLabel* label3;
    QLabel* simfileSimNamelbl;
    QLineEdit* textBox1;
    QLabel* simfileModelDirlbl;
    QLineEdit* textBox3;
    QPushButton* simfileBtnSelectInputModel;
    QLabel* simfileInitlbl;
    QPlainTextEdit* textBox2;
    QPushButton* simfileBtnSelectInputInitFile;
    QLabel* simfileThinlbl;
    QPlainTextEdit* textBox5;
    QPushButton* simfileBtnSelectInputThinFile;
    QLabel* simfileOutPutlbl;
    QPlainTextEdit* textBox4;
    QPushButton* simfileBtnComments;
    QPushButton* simfileBtnDelete;
    QPushButton* simfileBtnAdd;
    QPushButton* simfileBtnUpdate;
    QPushButton* simfileBtnCancel;

public slots:
    void simfileBtnSelectInputModel_Click();
    void simfileBtnSelectInputInitFile_Click();
    void simfileBtnSelectInputThinFile_Click();
    void simfileBtnAdd_Click();
    void simfileBtnUpdate_Click();
    void simfileBtnDelete_Click();
    void simfileBtnCancel_Click();
    void simfileBtnComments_Click();

protected:
    // Ctrl+Tab and Ctrl+Shift+Tab in a multi-line box move the focus like Tab and Shift+Tab.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The chosen file, or "" when the open dialog was cancelled.
    QString pickFile(const QString& title, const QString& filter, const QString& extension);
    void pickInputFile(QPlainTextEdit* box, const QString& title);
    void updateSimulation();
    // The five entries as the boxes hold them.
    QStringList entries() const;
    // The dialog's comments moved onto the lines of `entries`, by their texts.
    CommentList commentsFollowingLines(const QStringList& entries) const;

    Project* m_project = nullptr;
    CommentList _commentLocalList;
    CommentList _componentLocalList;
    int _simulationPos = -1;
    QString _SelectedSimName;
    QString _SelectedDirectory;
    QString m_folderCaption;
    bool loaded = false;
    bool addFlag = false;
    bool cancelFlag = false;
    bool updateFlag = false;
    bool wrongNameFlag = false;
    bool updateFormSelectedFlag = false;
};

} // namespace Kelvo
