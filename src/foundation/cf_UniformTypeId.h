#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include "foundation/cf_AutoRef.h"
#include "platform/TypeIdentifiers.h"

// Content type identifiers of files, preferred extensions, and the program's own identifiers.
class cf_UniformTypeId
{
public:
    // A predicate on two identifiers: the tested one first, the list's element second.
    using TypeCompare = bool (*)(const QString& tested, const QString& element);

    static constexpr const char* kUTTypeEPS = pf::TypeIdentifiers::kEPS;
    static constexpr const char* kUTTypeTorvelV1XML = pf::TypeIdentifiers::kNativeDocument;
    static constexpr const char* kUTTypeTorvelResourceDocument = "com.brellinor.torvel.resource.document";
    static constexpr const char* kUTTypeCorvaneV1XML = "com.brellinor.corvane.xml.v1";
    static constexpr const char* kUTTypeMosswickLegacyBin = "com.brellinor.mwmac.legacy.bin";

    // The identifier of an existing file; a missing file is reported and gives an empty holder.
    static cf_AutoRef<QString> GetFileUTI(const QString& path);
    static cf_AutoRef<QString> GetFileUTI(const QUrl& url);
    // Without the dot; empty when the type declares none. A null type is reported.
    static cf_AutoRef<QString> GetUTIPreferredFileExtension(const QString& uti);
    // The index of the first element e with compare(uti, e); -1 when none matches. A null type or a
    // null list is reported and gives -1.
    static int IndexOfTypeInTypeArray(const QString& uti, const QStringList* types,
                                      TypeCompare compare = &TypeEqual);

    // Identifiers compare without regard to letter case.
    static bool TypeEqual(const QString& a, const QString& b);
};
