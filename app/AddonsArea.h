#pragma once
#include <QObject>

namespace Kelvo {

class KelvoMainForm;

// The main window's extension programs and visual add-ons (SVS, QGIS).
class AddonsArea : public QObject {
    Q_OBJECT

public:
    explicit AddonsArea(KelvoMainForm& form);
    ~AddonsArea() override;

    void createSvsSelection();
    void createExtensionManager();
    void svsSetup();
    void svsStart();
    void qgisSetup();
    void qgisStart();
    void addDeleteExtensions();
    void runExtension();

private:
    KelvoMainForm& m_form;
};

} // namespace Kelvo
