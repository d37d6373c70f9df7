#pragma once

#include <string>
#include <vector>

#include "foundation/HORef.h"

// The strings a site draws in place of its merge fields: the display names on screen, the current
// record's values when printing with merge. Each string is UTF-8 and shared through its holder.
using SMergeValues = std::vector<HORef<std::string>>;

// Mail-merge state of a project: the field names its text may refer to, their display form
// "<<name>>", and the values of the record being printed.
class SMergeInfo
{
public:
    // One default field, Field1, and no current values.
    SMergeInfo();

    // Replaces the names by Field1 ... Fieldn; n <= 0 leaves no names.
    void DefaultFieldNames(long n);
    // Shares the given holders as the field names and builds their display forms now; a later
    // change to a shared name shows in the names only.
    void SetFieldNames(const SMergeValues& names);
    // The current values become exactly count entries: the given ones first, then empty strings.
    void SetFieldValues(const SMergeValues& values, long count);

    [[nodiscard]] const SMergeValues& DisplayFieldNames() const { return mDisplayFieldName; }
    [[nodiscard]] const SMergeValues& FieldNames() const { return mFieldName; }
    [[nodiscard]] const SMergeValues& CurFields() const { return mCurFields; }

    // While one lives, the display names of the panel being drawn, so that text can put each record
    // value where its field's display name stands. Per thread.
    class DrawingScope
    {
    public:
        explicit DrawingScope(const SMergeInfo* info);
        ~DrawingScope();
        DrawingScope(const DrawingScope&) = delete;
        DrawingScope& operator=(const DrawingScope&) = delete;

    private:
        const SMergeValues* mPrevious;
    };
    // The display names of the drawing under way, or null.
    [[nodiscard]] static const SMergeValues* DrawingDisplayNames();

    static constexpr const char* sStrLeft = "<<";
    static constexpr const char* sStrRight = ">>";
    static constexpr const char* sStrDefaultField = "Field#";
    static constexpr const char* sStrPlaceholder = "#";

private:
    SMergeValues mDisplayFieldName;
    SMergeValues mFieldName;
    SMergeValues mCurFields;
};
