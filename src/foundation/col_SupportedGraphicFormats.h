#pragma once

#include <QString>
#include <QStringList>

// The graphic file formats a user can place, with the drawing engine's graphic type id and mask code.
class col_SupportedGraphicFormats
{
public:
    struct FormatEntry
    {
        const char* uti;
        int category;
        int mask;
    };

    static constexpr int kFormatCount = 9;
    static const FormatEntry sFormatTable[kFormatCount];

    // A null type is reported and is unsupported.
    static const FormatEntry* FindFormatEntry(const QString& uti);
    static bool IsSupportedUTI(const QString& uti);
    // -1 for an unsupported type.
    static int GetGraphicCategoryUTI(const QString& uti);
    static int GetGraphicMaskUTI(const QString& uti);
    // File-name patterns ("*.jpg") of every format, in both letter cases, for file choosers.
    static QStringList FileNamePatterns();
    // The system's localized description; null for an unsupported type.
    static QString GetDescriptionUTI(const QString& uti);
};
