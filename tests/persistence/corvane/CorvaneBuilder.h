#pragma once

// A writer of the sibling product's XML documents for the tests: the object tree (file header, document
// header, canvases, faces, layers, sites and their content objects) with named properties, written as
// text the way the product lays it out.

#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>

namespace corvane {

using Properties = std::vector<std::pair<QString, QString>>;

struct Element
{
    QString name;
    std::vector<std::pair<QString, QString>> attributes;
    QString text; // escaped when written
    std::vector<Element> children;

    Element& Child(Element child)
    {
        children.push_back(std::move(child));
        return children.back();
    }
    [[nodiscard]] QByteArray Xml() const;
};

// An object of the model: its element named by the tag, its "Index", identifier, property group and
// the objects it owns.
Element Object(const QString& tag, int index, const Properties& properties, std::vector<Element> owned = {});

// Sites: placement type 0x8000 (a rectangle) unless the properties give one.
Element Site(int index, const Properties& properties, Element content);
Element TextContent(const Properties& properties);
Element GraphicContent(int graphicType, const QString& pathLink, const Properties& properties = {});
Element Layer(int index, int subtype, std::vector<Element> sites, const Properties& more = {});
Element Face(int index, const Properties& properties, std::vector<Element> layers);
Element Canvas(int index, const Properties& properties, std::vector<Element> faces);

// A whole document: the description ("Type=...,Subtype=..."), the document header's properties and its
// canvases, the search text and preview images (side and bytes, written in Base64).
struct Document
{
    QString description;
    Properties header = {{QStringLiteral("documentunits"), QStringLiteral("1000")}};
    std::vector<Element> canvases;
    QString searchText = QStringLiteral("party balloons");
    std::vector<std::pair<int, QByteArray>> previews;
    std::vector<Element> rootExtras; // further children of the root, such as reference-object lists

    [[nodiscard]] QByteArray Xml() const;
};

// A one-canvas document of one face holding one layer of the sites.
Document OnePage(const QString& description, std::vector<Element> sites, int width = 8500,
                 int height = 11000);

} // namespace corvane
