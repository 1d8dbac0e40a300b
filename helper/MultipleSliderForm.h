#pragma once
#include "HelperExport.h"
#include "SingleValue.h"

#include <QDialog>
#include <QList>
#include <memory>
#include <utility>
#include <vector>

class QPushButton;

namespace Helper {

class SliderSelector;

// OK/Cancel dialog over several sliders, the last one topmost; it takes the sliders over. The
// caller sets the caption, shows it modally and, on OK, reads each slider's holder. Cancel (or
// closing) puts every holder back to the value it had when the dialog was shown.
class HELPER_EXPORT MultipleSliderForm : public QDialog {
    Q_OBJECT
public:
    // Buttons in the current language. No parent here: {slider} must not read as a parent.
    MultipleSliderForm();
    // Buttons "OK" and "Cancel" in every language.
    explicit MultipleSliderForm(const QList<SliderSelector*>& sliders, QWidget* parent = nullptr);

    void done(int result) override;

    QWidget* panel1 = nullptr;
    QPushButton* button1 = nullptr; // OK
    QPushButton* button2 = nullptr; // Cancel

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rememberValues();

    QList<SliderSelector*> sliders;
    std::vector<std::pair<std::shared_ptr<SingleValue<int>>, int>> valuesBefore;
};

} // namespace Helper
