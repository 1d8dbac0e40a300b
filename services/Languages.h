#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <optional>
#include <stdexcept>

class QComboBox;

// A label file that loaded only in part: the language is missing, an entry lacks one of its
// texts, or a key is given twice. what() is UTF-8; message() gives the text to show.
class LanguagesError : public std::runtime_error {
public:
    explicit LanguagesError(const QString& message);
    QString message() const;
};

// The shell's localisation manager: the current interface language, the label table loaded
// from "Interface.lng" and "Species.lng" (read from the current folder, Windows-1252), and the
// registry of translatable components of the open windows. UI thread only.
class Languages {
public:
    // The named texts of one key: "name", "text", "desc" for a control; "code", "name",
    // "sciname" for a species.
    using Entry = QHash<QString, QString>;

    Languages() = delete;

    // Registers a translatable component: a menu item (QAction, or a QMenu for an item with a
    // submenu), label, button, check box, radio button, group box or window. Its objectName()
    // is its key. A destroyed component leaves the registry by itself.
    static void AddComponent(QObject* component);
    // Retitles every registered component from the label table; a component without an
    // entry keeps its text. Does nothing while the table is empty.
    static void ApplyLng();

    static QString getInitLng();
    // Also sets Helper::LanguageHelper's language, so that both always agree.
    static void setInitLng(const QString& lng);

    // Makes `initLng` the current language and rebuilds the label table for it. A file that
    // does not open is skipped; a malformed file is reported here (debug line and message box)
    // and ends loading; any other failure ends loading, keeps the entries already added and
    // throws LanguagesError.
    static void LoadLabelsByLanguage(const QString& initLng);
    // Reads the label files of the current folder now and parses them on a worker thread, so
    // that the next LoadLabelsByLanguage finds them parsed; it still reads the files again and
    // parses anew any file whose bytes have changed. With `expectedLanguage` the worker also
    // reads that language's texts, which a load of that language takes as they are. Start-up
    // calls it before building windows.
    static void PreloadLabelFiles(const QString& expectedLanguage = QString());
    // Fills a drop-down list with the languages "Interface.lng" offers and selects the current
    // one. Throws LanguagesError when the file opens but is malformed or lacks "DispLng".
    static void LoadLanguages(QComboBox* languageSelection);

    static const QHash<QString, Entry>& LabelTable();
    // One text of an entry, or nullopt when the key or the text is missing.
    static std::optional<QString> Text(const QString& key, const QString& field = QStringLiteral("text"));

    // Registered components that still exist.
    static int ComponentCount();
    static bool IsRegistered(const QObject* component);

    static QString InterfaceFileName() { return QStringLiteral("Interface.lng"); }
    static QString SpeciesFileName() { return QStringLiteral("Species.lng"); }
};
