#pragma once

#include <memory>

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "document/mw_MergeFieldBinding.h"

class SMergeInfo;

// What a mail merge needs: where the data came from, the field names in order and the records (each a
// map from field name to a non-empty value). A typed face over one map, so the whole state copies and
// merges as a unit; every setter announces its key. Held in memory only, never in the project file.
// Main thread only.
class mw_MergeSettings : public QObject
{
    Q_OBJECT

public:
    static constexpr char kMergeSourceTypeKey[] = "mergeSourceType";
    static constexpr char kFilePathKey[] = "filePath";
    static constexpr char kMergeFieldsKey[] = "mergeFields";
    static constexpr char kMergeRecordsKey[] = "mergeRecords";
    static constexpr char kSelectedWizardTabIndexKey[] = "selectedWizardTabIndex";
    static constexpr char kUseFirstRecordAsFieldsKey[] = "useFirstRecordAsFields";
    static constexpr char kSelectedAddressBookRecordsKey[] = "selectedAddressBookRecords";

    enum SourceType : uint
    {
        AddressBook = 0,
        TextFile = 1
    };
    enum WizardPage : int
    {
        SourceTypePage = 0,
        AddressBookPage = 1,
        TextFilePage = 2
    };
    static constexpr int kWizardPageCount = 3;

    explicit mw_MergeSettings(QObject* parent = nullptr) : mw_MergeSettings(QVariantMap(), parent) {}
    explicit mw_MergeSettings(const QVariantMap& dictionary, QObject* parent = nullptr);

    // A new object over a copy of this one's map (the lists inside are values, so changes stay apart).
    [[nodiscard]] std::shared_ptr<mw_MergeSettings> copy() const;

    // Missing values answer the defaults; a missing source type, path, wizard page, first-line flag or
    // address-book choice, and a value of the wrong type, is reported.
    [[nodiscard]] uint mergeSourceType() const;
    void setMergeSourceType(uint type);
    [[nodiscard]] QString filePath() const;
    void setFilePath(const QString& path);
    [[nodiscard]] QStringList mergeFields() const;
    void setMergeFields(const QStringList& fields);
    [[nodiscard]] QVariantList mergeRecords() const;
    void setMergeRecords(const QVariantList& records);
    [[nodiscard]] int selectedWizardTabIndex() const;
    // Refuses (reported) a page that does not exist.
    void setSelectedWizardTabIndex(int index);
    [[nodiscard]] bool useFirstRecordAsFields() const;
    void setUseFirstRecordAsFields(bool use);
    // The people and groups chosen in the wizard, by vCard identifier.
    [[nodiscard]] QStringList selectedAddressBookRecords() const;
    void setSelectedAddressBookRecords(const QStringList& identifiers);

    [[nodiscard]] const QVariantMap& dictionary() const { return mSettings; }
    // Replaces the whole map; every key is announced.
    void setDictionary(const QVariantMap& dictionary);
    // Entries of `other` win over this map's.
    void mergeDictionary(const QVariantMap& other);

    // How the fields a design names are filled from these settings' fields.
    [[nodiscard]] mw_MergeFieldBinding binding(const QStringList& designFields) const;
    // The field names of the binding, in order, into the merge info (which builds the display forms
    // "<<name>>").
    void populateMergeInfoFieldNames(SMergeInfo& info, const mw_MergeFieldBinding& binding) const;
    // The values of record `index` in the binding's field order ("" for a field the record lacks); an
    // index past the records leaves no values.
    void populateMergeInfo(SMergeInfo& info, int index, const mw_MergeFieldBinding& binding) const;
    // The design's fields that no record fills: bound to no field, or empty in every record.
    [[nodiscard]] mw_UnfilledMergeFields unfilledFields(const QStringList& designFields) const;

signals:
    // One of the keys above changed.
    void valueChanged(const QString& key);
    // The wizard's page changed from `oldIndex`.
    void selectedWizardTabIndexChanged(int oldIndex, int newIndex);

private:
    void store(const char* key, const QVariant& value);

    QVariantMap mSettings;
};
