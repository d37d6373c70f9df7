#pragma once

#include <QSize>
#include <QString>
#include <QVariantList>

// What the screens report: their number and the main screen's depth, size in device pixels and
// horizontal dots per inch (0 or an empty size when unknown).
struct br_ScreenDescription
{
    int count = 0;
    int bitsPerPixel = 0;
    QSize deviceSize;
    int dotsPerInch = 0;
};

// Describes the machine from procfs, sysfs and os-release under a root folder ("/" for this
// machine, a fake tree in tests), in the layout the system-information rules read: one dictionary
// per data type with "_dataType" and "_items", items holding "os_version", "kernel_version",
// "cpu_type", "number_processors", "physical_memory", "sppci_model" and, for disks, "_items" with
// "size". Runs no program.
class br_SystemProbe
{
public:
    static constexpr const char* kSoftwareDataType = "SPSoftwareDataType";
    static constexpr const char* kHardwareDataType = "SPHardwareDataType";
    static constexpr const char* kDisplaysDataType = "SPDisplaysDataType";
    static constexpr const char* kSerialATADataType = "SPSerialATADataType";

    explicit br_SystemProbe(const QString& root = QStringLiteral("/"));

    QVariantList propertyArray() const;
    // The screens of the running QGuiApplication; count 0 without one. Main thread only.
    static br_ScreenDescription screens();

    // "N GB" from 1 GiB up, else "N MB", from a size in bytes.
    static QString memoryText(qint64 bytes);

private:
    QByteArray readFile(const QString& relative) const;
    QVariantMap softwareItem() const;
    QVariantMap hardwareItem() const;
    QVariantMap displayItem() const;
    QVariantList diskControllers() const;
    QString osName() const;
    QString kernelVersion() const;

    QString mRoot;
};
