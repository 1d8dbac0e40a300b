#pragma once
#include "PrintProperties.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace Kelvo {

// The print "Options" dialog: size (automatic, or percentages of the printable height and
// width) and position of the printed graph. It edits the window's print placement in place:
// OK stores every value, Cancel none.
class PrintForm : public QDialog {
    Q_OBJECT
public:
    explicit PrintForm(PrintProperties& properties, QWidget* parent = nullptr);

    QGroupBox* printformSizegrp = nullptr;
    QCheckBox* printformAutochkbx = nullptr;
    QLabel* printformHeightlbl = nullptr;
    QLabel* printformWidthlbl = nullptr;
    QSpinBox* numericUpDown1 = nullptr; // height, percent
    QSpinBox* numericUpDown2 = nullptr; // width, percent
    QGroupBox* printformPosgrp = nullptr;
    QRadioButton* printformManualrdb = nullptr;
    QRadioButton* printformCenteredrdb = nullptr;
    QRadioButton* printformTopLrdb = nullptr;
    QRadioButton* printformTopRrdb = nullptr;
    QRadioButton* printformBotLrdb = nullptr;
    QRadioButton* printformBotRrdb = nullptr;
    QLabel* label4 = nullptr; // "X:"
    QLabel* label3 = nullptr; // "Y:"
    QLineEdit* textBox1 = nullptr; // X
    QLineEdit* textBox2 = nullptr; // Y
    QPushButton* printformBtnOK = nullptr;
    QPushButton* printformBtnCancel = nullptr;

    // Whether a typed character may enter the X and Y boxes: digits, '.' and control keys.
    static bool AcceptsKey(QChar c);

public slots:
    void printformBtnOK_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PrintForm_Load();
    void SetOffsetsEnabled(bool enabled);
    void PositionChanged();

    PrintProperties* m_properties;
};

} // namespace Kelvo
