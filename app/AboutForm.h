#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace Kelvo {

// The About box (menu &About): shown modally for one use.
class AboutForm : public QDialog {
    Q_OBJECT

public:
    explicit AboutForm(QWidget* owner = nullptr);

    QLabel* label1 = nullptr;
    QLabel* aboutOrglbl = nullptr;
    QLabel* aboutTitlelbl = nullptr;
    QLabel* aboutNameslbl = nullptr;
    QPushButton* button1 = nullptr;

    // Texts set when the box is shown: the French caption of the programmers' list.
    void AboutForm_Load();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace Kelvo
