#pragma once

// The layout recipes of template-maker's designs. A recipe places a ground, a title, a body text and a
// clip-art (or photo) region on an area of a panel; a motif arranges the pieces inside that region.
// Recipes are drawn for an upright area and turned for a wide one, so one recipe serves a card front,
// a label and a calendar's heading.

#include <QString>

#include "template-sites.h"
#include "template-themes.h"

class SPanel;

namespace templatelayouts {

constexpr int kRecipeCount = 8;
constexpr int kMotifCount = 6;

// What a design says and shows.
struct Content
{
    QString title;
    QString body;
    bool photos = false; // the art region holds photo frames, the clip art goes round them
};

// Lays the recipe's ground, art or photos in the motif, title and body over the area of the panel,
// turned upside down when asked (flipped). A small wide area (a label) takes the recipe's compact form.
void compose(SPanel& panel, const templatesites::Box& area, int recipe, int motif,
             const templatethemes::Theme& theme, const Content& content, bool flipped);

// A round label: the recipe inside the label's circle, a ring of the accent round it, the ground to the
// edges of the square the sheet cuts the circle from.
void composeRound(SPanel& panel, int recipe, int motif, const templatethemes::Theme& theme,
                  const Content& content, bool flipped);

// A page that is mostly photos: the recipe's arrangement of frames (one to six) over at least half of
// the panel, the title and body beside or under them, clip art in the margins.
void composePhotoPage(SPanel& panel, int recipe, int motif, const templatethemes::Theme& theme,
                      const Content& content);

// A certificate: a frame, the title at the head, a centred wording block (the body's first line, the
// recipient's name on a line, the reason), signature and date lines at the foot, a seal between them.
void composeCertificate(SPanel& panel, int recipe, int motif, const templatethemes::Theme& theme,
                        const Content& content);

// The inside of a folded card: `which` 1 the left face (clip art and a verse), 2 the right face (the
// message), 3 the back (a small piece and a line).
void composeInside(SPanel& panel, int which, int motif, const templatethemes::Theme& theme,
                   const QString& words);

// An envelope: the recipe on its left part with the sender, the addressee's merge fields where the post
// reads them.
void composeEnvelope(SPanel& panel, int recipe, int motif, const templatethemes::Theme& theme,
                     const Content& sender, const QString& addressee);

} // namespace templatelayouts
