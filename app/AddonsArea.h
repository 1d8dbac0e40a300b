#pragma once
#include "SVSSetup.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QAction;

namespace Kelvo {

class ExtensionsForm;
class KelvoMainForm;
class Trees;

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
    // `item`: the Extensions > Run... item clicked; its Name is the program it starts.
    void runExtension(QAction* item);

    // The SVS selection, kept for the window's lifetime.
    SVSSetup::InfoTrees& infoTrees() { return m_infoTrees; }
    // The SVS tree table of the last confirmed SVS set-up, or null.
    Trees* simulationTrees() const { return m_trees.get(); }
    ExtensionsForm* extensionsData() const { return m_extensionsData; }
    // Set by SVS > Start before it looks for the program.
    std::optional<QString> SVSProgPath() const { return m_svsProgPath; }

    // The program files started.
    static QString SvsProgramName() { return QStringLiteral("winsvs.exe"); }
    static QString QgisScriptName() { return QStringLiteral("qgis-ltr.bat"); }

private:
    // Starts a program in the current folder and waits for its end; throws when it cannot start.
    void runAndWait(const QString& program, const QStringList& arguments);

    KelvoMainForm& m_form;
    SVSSetup::InfoTrees m_infoTrees;
    std::unique_ptr<Trees> m_trees;
    ExtensionsForm* m_extensionsData = nullptr;
    std::optional<QString> m_svsProgPath;
};

} // namespace Kelvo
