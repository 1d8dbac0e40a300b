#pragma once
#include "SVSSetup.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QWidget;

namespace Kelvo {

class ExtensionsForm;
class Trees;
class WorkspaceSettings;

// The main window's extension programs and visual add-ons (SVS, QGIS).
class AddonsArea : public QObject {
    Q_OBJECT

public:
    // What the area has the main window do; each reports its own failure.
    struct Shell {
        std::function<void()> saveExtensions;
        std::function<void()> saveQgisSettings;
        std::function<void()> saveSvsSettings;
        // Rebuilds Extensions > Run... from the extension list.
        std::function<void()> rebuildExtensionsMenu;
    };
    // `settings`: the workspace and the add-ons' values, which the area changes; `dialogParent`:
    // the owner of the dialogs.
    AddonsArea(WorkspaceSettings& settings, QWidget* dialogParent, Shell shell);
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
    void runAndWait(const QString& program, const QStringList& arguments, bool qgis = false);

    static void call(const std::function<void()>& f)
    {
        if (f)
            f();
    }

    WorkspaceSettings& m_settings;
    QWidget* m_dialogParent;
    Shell m_shell;
    SVSSetup::InfoTrees m_infoTrees;
    std::unique_ptr<Trees> m_trees;
    ExtensionsForm* m_extensionsData = nullptr;
    std::optional<QString> m_svsProgPath;
};

} // namespace Kelvo
