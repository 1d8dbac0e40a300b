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
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

LanguagesError::LanguagesError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

QString LanguagesError::message() const { return QString::fromUtf8(what()); }

namespace {

QString g_initLng = QStringLiteral("English");
QHash<QString, Languages::Entry> g_lngDict;
// QPointer turns null when its object is destroyed, so listing a component does not keep it alive
// or leave a dangling pointer.
std::vector<QPointer<QObject>> g_componentList;

// The label files are Windows-1252 bytes; yaml-cpp sees them as 8-bit strings.
std::string toAnsi(const QString& s) { return Platform::EncodeWindows1252(s).toStdString(); }
QString fromAnsi(const std::string& s)
{
    // Most texts are plain ASCII, where the code page is ASCII too: skip the decoder for them.
    if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
    return Platform::DecodeWindows1252(QByteArray::fromStdString(s));
}

// The file's bytes, or nullopt when it does not open.
std::optional<std::string> readFile(const QString& name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll().toStdString();
}

void reportParserError(const YAML::ParserException& e) { Kelvo::AppGlobals::ReportError(nullptr, fromAnsi(e.what())); }

// One YAML document as a light read-only tree, built from the parser's events. The label files
// are read once per load and thrown away: the parser's own node graph costs several times more
// to build and to walk. Lookups follow YAML::Node's: a map gives the value of its first scalar
// key equal to the one asked for; an alias shares the anchored node, and every entry that takes
// its text shares one copy of it, so a file cannot grow in memory past its own size by aliasing
// one large text many times.
class Document : public YAML::EventHandler {
public:
    enum class Kind { Undefined, Null, Scalar, Sequence, Map };

    class Node {
    public:
        Node() = default;
        Kind kind() const { return m_doc ? m_doc->m_nodes[m_index].kind : Kind::Undefined; }
        bool IsDefined() const { return kind() != Kind::Undefined; }
        bool IsNull() const { return kind() == Kind::Null; }
        bool IsScalar() const { return kind() == Kind::Scalar; }
        bool IsSequence() const { return kind() == Kind::Sequence; }
        bool IsMap() const { return kind() == Kind::Map; }
        const std::string& Scalar() const { return m_doc->m_nodes[m_index].scalar; }
        // The scalar as text, decoded once per node: every use of an alias shares it.
        QString Text() const
        {
            const Item& item = m_doc->m_nodes[m_index];
            if (!item.text)
                item.text = fromAnsi(item.scalar);
            return *item.text;
        }
        std::size_t size() const { return IsSequence() ? children().size() : 0; }
        Node operator[](std::size_t i) const { return i < size() ? Node(m_doc, children()[i]) : Node(); }
        Node operator[](const std::string& key) const
        {
            if (!IsMap())
                return Node();
            const std::vector<int>& pairs = children();
            for (std::size_t k = 0; k + 1 < pairs.size(); k += 2) {
                const Item& item = m_doc->m_nodes[pairs[k]];
                if (item.kind == Kind::Scalar && item.scalar == key)
                    return Node(m_doc, pairs[k + 1]);
            }
            return Node();
        }

    private:
        friend class Document;
        // Holds a plain pointer, so the Document must outlive its nodes.
        Node(const Document* doc, int index) : m_doc(doc), m_index(index) {}
        const std::vector<int>& children() const { return m_doc->m_nodes[m_index].children; }
        const Document* m_doc = nullptr;
        int m_index = 0;
    };

    // Parses the first document of `bytes`; throws YAML::ParserException when it is malformed.
    explicit Document(const std::string& bytes)
    {
        std::istringstream in(bytes);
        YAML::Parser parser(in);
        parser.HandleNextDocument(*this);
        if (m_nodes.empty())
            add(Kind::Null); // an empty stream reads as a null document
    }
    // The first event to add an item is the top node's, so it has index 0.
    Node root() const { return Node(this, 0); }

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark&, YAML::anchor_t anchor) override { place(add(Kind::Null), anchor); }
    void OnAlias(const YAML::Mark&, YAML::anchor_t anchor) override
    {
        const auto it = m_anchors.find(anchor);
        // An alias adds the anchored item's index to the parent and copies nothing; 0 means that
        // no anchor is set anew.
        place(it != m_anchors.end() ? it->second : add(Kind::Null), 0);
    }
    void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t anchor, const std::string& value) override
    {
        const int index = add(Kind::Scalar);
        m_nodes[index].scalar = value;
        place(index, anchor);
    }
    void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t anchor, YAML::EmitterStyle::value) override
    {
        open(Kind::Sequence, anchor);
    }
    void OnSequenceEnd() override { m_open.pop_back(); }
    void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t anchor, YAML::EmitterStyle::value) override
    {
        open(Kind::Map, anchor);
    }
    void OnMapEnd() override { m_open.pop_back(); }

