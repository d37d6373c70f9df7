/*
 * Reads a table of clip-art pieces with their words and picks three pieces for a design. load()
 * fills one table shared by the whole file, and choose() ranks its pieces: strong matches with the
 * design's own words first, then matching theme art, then the other matches. The result points
 * into that table, so load() has to come first and must not run again while a result is in use.
 */
#include "template-art.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include <QFile>

namespace templateart {

namespace {

struct Piece
{
    std::string path; // stays where it is: designs hold its characters
    QStringList words;
};

std::deque<Piece>& table()
{
    static std::deque<Piece> pieces;
    return pieces;
}

bool belongs(const Piece& piece, const QStringList& words)
{
    return std::any_of(piece.words.begin(), piece.words.end(),
                       [&words](const QString& word) { return words.contains(word); });
}

} // namespace

bool load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    // Cleared only once the file is open, so a failed open leaves the former pieces in place.
    table().clear();
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // Also drops blank lines, which split into one field.
        if (line.startsWith('#') || fields.size() != 2)
            continue;
        table().push_back({fields[0].toStdString(),
                           QString::fromUtf8(fields[1]).split(QLatin1Char(' '), Qt::SkipEmptyParts)});
    }
    if (table().empty())
        *error = QStringLiteral("no pieces in %1").arg(path);
    return !table().empty();
}

std::optional<std::array<const char*, 3>> choose(const QStringList& ownWords, const QStringList& setWords,
                                                 const std::array<const char*, 3>& themeArt, int turn)
{
    std::vector<const char*> chosen;
    // Compares characters, not pointers, so a path listed twice in the table is taken once.
    const auto take = [&chosen](const char* path) {
        if (std::find_if(chosen.begin(), chosen.end(),
                         [path](const char* c) { return std::strcmp(c, path) == 0; }) == chosen.end())
            chosen.push_back(path);
    };
    // A piece the design's own words name more than once (a bee for honey and bees) is the most its own.
    std::vector<std::pair<long, const char*>> named;
    for (const Piece& piece : table()) {
        // Counts the piece's words, so an own word given twice still counts once.
        const long count = std::count_if(piece.words.begin(), piece.words.end(),
                                         [&ownWords](const QString& word) { return ownWords.contains(word); });
        if (count >= 2)
            named.emplace_back(count, piece.path.c_str());
    }
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [count, path] : named)
        take(path);
    for (const char* path : themeArt)
        for (const Piece& piece : table())
            if (piece.path == path && belongs(piece, ownWords))
                take(piece.path.c_str());
    for (const QStringList* words : {&ownWords, &setWords}) {
        std::vector<const char*> called;
        for (const Piece& piece : table())
            if (belongs(piece, *words))
                called.push_back(piece.path.c_str());
        // With 5 pieces and turn 7 the list starts at index 2; turn must not be negative.
        if (!called.empty())
            std::rotate(called.begin(), called.begin() + turn % int(called.size()), called.end());
        for (const char* path : called)
            take(path);
    }
    if (chosen.empty())
        return std::nullopt;
    std::array<const char*, 3> art{};
    // Two pieces a and b fill the slots as a, b, a.
    for (std::size_t n = 0; n < art.size(); ++n)
        art[n] = chosen[n % chosen.size()];
    return art;
}

} // namespace templateart
