#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace Kelvo {

// The files of an average graph: added with a file dialog, deleted one by one, confirmed with
// Ok. Closed any other way, hasValues() stays false.
class MultipleFilesSelectionForm : public QDialog {
    Q_OBJECT
public:
    explicit MultipleFilesSelectionForm(const QString& workspaceFolder, QWidget* parent = nullptr);

    bool hasValues() const { return m_hasValues; }
    const QStringList& selectedFiles() const { return m_selectedFiles; }
    QStringList Files() const;

    QLabel* lblFiles = nullptr;
    QListWidget* libFiles = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnOk = nullptr;

public slots:
    void btnAdd_Click();
    void btnDelete_Click();
    void btnOk_Click();

private:
    QString m_folder;
    bool m_hasValues = false;
    QStringList m_selectedFiles;
};

} // namespace Kelvo
