#pragma once

#include <cstdint>

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "foundation/cf_AutoRef.h"

// Open-ended named values of a project, panel or site, next to their fixed records. Each key may
// also carry a word of option bits; the two are kept apart, so a key can have options without a
// value and a value without options. Values are property-list values (strings, numbers, dates,
// data, dictionaries, arrays). Main thread only.
class mw_ExPropertyContainer
{
public:
    // Option bit: the value belongs in the saved document. The only bit the program assigns.
    static constexpr std::uint32_t kSavedInDocument = 1;

    mw_ExPropertyContainer() = default;
    mw_ExPropertyContainer(const mw_ExPropertyContainer& source);
    mw_ExPropertyContainer& operator=(const mw_ExPropertyContainer& source);
    virtual ~mw_ExPropertyContainer();

    // Replaces both the values and the option words by copies of the source's.
    void CopyExPropertyContainer(const mw_ExPropertyContainer& source);

    // The key's value, or an empty holder when there is none.
    [[nodiscard]] cf_AutoRef<QVariant> GetExProperty(const QString& key) const;
    // Stores the value under the key; a null value (invalid, or a null string or data) removes the
    // key's value; its options stay.
    void SetExProperty(const QString& key, const QVariant& value);
    void RemoveExProperty(const QString& key);

    // The key's option word, 0 when none is stored.
    [[nodiscard]] std::uint32_t GetExPropertyOptions(const QString& key) const;
    void SetExPropertyOptions(const QString& key, std::uint32_t options);
    void SetExPropertyWithOptions(const QString& key, const QVariant& value, std::uint32_t options);
    void RemoveExPropertyOptions(const QString& key);

    // The values whose option word has every bit of the mask set. Only keys with an option word
    // are candidates, so mask 0 selects every value that has options of any kind.
    [[nodiscard]] cf_AutoRef<QVariantMap> GetExPropertiesWithOptions(std::uint32_t mask) const;

    // All values, and their wholesale replacement (decoding); option words stay as they are.
    [[nodiscard]] const QVariantMap& GetExProperties() const { return mExProperties; }
    void ReplaceExProperties(const QVariantMap& values) { mExProperties = values; }

private:
    QVariantMap mExProperties;
    QHash<QString, std::uint32_t> mExPropertyOptions;
};
