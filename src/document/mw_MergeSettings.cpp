#include "document/mw_MergeSettings.h"

#include <algorithm>

#include "foundation/CReportError.h"
#include "model/SMergeInfo.h"

namespace {

HORef<std::string> utf8(const QString& text)
{
    return HORef<std::string>(new std::string(text.toStdString()));
}

} // namespace

mw_MergeSettings::mw_MergeSettings(const QVariantMap& dictionary, QObject* parent)
    : QObject(parent), mSettings(dictionary)
{}

std::shared_ptr<mw_MergeSettings> mw_MergeSettings::copy() const
{
    return std::make_shared<mw_MergeSettings>(mSettings);
}

void mw_MergeSettings::store(const char* key, const QVariant& value)
{
    const QString name = QLatin1String(key);
    mSettings.insert(name, value);
    emit valueChanged(name);
}

uint mw_MergeSettings::mergeSourceType() const
{
    const QVariant value = mSettings.value(QLatin1String(kMergeSourceTypeKey));
    if (!value.isValid()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return AddressBook;
    }
    return value.toUInt();
}

void mw_MergeSettings::setMergeSourceType(uint type)
{
    store(kMergeSourceTypeKey, type);
}

QString mw_MergeSettings::filePath() const
{
    const QVariant value = mSettings.value(QLatin1String(kFilePathKey));
    if (!value.isValid()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return QStringLiteral("");
    }
    return value.toString();
}

void mw_MergeSettings::setFilePath(const QString& path)
{
    store(kFilePathKey, path);
}

QStringList mw_MergeSettings::mergeFields() const
{
    const QVariant value = mSettings.value(QLatin1String(kMergeFieldsKey));
    if (!value.isValid())
        return {};
    if (value.typeId() != QMetaType::QStringList && value.typeId() != QMetaType::QVariantList) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    return value.toStringList();
}

void mw_MergeSettings::setMergeFields(const QStringList& fields)
{
    store(kMergeFieldsKey, fields);
}

QVariantList mw_MergeSettings::mergeRecords() const
{
    const QVariant value = mSettings.value(QLatin1String(kMergeRecordsKey));
    if (!value.isValid())
        return {};
    if (value.typeId() != QMetaType::QVariantList) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    return value.toList();
}

void mw_MergeSettings::setMergeRecords(const QVariantList& records)
{
    store(kMergeRecordsKey, records);
}

int mw_MergeSettings::selectedWizardTabIndex() const
{
    const QVariant value = mSettings.value(QLatin1String(kSelectedWizardTabIndexKey));
    if (!value.isValid()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return SourceTypePage;
    }
    return value.toInt();
}

void mw_MergeSettings::setSelectedWizardTabIndex(int index)
{
    if (index < 0 || index >= kWizardPageCount) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    const QVariant old = mSettings.value(QLatin1String(kSelectedWizardTabIndexKey));
    store(kSelectedWizardTabIndexKey, index);
    emit selectedWizardTabIndexChanged(old.isValid() ? old.toInt() : -1, index);
}

bool mw_MergeSettings::useFirstRecordAsFields() const
{
    const QVariant value = mSettings.value(QLatin1String(kUseFirstRecordAsFieldsKey));
    if (value.typeId() != QMetaType::Bool && value.typeId() != QMetaType::Int &&
        value.typeId() != QMetaType::UInt) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    return value.toBool();
}

void mw_MergeSettings::setUseFirstRecordAsFields(bool use)
{
    store(kUseFirstRecordAsFieldsKey, use);
}

QStringList mw_MergeSettings::selectedAddressBookRecords() const
{
    const QVariant value = mSettings.value(QLatin1String(kSelectedAddressBookRecordsKey));
    if (value.typeId() != QMetaType::QStringList && value.typeId() != QMetaType::QVariantList) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    return value.toStringList();
}

void mw_MergeSettings::setSelectedAddressBookRecords(const QStringList& identifiers)
{
    store(kSelectedAddressBookRecordsKey, identifiers);
}

void mw_MergeSettings::setDictionary(const QVariantMap& dictionary)
{
    QStringList keys = mSettings.keys() + dictionary.keys();
    keys.removeDuplicates();
    mSettings = dictionary;
    for (const QString& key : keys)
        emit valueChanged(key);
}

void mw_MergeSettings::mergeDictionary(const QVariantMap& other)
{
    for (auto it = other.begin(); it != other.end(); ++it) {
        mSettings.insert(it.key(), it.value());
        emit valueChanged(it.key());
    }
}

mw_MergeFieldBinding mw_MergeSettings::binding(const QStringList& designFields) const
{
    return mw_MergeFieldBinding(mergeFields(), designFields);
}

void mw_MergeSettings::populateMergeInfoFieldNames(SMergeInfo& info,
                                                   const mw_MergeFieldBinding& binding) const
{
    SMergeValues names;
    for (const QString& name : binding.fieldNames())
        names.push_back(utf8(name));
    info.SetFieldNames(names);
}

void mw_MergeSettings::populateMergeInfo(SMergeInfo& info, int index,
                                         const mw_MergeFieldBinding& binding) const
{
    const QVariantList records = mergeRecords();
    SMergeValues values;
    if (index >= 0 && index < records.size())
        for (const QString& value : binding.values(records.at(index).toMap()))
            values.push_back(utf8(value));
    info.SetFieldValues(values, long(values.size()));
}

mw_UnfilledMergeFields mw_MergeSettings::unfilledFields(const QStringList& designFields) const
{
    const mw_MergeFieldBinding fields = binding(designFields);
    const QVariantList records = mergeRecords();
    mw_UnfilledMergeFields unfilled;
    for (const QString& field : designFields) {
        const QString column = fields.columnOf(field);
        if (column.isEmpty()) {
            unfilled.unbound.append(field);
            continue;
        }
        const bool filled = std::any_of(records.begin(), records.end(), [&](const QVariant& r) {
            return !r.toMap().value(column).toString().trimmed().isEmpty();
        });
        if (!filled)
            unfilled.empty.append(field);
    }
    return unfilled;
}
