/*
 * Reads the parts of a stored object from its XML element by looking up child nodes by tag. An
 * object hands out its lists and its property group as wrappers around the child it finds, so
 * callers test the wrapper for emptiness. A property is reached in two steps, first the group and
 * then the child named after the property id. Where a lookup runs guarded, a failed check yields
 * the fallback given at the top of the method.
 */
#include "persistence/corvane/cxd_PersistentObject.h"

#include "foundation/cf_Failure.h"
#include "persistence/corvane/cxd_PropertyId.h"
#include "persistence/corvane/cxd_XmlId.h"

bool cxd_PersistentObject::IsType(const char* tag) const
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(!tag);
        const cf_AutoRef<QString> name = GetLocalName();
        CF_FAIL_IF(!name);
        return name->compare(QLatin1StringView(tag), Qt::CaseInsensitive) == 0;
    });
}

cf_AutoRef<QString> cxd_PersistentObject::GetId() const
{
    return CF_GUARDED(cf_AutoRef<QString>(), [&] {
        const cxd_Node id = GetNamedChildNode(QString::fromLatin1(cxd_XmlId::kObjectIDTag), 0);
        return id.IsEmpty() ? cf_AutoRef<QString>() : id.GetStringValue();
    });
}

cxd_PersistentObjectList cxd_PersistentObject::GetAggregations() const
{
    return cxd_PersistentObjectList(GetNamedChildNode(QString::fromLatin1(cxd_XmlId::kAggregationsTag), 0));
}

cxd_PersistentObjectList cxd_PersistentObject::GetAssociations() const
{
    return cxd_PersistentObjectList(GetNamedChildNode(QString::fromLatin1(cxd_XmlId::kAssociationsTag), 0));
}

cxd_PropertyGroup cxd_PersistentObject::GetProperties() const
{
    return cxd_PropertyGroup(GetNamedChildNode(QString::fromLatin1(cxd_XmlId::kPropertyGroupTag), 0));
}

cxd_Node cxd_PersistentObject::GetProperty(int propertyId) const
{
    return CF_GUARDED(cxd_Node(), [&] {
        const cxd_PropertyGroup group = GetProperties();
        // An object without a group is a failure, while a group without the property just passes
        // on what the lookup gives.
        CF_FAIL_IF(group.IsEmpty());
        return group.GetProperty(propertyId);
    });
}

cxd_PersistentObject cxd_PersistentObjectList::GetObjectWithTagAtIndex(const char* tag, int index) const
{
    return CF_GUARDED(cxd_PersistentObject(), [&] {
        if (!tag || IsEmpty())
            return cxd_PersistentObject();
        const bool anyTag = qstrcmp(tag, "*") == 0;
        // The index is matched as decimal text, so 3 finds "3" but not "03".
        const QByteArray wanted = QByteArray::number(index);
        // A direct walk of the children: the query "./tag[@Index='n']" without building one.
        for (pugi::xml_node child = PlatformNode().node().first_child(); child;
             child = child.next_sibling()) {
            // Text and comment nodes are passed over, and the tag must match in case, unlike in
            // IsType.
            if (child.type() != pugi::node_element || (!anyTag && qstrcmp(child.name(), tag) != 0))
                continue;
            if (qstrcmp(child.attribute(cxd_XmlId::kIndexAttrTag).value(), wanted.constData()) == 0 &&
                child.attribute(cxd_XmlId::kIndexAttrTag))
                return cxd_PersistentObject(Wrap(child));
        }
        return cxd_PersistentObject();
    });
}

int cxd_PersistentObjectList::GetObjectWithTagCount(const char* query) const
{
    return CF_GUARDED(0, [&] {
        if (!query)
            return 0;
        return int(NodesForXPath(QString::fromLatin1(query)).size());
    });
}

int cxd_PropertyGroup::GetPropertyCount() const
{
    return CF_GUARDED(0, [&] {
        const cxd_Node count =
            GetNamedChildNode(QString::fromLatin1(cxd_XmlId::kPropertyGroupPropCountTag), 0);
        // A missing count is a failure and reads as 0, the same as a group that states 0.
        CF_FAIL_IF(count.IsEmpty());
        return count.GetInt32Value();
    });
}

cxd_Node cxd_PropertyGroup::GetProperty(int propertyId) const
{
    // An id without a name becomes a lookup of the null string.
    const char* name = cxd_PropertyId::GetStringFromId(propertyId);
    return GetNamedChildNode(name ? QString::fromLatin1(name) : QString(), 0);
}
