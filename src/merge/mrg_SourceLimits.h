#pragma once

#include <QtGlobal>

// Limits on what a merge source may hold. Real address books and spreadsheet exports hold a few
// thousand records of a few hundred characters (a vCard photo folded into one line is at most a few
// hundred kilobytes), far below each of them; past a limit the rest is left out and said so.
namespace mrg_SourceLimits {

// Only this much of a file is read.
inline constexpr qint64 kMaxFileBytes = 128 * 1024 * 1024;
// Rows of a text file, cards of an address book.
inline constexpr int kMaxRecords = 100'000;
// Characters of one line (a row of a text file, an unfolded vCard line).
inline constexpr qsizetype kMaxLineLength = 4 * 1024 * 1024;
// Values of one row of a text file (an address list exported from a mail program has about 90
// columns).
inline constexpr int kMaxFields = 1'000;
// Values of all rows of a text file together, properties of all cards of an address book (20,000
// people with 100 values each).
inline constexpr qsizetype kMaxValues = 2'000'000;

} // namespace mrg_SourceLimits
