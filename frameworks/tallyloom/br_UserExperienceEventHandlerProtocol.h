#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "tallyloom/br_DataPackage.h"

// A log format: writes a new file's header and appends events to a file. Failures are reported to
// the library's error log; the header's result tells the caller whether the file is usable.
class br_UserExperienceEventHandlerProtocol
{
public:
    virtual ~br_UserExperienceEventHandlerProtocol() = default;

    [[nodiscard]] virtual bool recordHeader(const QVariantMap& header, const QString& path) = 0;
    virtual void recordDataPackages(const QList<br_DataPackage>& events, const QString& path) = 0;
    virtual void recordDataPackage(const br_DataPackage& event, const QString& path) = 0;
};
