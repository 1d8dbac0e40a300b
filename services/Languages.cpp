#include "Languages.h"

#include "AppGlobals.h"
#include "LanguageHelper.h"
#include "TextFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <vector>

LanguagesError::LanguagesError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

QString LanguagesError::message() const { return QString::fromUtf8(what()); }

namespace {

QString g_initLng = QStringLiteral("English");
QHash<QString, Languages::Entry> g_lngDict;
std::vector<QPointer<QObject>> g_componentList;

// The label files are Windows-1252 bytes; yaml-cpp sees them as 8-bit strings.
std::string toAnsi(const QString& s) { return Platform::EncodeWindows1252(s).toStdString(); }
QString fromAnsi(const std::string& s) { return Platform::DecodeWindows1252(QByteArray::fromStdString(s)); }

// The file's bytes, or nullopt when it does not open.
std::optional<std::string> readFile(const QString& name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll().toStdString();
}

void reportParserError(const YAML::ParserException& e) { Kelvo::AppGlobals::ReportError(nullptr, fromAnsi(e.what())); }

QString textOf(const YAML::Node& element, const char* key, const QString& file, const QString& lng, std::size_t index)
{
    const YAML::Node value = element.IsMap() ? element[key] : YAML::Node(YAML::NodeType::Undefined);
    if (!value.IsDefined())
        throw LanguagesError(QStringLiteral("%1: entry %2 of the language \"%3\" has no \"%4\".")
                                 .arg(file).arg(index + 1).arg(lng, QString::fromLatin1(key)));
    // An empty value ("text:") reads as an empty text.
    if (value.IsNull())
        return QString(QLatin1String(""));
    if (!value.IsScalar())
        throw LanguagesError(QStringLiteral("%1: the \"%4\" of entry %2 of the language \"%3\" is not a text.")
                                 .arg(file).arg(index + 1).arg(lng, QString::fromLatin1(key)));
    return fromAnsi(value.Scalar());
}

YAML::Node sectionOf(const YAML::Node& doc, const QString& lng, const QString& file)
{
    const YAML::Node section = doc.IsMap() ? doc[toAnsi(lng)] : YAML::Node(YAML::NodeType::Undefined);
    if (!section.IsDefined() || !section.IsSequence())
        throw LanguagesError(QStringLiteral("%1 has no list of texts for the language \"%2\".").arg(file, lng));
    return section;
}

void addEntry(const QString& key, Languages::Entry entry, const QString& file)
{
    if (g_lngDict.contains(key))
        throw LanguagesError(QStringLiteral("%1: the key \"%2\" is given more than once.").arg(file, key));
    g_lngDict.insert(key, std::move(entry));
}

void loadInterface(const std::string& bytes, const QString& lng)
{
    const QString file = Languages::InterfaceFileName();
    const YAML::Node doc = YAML::Load(bytes);
    const YAML::Node section = sectionOf(doc, lng, file);
    for (std::size_t i = 0; i < section.size(); ++i) {
        const YAML::Node element = section[i];
        const QString name = textOf(element, "name", file, lng, i);
        const QString text = textOf(element, "text", file, lng, i);
        const QString desc = textOf(element, "desc", file, lng, i);
        addEntry(name, {{QStringLiteral("name"), name}, {QStringLiteral("text"), text}, {QStringLiteral("desc"), desc}},
                 file);
    }
}

void loadSpecies(const std::string& bytes, const QString& lng)
{
    const QString file = Languages::SpeciesFileName();
    const YAML::Node doc = YAML::Load(bytes);
    const YAML::Node section = sectionOf(doc, lng, file);
    for (std::size_t i = 0; i < section.size(); ++i) {
        const YAML::Node element = section[i];
        const QString code = textOf(element, "code", file, lng, i);
        QString name = textOf(element, "name", file, lng, i);
        QString sciname = textOf(element, "sciname", file, lng, i);
        if (name.isEmpty())
            name = sciname.isEmpty() ? code : sciname;
        if (sciname.isEmpty())
            sciname = code;
        addEntry(code, {{QStringLiteral("code"), code}, {QStringLiteral("name"), name}, {QStringLiteral("sciname"), sciname}},
                 file);
    }
}

void prune()
{
    g_componentList.erase(std::remove_if(g_componentList.begin(), g_componentList.end(),
                                         [](const QPointer<QObject>& p) { return p.isNull(); }),
                          g_componentList.end());
}

void retitle(QObject* component, const QString& text)
{
    if (auto* menu = qobject_cast<QMenu*>(component)) {
        menu->setTitle(text);
        return; // a menu is a popup window too, but has no caption of its own
    }
    if (auto* action = qobject_cast<QAction*>(component))
        action->setText(text);
    if (auto* label = qobject_cast<QLabel*>(component))
        label->setText(text);
    if (auto* button = qobject_cast<QAbstractButton*>(component))
        button->setText(text);
    if (auto* group = qobject_cast<QGroupBox*>(component))
        group->setTitle(text);
    if (auto* widget = qobject_cast<QWidget*>(component); widget && widget->isWindow())
        widget->setWindowTitle(text);
}

} // namespace

