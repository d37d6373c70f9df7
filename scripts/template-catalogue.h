#pragma once

// The designed templates template-maker writes: for each project type a set of designs, each a theme,
// a layout recipe and a motif (no two of one type alike), its words and its search text.

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "template-calendars.h"
#include "template-layouts.h"

namespace templatecatalogue {

// How the design fills its panels.
enum class Kind
{
    Page,        // one page: the recipe over the whole panel
    FoldedCard,  // the recipe on the front, verse, message and back on the other faces
    Envelope,    // the recipe beside the sender, the addressee's merge fields in the middle
    Calendar,    // the recipe as the heading over the calendar's cells
    RoundLabel,  // the recipe inside the circle of a round label, a disc behind it
    PhotoPage,   // photos over most of the page, the words and clip art round them
    Certificate, // a title over a centred wording block, the name, signature and date on lines
};

struct Design
{
    QString path; // below the predesigned folder, without the extension
    const char* modelType;
    Kind kind;
    const char* theme;
    int recipe;
    int motif;
    bool flipped;
    templatelayouts::Content content;
    QString searchText;
    QStringList ownWords;        // the design's name and keywords, which choose its clip art first
    QStringList setWords;        // the words its set shares
    int turn = 0;                // its place in the set
    int fold = -1;               // a folded card's fold
    const char* sheet = nullptr; // the label sheet, by the start of its name; the type's first when none
    QString inside[3];           // a folded card's left face, right face and back
    QString addressee;           // an envelope's addressee
    std::optional<templatecalendars::Layout> calendar;
    const char* calendarStyle = nullptr;
};

std::vector<Design> designs();

} // namespace templatecatalogue
