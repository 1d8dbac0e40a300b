#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

namespace Kelvo {

// File > Languages: the language chooser. The caller reads OK and selectedLng after it closes.
// Building it throws LanguagesError when "Interface.lng" is malformed or lacks its language list.
class GlobalOptionsForm : public QDialog {
    Q_OBJECT

public:
    explicit GlobalOptionsForm(QWidget* owner = nullptr);

    bool OK = false;
    QString selectedLng;

    QLabel* optionsSelectLnglbl = nullptr;
    QComboBox* optionsLanguageSelectioncmbbx = nullptr;
    QPushButton* optionsBtnOK = nullptr;
    QPushButton* optionsBtnCancel = nullptr;

public slots:
    void optionsBtnOK_Click();
    void optionsBtnCancel_Click();
};

} // namespace Kelvo
