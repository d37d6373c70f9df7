#pragma once

#include "persistence/corvane/cxd_Node.h"

class cxd_PersistentObjectList;
class cxd_PropertyGroup;

// An object of the sibling product's object model: an element named by its type tag, with an
// identifier, lists of the objects it owns and refers to, and a group of named properties.
class cxd_PersistentObject : public cxd_Node
{
public:
    cxd_PersistentObject() = default;
    explicit cxd_PersistentObject(const cxd_Node& node) : cxd_Node(node) {}

    // True when the element's local name equals the tag, ignoring case.
    [[nodiscard]] bool IsType(const char* tag) const;
    [[nodiscard]] cf_AutoRef<QString> GetId() const;
    [[nodiscard]] cxd_PersistentObjectList GetAggregations() const;
    [[nodiscard]] cxd_PersistentObjectList GetAssociations() const;
    [[nodiscard]] cxd_PropertyGroup GetProperties() const;
    // The property's element; empty when the object lacks it.
    [[nodiscard]] cxd_Node GetProperty(int propertyId) const;
};

// A list of objects, each numbered by its "Index" attribute.
class cxd_PersistentObjectList : public cxd_Node
{
public:
    cxd_PersistentObjectList() = default;
    explicit cxd_PersistentObjectList(const cxd_Node& node) : cxd_Node(node) {}

    // The first child of the tag ("*": any tag) whose "Index" is the index.
    [[nodiscard]] cxd_PersistentObject GetObjectWithTagAtIndex(const char* tag, int index) const;
    // The number of nodes the query selects from the list; a bare tag counts the children of that tag.
    [[nodiscard]] int GetObjectWithTagCount(const char* query) const;
};

// An object's named properties: a "PropCount" child and one child element per property.
class cxd_PropertyGroup : public cxd_Node
{
public:
    cxd_PropertyGroup() = default;
    explicit cxd_PropertyGroup(const cxd_Node& node) : cxd_Node(node) {}

    [[nodiscard]] int GetPropertyCount() const;
    [[nodiscard]] cxd_Node GetProperty(int propertyId) const;
};
