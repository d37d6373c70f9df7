/*
 * Wraps the platform's type identifier lookups, reporting bad input and returning results in
 * holders, and searches identifier lists with a replaceable comparison.
 */
#include "foundation/cf_UniformTypeId.h"

#include "foundation/cf_Failure.h"
#include "platform/TypeIdentifiers.h"

cf_AutoRef<QString> cf_UniformTypeId::GetFileUTI(const QString& path)
{
    return CF_GUARDED(cf_AutoRef<QString>(), [&] {
        CF_FAIL_IF(path.isEmpty());
        const QString uti = pf::TypeIdentifiers::forFile(path);
        CF_FAIL_IF(uti.isEmpty());
        return cf_AutoRef<QString>(uti);
    });
}

cf_AutoRef<QString> cf_UniformTypeId::GetFileUTI(const QUrl& url)
{
    return CF_GUARDED(cf_AutoRef<QString>(), [&] {
        // Other URLs have no local path to examine. The path overload makes its own checks, and
        // its empty holder is passed on unchanged.
        CF_FAIL_IF(!url.isLocalFile());
        return GetFileUTI(url.toLocalFile());
    });
}

cf_AutoRef<QString> cf_UniformTypeId::GetUTIPreferredFileExtension(const QString& uti)
{
    return CF_GUARDED(cf_AutoRef<QString>(), [&] {
        CF_FAIL_IF(uti.isNull());
        // The answer is not checked, so a type that declares no extension is not reported.
        return cf_AutoRef<QString>(pf::TypeIdentifiers::preferredExtension(uti));
    });
}

int cf_UniformTypeId::IndexOfTypeInTypeArray(const QString& uti, const QStringList* types,
                                             TypeCompare compare)
{
    return CF_GUARDED(-1, [&] {
        CF_FAIL_IF(uti.isNull() || !types || !compare);
        for (qsizetype i = 0; i < types->size(); ++i)
            if (compare(uti, types->at(i)))
                return static_cast<int>(i);
        // Finding no match is an ordinary answer and is not reported.
        return -1;
    });
}

bool cf_UniformTypeId::TypeEqual(const QString& a, const QString& b)
{
    return pf::TypeIdentifiers::equal(a, b);
}
