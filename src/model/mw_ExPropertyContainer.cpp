#include "model/mw_ExPropertyContainer.h"

#include "foundation/cf_Failure.h"

namespace {

// No value at all, or a string or data in its null ("none") state.
bool isNullValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return true;
    case QMetaType::QString:
        return value.toString().isNull();
    case QMetaType::QByteArray:
        return value.toByteArray().isNull();
    default:
        return value.isNull();
    }
}

} // namespace

mw_ExPropertyContainer::mw_ExPropertyContainer(const mw_ExPropertyContainer& source)
{
    CopyExPropertyContainer(source);
}

mw_ExPropertyContainer& mw_ExPropertyContainer::operator=(const mw_ExPropertyContainer& source)
{
    if (this != &source)
        CopyExPropertyContainer(source);
    return *this;
}

mw_ExPropertyContainer::~mw_ExPropertyContainer() = default;

void mw_ExPropertyContainer::CopyExPropertyContainer(const mw_ExPropertyContainer& source)
{
    // Qt containers share their data until one side writes, so the copy is shallow yet independent.
    mExProperties = source.mExProperties;
    mExPropertyOptions = source.mExPropertyOptions;
}

cf_AutoRef<QVariant> mw_ExPropertyContainer::GetExProperty(const QString& key) const
{
    return CF_GUARDED(cf_AutoRef<QVariant>(), [&] {
        CF_FAIL_IF(key.isNull());
        const auto found = mExProperties.constFind(key);
        return found == mExProperties.cend() ? cf_AutoRef<QVariant>() : cf_AutoRef<QVariant>::Retain(*found);
    });
}

void mw_ExPropertyContainer::SetExProperty(const QString& key, const QVariant& value)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(key.isNull());
        if (isNullValue(value))
            mExProperties.remove(key);
        else
            mExProperties.insert(key, value);
    });
}

void mw_ExPropertyContainer::RemoveExProperty(const QString& key)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(key.isNull());
        mExProperties.remove(key);
    });
}

std::uint32_t mw_ExPropertyContainer::GetExPropertyOptions(const QString& key) const
{
    return CF_GUARDED(std::uint32_t{0}, [&] {
        CF_FAIL_IF(key.isNull());
        return mExPropertyOptions.value(key, 0);
    });
}

void mw_ExPropertyContainer::SetExPropertyOptions(const QString& key, std::uint32_t options)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(key.isNull());
        mExPropertyOptions.insert(key, options);
    });
}

void mw_ExPropertyContainer::SetExPropertyWithOptions(const QString& key, const QVariant& value,
                                                      std::uint32_t options)
{
    SetExProperty(key, value);
    SetExPropertyOptions(key, options);
}

void mw_ExPropertyContainer::RemoveExPropertyOptions(const QString& key)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(key.isNull());
        mExPropertyOptions.remove(key);
    });
}

cf_AutoRef<QVariantMap> mw_ExPropertyContainer::GetExPropertiesWithOptions(std::uint32_t mask) const
{
    return CF_GUARDED(cf_AutoRef<QVariantMap>(), [&] {
        QVariantMap selected;
        for (auto option = mExPropertyOptions.cbegin(); option != mExPropertyOptions.cend(); ++option) {
            if ((option.value() & mask) != mask)
                continue;
            const auto value = mExProperties.constFind(option.key());
            if (value != mExProperties.cend())
                selected.insert(option.key(), *value);
        }
        return cf_AutoRef<QVariantMap>(selected);
    });
}
