/*
 * Looks up a "plist" resource in a bundle by name, then reads it or writes over it. The forms
 * without a bundle pass the main bundle on to the full ones, whose checks run inside CF_GUARDED: a
 * failed one ends the call with the fallback given as its first argument.
 */
#include "foundation/cf_Resourcer.h"

#include "foundation/cf_Failure.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"

namespace {

constexpr QLatin1StringView kPropertyListType("plist");

} // namespace

cf_AutoRef<QVariant> cf_Resourcer::CreatePropertyList(const QString& name)
{
    return CreatePropertyList(name, pf::Bundle::main());
}

cf_AutoRef<QVariant> cf_Resourcer::CreatePropertyList(const QString& name, const pf::Bundle& bundle)
{
    return CF_GUARDED(cf_AutoRef<QVariant>(), [&] {
        const QString path = bundle.pathForResource(name, kPropertyListType);
        CF_FAIL_IF(path.isEmpty());
        auto value = pf::PropertyList::readFile(path);
        CF_FAIL_IF(!value);
        return cf_AutoRef<QVariant>(*value);
    });
}

bool cf_Resourcer::SavePropertyList(const QString& name, const QVariant& propertyList)
{
    return SavePropertyList(name, propertyList, pf::Bundle::main());
}

bool cf_Resourcer::SavePropertyList(const QString& name, const QVariant& propertyList,
                                    const pf::Bundle& bundle)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(!bundle.isValid());
        const QString path = bundle.pathForResource(name, kPropertyListType);
        // The path comes from a lookup, not from joining names, so a resource that does not exist
        // stops here and nothing is written.
        CF_FAIL_IF(path.isEmpty());
        CF_FAIL_IF(!pf::PropertyList::writeFile(propertyList, path));
        return true;
    });
}
