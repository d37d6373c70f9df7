/*
 * Builds XML documents for tests as a tree of Element values and writes them out as UTF-8. Object
 * gives each ID_ element its common shape, and the site, layer, face and canvas helpers add their
 * own properties and pass their content on as owned elements. Trees therefore grow from the inside
 * out, and Document::Xml wraps the finished canvases in the root and file header. All objects draw
 * their GUID from one shared counter, so the numbers depend on the order of calls.
 */
#include "CorvaneBuilder.h"

namespace corvane {

namespace {

int sNextGuid = 1;

// Escapes the ampersand, both angle brackets and the double quote but not the apostrophe, so
// attribute values have to stand in double quotes, as Write puts them.
QString Escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Writes depth first, with an element's own text ahead of its children. Names go out unescaped and
// must already be valid XML names.
void Write(const Element& element, QByteArray& out)
{
    out += '<' + element.name.toUtf8();
    for (const auto& [name, value] : element.attributes)
        out += ' ' + name.toUtf8() + "=\"" + Escaped(value).toUtf8() + '"';
    if (element.children.empty() && element.text.isEmpty()) {
        out += "/>";
        return;
    }
    out += '>';
    out += Escaped(element.text).toUtf8();
    for (const Element& child : element.children)
        Write(child, out);
    out += "</" + element.name.toUtf8() + '>';
}

// PropCount comes first and counts only the pairs that follow it, not itself.
Element PropertyGroup(const Properties& properties)
{
    Element group{QStringLiteral("Property"), {}, {}, {}};
    group.Child({QStringLiteral("PropCount"), {}, QString::number(properties.size()), {}});
    for (const auto& [name, value] : properties)
        group.Child({name, {}, value, {}});
    return group;
}

bool Has(const Properties& properties, const char* name)
{
    for (const auto& property : properties)
        if (property.first == QLatin1StringView(name))
            return true;
    return false;
}

} // namespace

QByteArray Element::Xml() const
{
    QByteArray out;
    Write(*this, out);
    return out;
}

// The counter is padded to twelve decimal digits, so object 7 gets a GUID ending in 000000000007.
// Aggregations is added even when nothing is owned and is then written as an empty tag.
Element Object(const QString& tag, int index, const Properties& properties, std::vector<Element> owned)
{
    Element object{tag, {{QStringLiteral("Index"), QString::number(index)}}, {}, {}};
    object.Child({QStringLiteral("ObjGUID"),
                  {},
                  QStringLiteral("{00000000-0000-0000-0000-%1}").arg(sNextGuid++, 12, 10, QChar(u'0')),
                  {}});
    object.Child(PropertyGroup(properties));
    Element aggregations{QStringLiteral("Aggregations"), {}, {}, std::move(owned)};
    object.Child(std::move(aggregations));
    return object;
}

Element Site(int index, const Properties& properties, Element content)
{
    Properties all = properties;
    // Defaults are added only where the caller gave no value, so that no name appears twice. Empty
    // properties end up with a PropCount of 2.
    if (!Has(all, "placementtype"))
        all.emplace_back(QStringLiteral("placementtype"), QStringLiteral("32768"));
    if (!Has(all, "canskew"))
        all.emplace_back(QStringLiteral("canskew"), QStringLiteral("1"));
    // Replaces all attributes of the content, so whatever index it was built with becomes 0.
    content.attributes = {{QStringLiteral("Index"), QStringLiteral("0")}};
    std::vector<Element> owned;
    owned.push_back(std::move(content));
    return Object(QStringLiteral("ID_SITE"), index, all, std::move(owned));
}

Element TextContent(const Properties& properties)
{
    return Object(QStringLiteral("ID_TEXT_OBJ"), 0, properties);
}

Element GraphicContent(int graphicType, const QString& pathLink, const Properties& properties)
{
    Properties all = properties;
    // Unlike the defaults in Site, these two are appended without a check, so a caller who also
    // passes them gets both copies, and both are counted.
    all.emplace_back(QStringLiteral("graphictype"), QString::number(graphicType));
    all.emplace_back(QStringLiteral("pathlink"), pathLink);
    return Object(QStringLiteral("ID_GRAPHIC_OBJ"), 0, all);
}

Element Layer(int index, int subtype, std::vector<Element> sites, const Properties& more)
{
    Properties properties = {{QStringLiteral("subtype"), QString::number(subtype)}};
    properties.insert(properties.end(), more.begin(), more.end());
    return Object(QStringLiteral("ID_LAYER"), index, properties, std::move(sites));
}

Element Face(int index, const Properties& properties, std::vector<Element> layers)
{
    return Object(QStringLiteral("ID_FACE"), index, properties, std::move(layers));
}

Element Canvas(int index, const Properties& properties, std::vector<Element> faces)
{
    return Object(QStringLiteral("ID_CANVAS"), index, properties, std::move(faces));
}

// Each call creates three new objects and so uses up three GUIDs: a second call on the same
// document gives different bytes.
QByteArray Document::Xml() const
{
    Element root{QStringLiteral("MWDocumentRoot"), {}, {}, {}};
    // The reference points at the element held inside root, so it is filled before the next
    // root.Child call, which could move it.
    Element& summary = root.Child({QStringLiteral("SummaryInfo"), {}, {}, {}});
    for (const auto& [side, bytes] : previews)
        summary.Child({QStringLiteral("stream"),
                       {{QStringLiteral("Index"), QString::number(side)}},
                       QString::fromLatin1(bytes.toBase64()),
                       {}});
    root.Child({QStringLiteral("SearchText"), {}, searchText, {}});
    std::vector<Element> headers;
    headers.push_back(Object(QStringLiteral("ID_DOCUMENT"), 0, header, canvases));
    headers.push_back(Object(QStringLiteral("ID_CONTENT"), 0, {}));
    Element fileHeader =
        Object(QStringLiteral("FileHeader"), 0, {{QStringLiteral("docinternaldescription"), description}},
               std::move(headers));
    // Object sets only Index, so Type is appended afterwards and is written second.
    fileHeader.attributes.emplace_back(QStringLiteral("Type"), QStringLiteral("ID_FILE_HEADER"));
    root.Child(std::move(fileHeader));
    for (const Element& extra : rootExtras)
        root.Child(extra);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + root.Xml();
}

// Owned elements are built before their owner and get lower GUIDs. With a fresh counter and no
// sites, the layer takes 1, the face 2 and the canvas 3, and Xml then continues with 4.
Document OnePage(const QString& description, std::vector<Element> sites, int width, int height)
{
    Document document;
    document.description = description;
    std::vector<Element> layers;
    layers.push_back(Layer(0, 0, std::move(sites)));
    std::vector<Element> faces;
    // The face and the canvas get the same size, so the single face fills its canvas.
    faces.push_back(Face(0,
                         {{QStringLiteral("width"), QString::number(width)},
                          {QStringLiteral("height"), QString::number(height)}},
                         std::move(layers)));
    document.canvases.push_back(Canvas(0,
                                       {{QStringLiteral("width"), QString::number(width)},
                                        {QStringLiteral("height"), QString::number(height)}},
                                       std::move(faces)));
    return document;
}

} // namespace corvane