void Languages::AddComponent(QObject* component)
{
    if (!component)
        return;
    prune();
    g_componentList.emplace_back(component);
}

void Languages::ApplyLng()
{
    if (g_lngDict.isEmpty())
        return;
    prune();
    // A copy: retitling may create or destroy nothing, but stay safe if it does.
    const std::vector<QPointer<QObject>> components = g_componentList;
    for (const QPointer<QObject>& c : components) {
        if (c.isNull())
            continue;
        const auto it = g_lngDict.constFind(c->objectName());
        if (it == g_lngDict.constEnd())
            continue;
        const auto text = it->constFind(QStringLiteral("text"));
        if (text == it->constEnd())
            continue;
        retitle(c.data(), *text);
    }
}

QString Languages::getInitLng() { return g_initLng; }

void Languages::setInitLng(const QString& lng)
{
    g_initLng = lng;
    Helper::LanguageHelper::setLanguage(lng);
}

void Languages::LoadLabelsByLanguage(const QString& initLng)
{
    setInitLng(initLng);
    g_lngDict.clear();
    try {
        if (const auto bytes = readFile(InterfaceFileName()))
            loadInterface(*bytes, initLng);
        if (const auto bytes = readFile(SpeciesFileName()))
            loadSpecies(*bytes, initLng);
    } catch (const YAML::ParserException& e) {
        reportParserError(e);
    } catch (const LanguagesError&) {
        throw;
    } catch (const std::exception& e) {
        throw LanguagesError(fromAnsi(e.what()));
    }
}

void Languages::LoadLanguages(QComboBox* languageSelection)
{
    const QString current = getInitLng();
    languageSelection->addItem(current);
    const auto bytes = readFile(InterfaceFileName());
    if (!bytes) {
        languageSelection->setCurrentIndex(0);
        return;
    }
    QStringList names;
    try {
        const YAML::Node doc = YAML::Load(*bytes);
        const YAML::Node list = doc.IsMap() ? doc["DispLng"] : YAML::Node(YAML::NodeType::Undefined);
        if (!list.IsDefined() || !list.IsSequence())
            throw LanguagesError(QStringLiteral("%1 has no list of languages (\"DispLng\").").arg(InterfaceFileName()));
        for (std::size_t i = 0; i < list.size(); ++i) {
            const YAML::Node element = list[i];
            const YAML::Node language = element.IsMap() ? element["language"] : YAML::Node(YAML::NodeType::Undefined);
            if (!language.IsDefined() || !language.IsScalar())
                throw LanguagesError(QStringLiteral("%1: entry %2 of \"DispLng\" has no \"language\".")
                                         .arg(InterfaceFileName()).arg(i + 1));
            names << fromAnsi(language.Scalar());
        }
    } catch (const LanguagesError&) {
        throw;
    } catch (const std::exception& e) {
        throw LanguagesError(fromAnsi(e.what()));
    }
    languageSelection->clear();
    int selected = -1;
    for (int i = 0; i < names.size(); ++i) {
        languageSelection->addItem(names[i]);
        if (names[i] == current)
            selected = i;
    }
    if (names.isEmpty())
        return; // nothing to select
    languageSelection->setCurrentIndex(selected >= 0 ? selected : 0);
}

const QHash<QString, Languages::Entry>& Languages::LabelTable() { return g_lngDict; }

std::optional<QString> Languages::Text(const QString& key, const QString& field)
{
    const auto it = g_lngDict.constFind(key);
    if (it == g_lngDict.constEnd())
        return std::nullopt;
    const auto text = it->constFind(field);
    if (text == it->constEnd())
        return std::nullopt;
    return *text;
}

int Languages::ComponentCount()
{
    prune();
    return static_cast<int>(g_componentList.size());
}

bool Languages::IsRegistered(const QObject* component)
{
    return component
        && std::any_of(g_componentList.begin(), g_componentList.end(),
                       [component](const QPointer<QObject>& p) { return p.data() == component; });
}
