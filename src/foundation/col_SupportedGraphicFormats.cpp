/*
 * Answers questions about a type identifier from one fixed table. The category, mask and support
 * queries all go through FindFormatEntry and turn a missing entry into -1 or false, and the
 * description query first asks whether the type is supported. FileNamePatterns walks the whole
 * table instead.
 */
#include "foundation/col_SupportedGraphicFormats.h"

#include "foundation/cf_Failure.h"
#include "foundation/cf_UniformTypeId.h"
#include "platform/TypeIdentifiers.h"

namespace {

// 0x0400 marks the one vector format the engine interprets; 0x4000 the raster formats and PDF.
constexpr int kVectorMask = 0x0400;
constexpr int kRasterMask = 0x4000;

} // namespace

// A new row needs kFormatCount raised with it: too many rows do not compile, and too few leave
// zeroed rows with a null uti that the loops below still visit. Categories are not unique, since
// 242 stands in two rows, so a category does not lead back to one type.
const col_SupportedGraphicFormats::FormatEntry col_SupportedGraphicFormats::sFormatTable[kFormatCount] = {
    {pf::TypeIdentifiers::kBMP, 238, kRasterMask},
    {pf::TypeIdentifiers::kPNG, 246, kRasterMask},
    {cf_UniformTypeId::kUTTypeEPS, 200, kVectorMask},
    {pf::TypeIdentifiers::kGIF, 239, kRasterMask},
    {pf::TypeIdentifiers::kJPEG, 242, kRasterMask},
    {pf::TypeIdentifiers::kPICT, 244, kRasterMask},
    {pf::TypeIdentifiers::kTIFF, 241, kRasterMask},
    {pf::TypeIdentifiers::kPDF, 245, kRasterMask},
    // JPEG 2000 files and codestreams, and the embedded-graphic cache's reduced pictures: placed as JPEG.
    {pf::TypeIdentifiers::kJPEG2000, 242, kRasterMask},
};

const col_SupportedGraphicFormats::FormatEntry*
col_SupportedGraphicFormats::FindFormatEntry(const QString& uti)
{
    // The return type is spelled out because the body returns both a pointer and nullptr, which
    // deduction would reject.
    return CF_GUARDED(static_cast<const FormatEntry*>(nullptr), [&]() -> const FormatEntry* {
        CF_FAIL_IF(uti.isNull());
        for (const FormatEntry& entry : sFormatTable)
            if (pf::TypeIdentifiers::equal(uti, QLatin1StringView(entry.uti)))
                return &entry;
        return nullptr;
    });
}

bool col_SupportedGraphicFormats::IsSupportedUTI(const QString& uti)
{
    return FindFormatEntry(uti) != nullptr;
}

int col_SupportedGraphicFormats::GetGraphicCategoryUTI(const QString& uti)
{
    const FormatEntry* entry = FindFormatEntry(uti);
    return entry ? entry->category : -1;
}

int col_SupportedGraphicFormats::GetGraphicMaskUTI(const QString& uti)
{
    const FormatEntry* entry = FindFormatEntry(uti);
    return entry ? entry->mask : -1;
}

QString col_SupportedGraphicFormats::GetDescriptionUTI(const QString& uti)
{
    return IsSupportedUTI(uti) ? pf::TypeIdentifiers::description(uti) : QString();
}

QStringList col_SupportedGraphicFormats::FileNamePatterns()
{
    QStringList patterns;
    for (const FormatEntry& entry : sFormatTable)
        for (const QString& extension : pf::TypeIdentifiers::extensions(QLatin1StringView(entry.uti)))
            patterns << QStringLiteral("*.") + extension.toLower()
                     << QStringLiteral("*.") + extension.toUpper();
    // Formats may share an extension, and one without letters is the same in both cases; the first
    // occurrence stays, so table order is kept.
    patterns.removeDuplicates();
    return patterns;
}
