/*
 * Keeps each group of settings in a plain text file where a value is known only by its line
 * position, so a load method and its save method must keep the same order. Loads go through
 * readIfPresent and lineAt, which turn an absent file or line into nullopt instead of an error.
 * Paths inside the workspace come from workspaceFile, so workspacePath must be set before a method
 * reads or writes a file there.
 */
#include "WorkspaceSettings.h"

#include "LanguageHelper.h"
#include "Paths.h"
#include "TextFile.h"

#include <stdexcept>

namespace Kelvo {
namespace {

// The lines of a file, or none when there is no such file; throws when it exists but cannot be read.
std::optional<QStringList> readIfPresent(const QString& path)
{
    if (!Platform::Path::FileExists(path))
        return std::nullopt;
    return Platform::ReadAllLines(path);
}

std::optional<QString> lineAt(const QStringList& lines, qsizetype i)
{
    // Only the upper end is checked, so i must not be negative. With one line in the list, i = 1
    // gives nullopt, while a line that is present but empty gives a set, empty value.
    if (i < lines.size())
        return lines[i];
    return std::nullopt;
}

QString orEmpty(const std::optional<QString>& value) { return value.value_or(QString()); }

} // namespace

QString WorkspaceSettings::NoWorkspaceMessage(const QString& language)
{
    return Helper::LanguageHelper::FrenchIfFrancais(
        language, QStringLiteral("No workspace is set: create or choose a workspace first."),
        QString::fromUtf8("Aucun espace de travail n'est défini : créez ou choisissez d'abord un espace de travail."));
}

WorkspaceSettings::WorkspaceSettings(const QString& executableFolder)
    : m_executableFolder(executableFolder)
{
}

QString WorkspaceSettings::workspaceFile(const QString& name) const
{
    if (workspacePath.isNull())
        throw std::runtime_error("The workspace folder is not set: choose one with File > Change workspace...");
    return Platform::Path::Combine(workspacePath, name);
}

WorkspaceSettings::Defaults WorkspaceSettings::ReadDefaults() const
{
    const auto lines = readIfPresent(Platform::Path::Combine(m_executableFolder, DefaultsFileName()));
    if (!lines)
        return {m_executableFolder, QStringLiteral("English")};
    const auto folder = lineAt(*lines, 0);
    // Folder and language fall back separately: when line one names a folder that no longer
    // exists, the language on line two is still used.
    return {folder && Platform::Path::DirectoryExists(*folder) ? *folder : m_executableFolder,
            lineAt(*lines, 1).value_or(QStringLiteral("English"))};
}

void WorkspaceSettings::SaveDefaults(const QString& language) const
{
    Platform::WriteAllLines(Platform::Path::Combine(m_executableFolder, DefaultsFileName()), {workspacePath, language});
}

void WorkspaceSettings::SaveLanguage(const QString& language) const
{
    Platform::WriteAllLines(workspaceFile(LanguageFileName()), {language});
}

void WorkspaceSettings::LoadExtensions()
{
    // Cleared before workspaceFile or the read can throw, so a failed load leaves an empty list,
    // not the previous workspace's extensions.
    kelvoExtensions_List.clear();
    if (auto lines = readIfPresent(workspaceFile(ExtensionsFileName())))
        kelvoExtensions_List = *lines;
}

void WorkspaceSettings::SaveExtensions() const
{
    Platform::WriteAllLines(workspaceFile(ExtensionsFileName()), kelvoExtensions_List);
}

void WorkspaceSettings::LoadQgis()
{
    const auto lines = readIfPresent(workspaceFile(QgisSettingsFileName()));
    if (!lines)
        return;
    QGISProgPath = lineAt(*lines, 0);
    QGISProjectPath = lineAt(*lines, 1);
}

void WorkspaceSettings::SaveQgis() const
{
    // Returning here leaves a file already in the workspace untouched.
    if (!QGISProgPath && !QGISProjectPath)
        return;
    Platform::WriteAllLines(workspaceFile(QgisSettingsFileName()), {orEmpty(QGISProgPath), orEmpty(QGISProjectPath)});
}

void WorkspaceSettings::LoadSvs()
{
    const auto lines = readIfPresent(workspaceFile(SvsSettingsFileName()));
    if (!lines)
        return;
    SVSDirectory = lineAt(*lines, 0);
    initPathSVS = lineAt(*lines, 1);
    SVSplotsInfoFile = lineAt(*lines, 2);
    SVStreeDBHfile = lineAt(*lines, 3);
}

void WorkspaceSettings::SaveSvs() const
{
    if (!SVSDirectory && !initPathSVS)
        return;
    // Unset values become empty lines to hold the positions LoadSvs reads: with only initPathSVS
    // set, it still lands on line two.
    Platform::WriteAllLines(workspaceFile(SvsSettingsFileName()),
          {orEmpty(SVSDirectory), orEmpty(initPathSVS), orEmpty(SVSplotsInfoFile), orEmpty(SVStreeDBHfile)});
}

} // namespace Kelvo
