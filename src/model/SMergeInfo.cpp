/*
 * Builds the parallel lists of field names and display names, pads a record's values to a wanted
 * count, and publishes display names to the drawing code of one thread. Default names pass through
 * SetFieldNames too, so both lists change together. Scopes save the previous pointer and put it
 * back, so nested ones must end in reverse order.
 */
#include "model/SMergeInfo.h"

#include <algorithm>

namespace {

// Borrowed from the SMergeInfo of the innermost scope, which must outlive that scope.
thread_local const SMergeValues* sDrawingDisplayNames = nullptr;

// Every entry the model hands to sites holds a string, so an empty holder stands for "".
HORef<std::string> nonEmpty(const HORef<std::string>& holder)
{
    return holder ? holder : HORef<std::string>(new std::string);
}

} // namespace

SMergeInfo::SMergeInfo()
{
    DefaultFieldNames(1);
}

void SMergeInfo::DefaultFieldNames(long n)
{
    const std::string pattern = sStrDefaultField;
    const std::size_t placeholder = pattern.find(sStrPlaceholder);
    SMergeValues names;
    for (long number = 1; number <= n; ++number) {
        // Each name starts from a fresh pattern, so the placeholder's position stays valid: n = 2
        // gives Field1 and Field2.
        std::string name = pattern;
        name.replace(placeholder, std::char_traits<char>::length(sStrPlaceholder), std::to_string(number));
        names.emplace_back(new std::string(std::move(name)));
    }
    SetFieldNames(names);
}

void SMergeInfo::SetFieldNames(const SMergeValues& names)
{
    SMergeValues fieldNames;
    SMergeValues displayNames;
    fieldNames.reserve(names.size());
    displayNames.reserve(names.size());
    for (const HORef<std::string>& name : names) {
        fieldNames.push_back(nonEmpty(name));
        displayNames.emplace_back(new std::string(sStrLeft + *fieldNames.back() + sStrRight));
    }
    mFieldName = std::move(fieldNames);
    mDisplayFieldName = std::move(displayNames);
}

void SMergeInfo::SetFieldValues(const SMergeValues& values, long count)
{
    SMergeValues current;
    // A negative count becomes 0 before the unsigned cast. Count 3 with one given value yields
    // that value and two empty strings.
    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
    current.reserve(std::min(wanted, values.size()));
    for (std::size_t i = 0; i < wanted; ++i)
        current.push_back(i < values.size() ? nonEmpty(values[i]) : HORef<std::string>(new std::string));
    mCurFields = std::move(current);
}

SMergeInfo::DrawingScope::DrawingScope(const SMergeInfo* info) : mPrevious(sDrawingDisplayNames)
{
    sDrawingDisplayNames = info ? &info->DisplayFieldNames() : nullptr;
}

SMergeInfo::DrawingScope::~DrawingScope()
{
    sDrawingDisplayNames = mPrevious;
}

const SMergeValues* SMergeInfo::DrawingDisplayNames()
{
    return sDrawingDisplayNames;
}
