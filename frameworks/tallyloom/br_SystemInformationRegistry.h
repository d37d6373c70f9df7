#pragma once

#include <QList>
#include <QVariantList>
#include <QVariantMap>

#include "tallyloom/br_DataPackage.h"
#include "tallyloom/br_SystemProbe.h"

// Turns a description of the machine into usage events of types 5 (operating system) and 6
// (hardware and displays), in a fixed order, for the launch event.
class br_SystemInformationRegistry
{
public:
    enum DataType
    {
        Software = 1,
        Hardware = 2,
        Displays = 3,
        SerialATA = 4,
    };

    // Probes this machine and its screens.
    br_SystemInformationRegistry();
    br_SystemInformationRegistry(const QVariantList& propertyArray, const br_ScreenDescription& screens);

    // Never fails; empty when nothing is known.
    QList<br_DataPackage> systemInformation() const;
    QList<br_DataPackage> dataPackagesForDataType(int dataType) const;
    QList<br_DataPackage> systemSoftwareDataPackages() const;
    QList<br_DataPackage> hardwareDataPackages() const;
    QList<br_DataPackage> displayDataPackages() const;
    QList<br_DataPackage> serialATADataPackages() const;

    QVariantMap systemSoftwareDictionary() const;
    QVariantMap hardwareDictionary() const;
    QVariantMap displayDictionary() const;
    QVariantMap serialATADictionary() const;

    // The last dictionary of that data type, empty when there is none.
    QVariantMap dictionaryForDataType(const QString& dataTypeName) const;
    static QVariantList itemsArrayFromDictionary(const QVariantMap& dictionary);
    static QString numberStringFromMemoryDescription(const QString& text);

private:
    QVariantMap firstItem(const char* dataTypeName) const;

    QVariantList mPropertyArray;
    br_ScreenDescription mScreens;
};
