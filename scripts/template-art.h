#pragma once

// The clip art of a design, chosen by its occasion: the words of scripts/clipart/occasions.tsv that
// each piece belongs with, matched against the design's own words.

#include <array>
#include <optional>

#include <QString>
#include <QStringList>

namespace templateart {

// Three pieces (paths inside the Graphics folder) for a design: those of the theme that its own words
// call for first, then the pieces its own words call for, then those its set's words call for; `turn`
// rotates the last two among themselves so that the designs of a set vary. Empty when no piece of the
// library belongs to the words.
std::optional<std::array<const char*, 3>> choose(const QStringList& ownWords, const QStringList& setWords,
                                                 const std::array<const char*, 3>& themeArt, int turn);

// False (and why) when the occasions table cannot be read.
bool load(const QString& path, QString* error);

} // namespace templateart
