#pragma once

#include <QUrl>

// The one entry through which project files become models and models project files.
class ds_FileRegistry
{
public:
    static ds_FileRegistry& Instance();
    virtual ~ds_FileRegistry();

    // True when the file is a native XML document: it begins with an XML declaration and names the
    // document root element within its first kSniffLength bytes.
    bool IsDocPureXML(const QUrl& url) const;

    static constexpr quint32 kSniffLength = 1024;

private:
    ds_FileRegistry() = default;
};