private:
    struct Item {
        Kind kind;
        std::string scalar;
        std::vector<int> children; // a map's keys and values, alternating
        // Decoded on first use (by one thread at a time: the worker that parses ahead is done
        // before the UI thread takes its document).
        mutable std::optional<QString> text;
    };

    int add(Kind kind)
    {
        m_nodes.push_back({kind, {}, {}, {}});
        return static_cast<int>(m_nodes.size()) - 1;
    }
    void place(int index, YAML::anchor_t anchor)
    {
        if (anchor)
            m_anchors[anchor] = index;
        if (!m_open.empty())
            m_nodes[m_open.back()].children.push_back(index);
    }
    void open(Kind kind, YAML::anchor_t anchor)
    {
        const int index = add(kind);
        place(index, anchor);
        m_open.push_back(index);
    }

    std::vector<Item> m_nodes;
    std::vector<int> m_open;
    std::unordered_map<YAML::anchor_t, int> m_anchors;
};

using Node = Document::Node;

QString textOf(const Node& element, const char* key, const QString& file, const QString& lng, std::size_t index)
{
    const Node value = element[key];
    if (!value.IsDefined())
        throw LanguagesError(QStringLiteral("%1: entry %2 of the language \"%3\" has no \"%4\".")
                                 .arg(file).arg(index + 1).arg(lng, QString::fromLatin1(key)));
    // An empty value ("text:") reads as an empty text.
    if (value.IsNull())
        return QString(QLatin1String(""));
    if (!value.IsScalar())
        throw LanguagesError(QStringLiteral("%1: the \"%4\" of entry %2 of the language \"%3\" is not a text.")
                                 .arg(file).arg(index + 1).arg(lng, QString::fromLatin1(key)));
    return value.Text();
}

Node sectionOf(const Node& doc, const QString& lng, const QString& file)
{
    // The tree holds raw code page bytes, so the name must be encoded the same way to match.
    const Node section = doc[toAnsi(lng)];
    if (!section.IsDefined() || !section.IsSequence())
        throw LanguagesError(QStringLiteral("%1 has no list of texts for the language \"%2\".").arg(file, lng));
    return section;
}

void addEntry(const QString& key, Languages::Entry entry, const QString& file)
{
    // Both files fill the one table, so a species code equal to an interface name is refused as
    // well.
    if (g_lngDict.contains(key))
        throw LanguagesError(QStringLiteral("%1: the key \"%2\" is given more than once.").arg(file, key));
    g_lngDict.insert(key, std::move(entry));
}

// The entries of one language in one label file, in the file's order, and what ended the reading
// of its section early, if anything did: thrown once the entries before it are in the table.
struct Section {
    std::vector<std::pair<QString, Languages::Entry>> entries;
    std::exception_ptr stop;
};

std::pair<QString, Languages::Entry> interfaceEntry(const Node& element, const QString& file, const QString& lng,
                                                    std::size_t i)
{
    const QString name = textOf(element, "name", file, lng, i);
    const QString text = textOf(element, "text", file, lng, i);
    const QString desc = textOf(element, "desc", file, lng, i);
    return {name, {{QStringLiteral("name"), name}, {QStringLiteral("text"), text}, {QStringLiteral("desc"), desc}}};
}

std::pair<QString, Languages::Entry> speciesEntry(const Node& element, const QString& file, const QString& lng,
                                                  std::size_t i)
{
    const QString code = textOf(element, "code", file, lng, i);
    QString name = textOf(element, "name", file, lng, i);
    QString sciname = textOf(element, "sciname", file, lng, i);
    if (name.isEmpty())
        name = sciname.isEmpty() ? code : sciname;
    if (sciname.isEmpty())
        sciname = code;
    return {code, {{QStringLiteral("code"), code}, {QStringLiteral("name"), name}, {QStringLiteral("sciname"), sciname}}};
}

// The section of `lng` in the label file `file` (Interface.lng or Species.lng), read from its document.
Section readSection(const QString& file, const Document& doc, const QString& lng)
{
    const auto entryOf = file == Languages::InterfaceFileName() ? interfaceEntry : speciesEntry;
    Section read;
    try {
        const Node section = sectionOf(doc.root(), lng, file);
        for (std::size_t i = 0; i < section.size(); ++i)
            read.entries.push_back(entryOf(section[i], file, lng, i));
    } catch (...) {
        read.stop = std::current_exception();
    }
    return read;
}

