#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace Kelvo {

// The shell's settings files and the values they hold: the defaults file beside the executable
// (workspace folder, language) and, in the workspace, the language, extensions, QGIS and SVS
// files. A read or write that fails throws (Platform::IOError, or std::runtime_error while no
// workspace is set; the text for the user in what()); the caller reports.
class WorkspaceSettings {
public:
    // `executableFolder`: the folder of the defaults file.
    explicit WorkspaceSettings(const QString& executableFolder = QString());

    static QString DefaultsFileName() { return QStringLiteral("Default_BRANTIX.txt"); }
    static QString LanguageFileName() { return QStringLiteral("$Language_BRANTIX.txt"); }
    static QString ExtensionsFileName() { return QStringLiteral("$Extensions_BRANTIX.txt"); }
    static QString QgisSettingsFileName() { return QStringLiteral("$QgisSettings_BRANTIX.txt"); }
    static QString SvsSettingsFileName() { return QStringLiteral("$SvsSettings_BRANTIX.txt"); }

    QString ExecutableFolder() const { return m_executableFolder; }

    // What an action that needs a workspace says when none is set, in `language`.
    static QString NoWorkspaceMessage(const QString& language);

    // What the defaults file asks for at start-up.
    struct Defaults {
        QString workspace; // the file's folder when it exists, else the executable's folder
        QString language;  // "English" when the file names none
    };
    // Reads the defaults file; a missing file gives the executable's folder and "English".
    Defaults ReadDefaults() const;
    // Writes the workspace folder and `language` to the defaults file.
    void SaveDefaults(const QString& language) const;
    // Writes `language` to the workspace's language file.
    void SaveLanguage(const QString& language) const;

    // Empties the list, then reads the workspace's extensions file when there is one.
    void LoadExtensions();
    void SaveExtensions() const;
    // Without a QGIS (SVS) file in the workspace the values of the previous workspace stay;
    // a missing line of the file leaves its value unset.
    void LoadQgis();
    void LoadSvs();
    // Nothing is written while the first two values are both unset.
    void SaveQgis() const;
    void SaveSvs() const;

    // The workspace folder: null until set.
    QString workspacePath;
    QStringList kelvoExtensions_List;
    std::optional<QString> QGISProgPath;
    std::optional<QString> QGISProjectPath;
    std::optional<QString> SVSDirectory;
    std::optional<QString> initPathSVS;
    std::optional<QString> SVSplotsInfoFile;
    std::optional<QString> SVStreeDBHfile;

private:
    // A file of the workspace; throws while no workspace is set.
    QString workspaceFile(const QString& name) const;

    QString m_executableFolder;
};

} // namespace Kelvo