void addSection(const Section& read, const QString& file)
{
    for (const auto& [key, entry] : read.entries)
        addEntry(key, entry, file);
    if (read.stop)
        std::rethrow_exception(read.stop);
}

// A label file parsed ahead on a worker thread: its bytes, and the document or the failure; with
// the section of the language that start-up expects, read from the document there too.
struct Parsed {
    std::string bytes;
    std::shared_ptr<const Document> doc;
    std::exception_ptr error;
    QString file;
    QString language;
    std::optional<Section> section;
};

Parsed parse(std::string bytes)
{
    Parsed p;
    p.bytes = std::move(bytes);
    try {
        p.doc = std::make_shared<const Document>(p.bytes);
    } catch (...) {
        p.error = std::current_exception();
    }
    return p;
}

std::future<std::vector<Parsed>> g_preloaded;

// The document of `bytes`: the one parsed ahead when it was parsed from the same bytes, else
// parsed now. A failure of the parse ahead is thrown here, as parsing now would throw it.
std::shared_ptr<const Document> documentOf(const std::string& bytes, std::vector<Parsed>& ahead)
{
    for (Parsed& p : ahead) {
        // Matching by content needs no file name and passes over a parse that an edit has made
        // stale.
        if (p.bytes != bytes)
            continue;
        if (p.error)
            std::rethrow_exception(p.error);
        return p.doc;
    }
    return std::make_shared<const Document>(bytes);
}

// The section of `lng` in the label file `file` holding `bytes`: the one read ahead from the same
// file, bytes and language, else read now from the document.
Section sectionFor(const QString& file, const std::string& bytes, const QString& lng, std::vector<Parsed>& ahead)
{
    for (Parsed& p : ahead)
        if (p.section && p.file == file && p.language == lng && p.bytes == bytes)
            return *std::exchange(p.section, std::nullopt);
    return readSection(file, *documentOf(bytes, ahead), lng);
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
    // The checks are not exclusive: a label that is also a top-level window gets both its text and
    // its window title.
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
    // Dropping dead entries on each add keeps the list from growing as windows come and go.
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
        // A component whose objectName is not in the table keeps the text it has.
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
    std::vector<Parsed> ahead;
    if (g_preloaded.valid())
        ahead = g_preloaded.get();
    try {
        for (const QString& file : {InterfaceFileName(), SpeciesFileName()})
            if (const auto bytes = readFile(file))
                addSection(sectionFor(file, *bytes, initLng, ahead), file);
    } catch (const YAML::ParserException& e) {
        reportParserError(e);
    } catch (const LanguagesError&) {
        throw;
    } catch (const std::exception& e) {
        throw LanguagesError(fromAnsi(e.what()));
    }
}

void Languages::PreloadLabelFiles(const QString& expectedLanguage)
{
    if (g_preloaded.valid())
        g_preloaded.wait();
    std::vector<std::pair<QString, std::string>> files;
    for (const QString& name : {InterfaceFileName(), SpeciesFileName()})
        if (auto bytes = readFile(name))
            files.emplace_back(name, std::move(*bytes));
    if (files.empty())
        return;
    g_preloaded = std::async(std::launch::async, [files = std::move(files), expectedLanguage]() mutable {
        std::vector<Parsed> parsed;
        for (auto& [name, bytes] : files) {
            Parsed p = parse(std::move(bytes));
            p.file = name;
            if (p.doc && !expectedLanguage.isNull()) {
                p.language = expectedLanguage;
                p.section = readSection(name, *p.doc, expectedLanguage);
            }
            parsed.push_back(std::move(p));
        }
        return parsed;
    });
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
        const Document doc(*bytes);
        const Node list = doc.root()["DispLng"];
        if (!list.IsDefined() || !list.IsSequence())
            throw LanguagesError(QStringLiteral("%1 has no list of languages (\"DispLng\").").arg(InterfaceFileName()));
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Node language = list[i]["language"];
            if (!language.IsDefined() || !language.IsScalar())
                throw LanguagesError(QStringLiteral("%1: entry %2 of \"DispLng\" has no \"language\".")
                                         .arg(InterfaceFileName()).arg(i + 1));
            names << language.Text();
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

// nullopt means that the key or the field is unknown; a desc left blank in the file gives an empty
// text instead.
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
    // Null is ruled out first, because the entry of a destroyed object also holds null and would
    // match it.
    return component
        && std::any_of(g_componentList.begin(), g_componentList.end(),
                       [component](const QPointer<QObject>& p) { return p.data() == component; });
}
