/*
 * Builds the list of designs from tables written into the code: cards, pages, labels, envelopes
 * and calendars. Each builder appends its sets to one shared vector through add(), which works out
 * recipe, motif and turn from an entry's place in its set. Some builders then go back over the
 * designs just added to fill in folds, inside texts, label sheets, addressees or calendar styles.
 * They find these by the vector's size taken before add(), so nothing else may be appended in
 * between. An entry's place in its table is part of its look: moving it changes the design.
 */
#include "template-catalogue.h"

#include <iterator>
#include <span>

namespace templatecatalogue {

namespace {

using templatecalendars::Layout;

// The folds of a folded card (its card type).
constexpr int kTallSide = 0;
constexpr int kTallTop = 1;
constexpr int kWideSide = 2;

// One design of a set: its name, theme, words, and words a person may search for beyond the set's.
struct Entry
{
    // Becomes the last part of the design's path, so two entries of one set need different names.
    // It also goes into the search text and the own words.
    const char* name;
    const char* theme;
    // Goes into the content only, as does the body. A word that people should find has to be in
    // the name or the keywords as well: the search text of the jar titled Dill Pickles has no dill
    // in it.
    const char* title;
    // A QString where the other texts are plain literals, because the certificates put theirs
    // together at run time.
    QString body;
    // Split at spaces, so a phrase such as baby shower is matched as two separate words. Capitals
    // make no difference, since add() lowers them.
    const char* keywords;
    // Left out by entries without photos. The word photo among the keywords does not set it: the
    // photographer's business card has the word but not the flag.
    bool photos = false;
};

// A set of designs of one kind: where they go and what they share.
struct Set
{
    // May hold a slash for a subfolder, as in Greeting Cards/Birthday; add() puts one more before
    // the entry's name.
    const char* folder;
    const char* modelType;
    // Not implied by the model type: MWLB labels are Page except for the jars, which are
    // RoundLabel, and FoldedCard serves both MWGC and MWIN.
    Kind kind;
    // These go into the search text of each design in the set but stay out of its own words,
    // because templateart::choose() ranks a piece called for by the set below one called for by
    // the design itself.
    const char* searchWords;
    // Turns the motifs and, from 6 on, flips the layouts top to bottom: sets that share a page size take
    // different salts, so that no two of their designs are laid out alike.
    int salt;
};

// The names in angle brackets are mail merge fields and stay in the text as written here. The line
// break parts the street from the city line.
const char* const kAddressMerge = "<<HomeStreet>>\n<<HomeCity>>, <<HomeState>> <<HomeZip>>";
// Kept apart from the address because the address labels use it as their title, while the
// envelopes join both into one addressee.
const char* const kNameMerge = "<<FirstName>> <<LastName>>";

// Every set's designs: the n-th design of a set takes recipe n and motif n + salt.
void add(std::vector<Design>& out, const Set& set, std::span<const Entry> entries)
{
    // n counts within the set and not within out, so a set keeps its recipes and motifs when other
    // sets are added, dropped or moved.
    for (int n = 0; n < int(entries.size()); ++n) {
        const Entry& entry = entries[size_t(n)];
        Design design;
        // Greeting Cards/Birthday and Balloon Birthday give Greeting Cards/Birthday/Balloon
        // Birthday.
        design.path = QString::fromUtf8(set.folder) + QLatin1Char('/') + QString::fromUtf8(entry.name);
        design.modelType = set.modelType;
        design.kind = set.kind;
        design.theme = entry.theme;
        // Runs from 0 to 7 for the sets of eight below. A ninth entry would ask for recipe 8, so
        // check what the layouts do with that before a table grows.
        design.recipe = n;
        // Past the sixth design the motifs step on by one more, so that no design repeats an earlier one's.
        design.motif = (n + n / templatelayouts::kMotifCount + set.salt) % templatelayouts::kMotifCount;
        // The salt serves twice. Its remainder shifts the motif above: with six motifs and salt 2,
        // designs 0 to 7 get motifs 2, 3, 4, 5, 0, 1, 3 and 4. Its quotient decides the flip here:
        // salts 0 to 5 stay upright, 6 to 11 are flipped, and 12 would be upright again.
        design.flipped = (set.salt / templatelayouts::kMotifCount) % 2 != 0;
        design.content = {QString::fromUtf8(entry.title), entry.body, entry.photos};
        // Balloon Birthday gives "balloon birthday birthday card greeting balloons party": name,
        // set words, keywords, with repeats kept.
        design.searchText =
            (QString::fromUtf8(entry.name) + QLatin1Char(' ') + QString::fromUtf8(set.searchWords) +
             QLatin1Char(' ') + QString::fromUtf8(entry.keywords))
                .toLower();
        // Lower case because templateart::choose() compares words exactly, so a capital left here
        // would miss a lower-case word of the art table. Skipping empty parts keeps an empty word
        // out of the list when a text is empty or has two spaces in a row. Punctuation stays on,
        // so it's is one word.
        const auto words = [](const QString& text) {
            return text.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        };
        // Garden Honey with the keywords honey bees gives garden, honey, honey, bees. An art piece
        // listed for both honey and bees then counts 2 in choose() and goes ahead of the theme's
        // art.
        design.ownWords =
            words(QString::fromUtf8(entry.name) + QLatin1Char(' ') + QString::fromUtf8(entry.keywords));
        design.setWords = words(QString::fromUtf8(set.searchWords));
        // Moves on by one per design, so that designs calling for the same pieces of art start at
        // different ones. It is never negative, which the remainder in choose() needs.
        design.turn = n;
        out.push_back(design);
    }
}

// Each design's verse for the inside left face and message for the inside right, in the order of the
// designs.
void foldedCards(std::vector<Design>& out, const Set& set, std::span<const Entry> entries,
                 std::span<const char* const> verses, std::span<const char* const> messages)
{
    // Taken before add(), so that the loop below reaches the cards of this set and leaves the
    // earlier ones in out alone.
    const std::size_t first = out.size();
    add(out, set, entries);
    // Five kTallSide, two kTallTop and one kWideSide, so a set of eight cards has that mix
    // whatever its salt. The salt only moves the start: with salt 0 the wide card is design 4,
    // with salt 3 it is design 1.
    static const int kFolds[] = {kTallSide, kTallSide, kTallTop, kTallSide,
                                 kWideSide, kTallSide, kTallTop, kTallSide};
    for (std::size_t n = first; n < out.size(); ++n) {
        Design& design = out[n];
        design.fold = kFolds[(n - first + std::size_t(set.salt)) % std::size(kFolds)];
        // Verses and messages are paired with the entries by place. The remainder starts a short
        // list again instead of reading past its end, but it divides by the list's size, so each
        // list needs at least one text.
        design.inside[0] = QString::fromUtf8(verses[(n - first) % verses.size()]);
        design.inside[1] = QString::fromUtf8(messages[(n - first) % messages.size()]);
        // The same for all folded cards, unlike the two texts before it, so no table carries it.
        design.inside[2] = QStringLiteral("Made by hand, with love");
    }
}

// Six sets of greeting cards and one of invitations, with salts 0 to 6. In each set three tables
// run side by side: entries, verses and messages. To insert, drop or move a design, change all
// three at the same place, or the cards after it get another card's words.
void cards(std::vector<Design>& out)
{
    // Design 4 is the one with a photo, here and in the thanks, holiday, wedding, baby and
    // sympathy sets, so in each of them the photo card takes recipe 4.
    const Entry birthday[8] = {
        {"Balloon Birthday", "Party", "Happy Birthday!", "Make a wish", "balloons party"},
        {"Confetti Birthday", "Confetti", "Let's Celebrate", "Another trip around the sun", "confetti stars"},
        {"Lemonade Birthday", "Lemonade", "Hip Hip Hooray", "It's your birthday", "summer sunny"},
        {"Starry Night Birthday", "Midnight Party", "Happy Birthday", "Shine bright today", "stars night"},
        {"Milestone Birthday", "Party", "Look Who's 30", "Celebrate with us", "photo milestone 30th", true},
        {"Blooming Birthday", "Berry", "Happy Birthday", "Wishing you a year in full bloom",
         "flowers floral"},
        {"Sunny Birthday", "Sunshine", "Have a Sunny Birthday", "Hooray for you", "sun kids child"},
        {"Birthday Surprise", "Rosebud", "A Little Something", "for your birthday", "gift present"},
    };
    // Verse 4 is about turning thirty and fits only the milestone card at place 4; the same goes
    // for message 4.
    const char* const birthdayVerses[8] = {
        "Here's to a day as bright\nas a sky full of balloons.",
        "Another year of you\nis worth every bit of confetti.",
        "Sweet, sunny and a little zesty,\njust like you.",
        "Make a wish on every star\nand may each one come true.",
        "Thirty looks wonderful on you.\nHere's to the best years yet.",
        "May this year bloom\nwith good friends and happy days.",
        "Sunshine, cake and laughter:\neverything a birthday needs.",
        "A little something to say\nyou mean a lot to me.",
    };
    // The newline at the end leaves an empty line under the closing, where a name can go. The
    // blank line before the closing sets it off from the wish.
    const char* const birthdayMessages[8] = {
        "Happy Birthday!\nHope your day floats\nhigh and happy.\n\nWith love,\n",
        "Wishing you a day\nfull of fun and a year\nfull of good things.\n\nCheers,\n",
        "Have the sweetest\nbirthday yet!\n\nLove,\n",
        "May all your wishes\ncome true this year.\n\nWith love,\n",
        "Here's to thirty and\nall the fun still to come.\n\nCheers,\n",
        "Happy Birthday!\nMay your day be as lovely\nas you are.\n\nWarmly,\n",
        "Hip hip hooray,\nit's your special day!\n\nLove,\n",
        "Hope you enjoy\nthis little something\nas much as I enjoy you.\n\nHugs,\n",
    };
    // Salt 0 starts kFolds at its first entry: Lemonade Birthday and Sunny Birthday get kTallTop,
    // Milestone Birthday gets kWideSide and the other five get kTallSide.
    foldedCards(out, {"Greeting Cards/Birthday", "MWGC", Kind::FoldedCard, "birthday card greeting", 0},
                birthday, birthdayVerses, birthdayMessages);

    // The teacher card at place 6 and the gift card at place 7 have verses and messages about a
    // school year and a present, which would read wrongly on the other cards.
    const Entry thanks[8] = {
        {"Garden Thanks", "Garden", "Thank You", "from the bottom of my heart", "garden flowers gratitude"},
        {"Kraft Paper Thanks", "Kraft", "Thanks a Bunch", "You made my day", "rustic kraft leaves"},
        {"Sunny Thanks", "Sunny Thanks", "Thank You So Much", "You brighten every day", "sun gratitude"},
        {"Sage Gratitude", "Sage", "With Gratitude", "for your kindness", "gratitude leaves"},
        {"Photo Thanks", "Blush", "Thank You", "for sharing our day", "photo wedding shower", true},
        {"Citrus Thanks", "Citrus", "Many Thanks", "You're the best", "bright fresh citrus fruit"},
        {"Teacher Thanks", "Classic Navy", "Thank You, Teacher", "for a wonderful year", "teacher school"},
        {"Gift Thanks", "Harvest", "Thanks for the Gift", "It was just what I wanted", "gift present"},
    };
    const char* const thanksVerses[8] = {
        "Your kindness grew\ninto something lovely.",
        "Simple words, sincerely meant:\nthank you.",
        "You brought the sunshine\nwhen I needed it most.",
        "Grateful for your thoughtfulness,\ntoday and always.",
        "Thank you for being part of our day\nand for every smile you brought.",
        "You made everything\na little brighter.",
        "Thank you for your patience,\nyour lessons and your care.",
        "The gift was lovely,\nand so is the thought behind it.",
    };
    const char* const thanksMessages[8] = {
        "Thank you for\nyour kindness.\nIt meant so much.\n\nWarmly,\n",
        "Thanks a bunch\nfor everything you did.\n\nBest,\n",
        "Thank you for\nbrightening my day.\n\nWith thanks,\n",
        "With heartfelt thanks\nfor your thoughtfulness.\n\nSincerely,\n",
        "Thank you for celebrating\nwith us and for\nyour generous gift.\n\nWith love,\n",
        "You're the best.\nThank you for\nall your help!\n\nCheers,\n",
        "Thank you for a\nwonderful school year.\nWe'll miss you!\n\nFondly,\n",
        "Thank you for the\nlovely gift. I use it\nevery day.\n\nWarmly,\n",
    };
    // Salt 1 starts the motifs at 1, so design 0 here differs from design 0 of the birthday set
    // although both take recipe 0. The wide fold moves to design 3, Sage Gratitude.
    foldedCards(out, {"Greeting Cards/Thank You", "MWGC", Kind::FoldedCard, "thank you thanks card", 1},
                thanks, thanksVerses, thanksMessages);

    // New Year and Thanksgiving cards are in this set too, at places 5 and 7. That is why
    // christmas is a keyword of single entries and not one of the set's words, which would make
    // Christmas art a match for those two as well.
    const Entry holiday[8] = {
        {"Winter Greetings", "Winter", "Warm Winter Wishes", "and a happy new year", "winter snow season"},
        {"Evergreen Christmas", "Evergreen", "Merry Christmas", "Peace on earth", "christmas xmas tree"},
        {"Candy Cane Christmas", "Candy Cane", "Happy Holidays", "Sweet wishes to you",
         "christmas candy gifts"},
        {"Silent Night", "Silent Night", "Silent Night", "All is calm, all is bright",
         "christmas star night"},
        {"Family Holiday Photo", "Winter", "Season's Greetings", "from our family to yours",
         "christmas photo family", true},
        {"Golden New Year", "Gold Seal", "Happy New Year", "Cheers to the year ahead",
         "new year celebration"},
        {"Joyful Christmas", "Candy Cane", "Joy to the World", "Merry Christmas", "christmas joy"},
        {"Thanksgiving Harvest", "Harvest", "Happy Thanksgiving", "Grateful for you",
         "thanksgiving autumn fall"},
    };
    // Verse 5 speaks of the year ahead and verse 7 of counting blessings, so they have to stay
    // level with the New Year and Thanksgiving entries.
    const char* const holidayVerses[8] = {
        "May the season bring you\nwarmth, rest and good company.",
        "Wishing you a Christmas\nas evergreen as friendship.",
        "Sweet treats, bright lights\nand the people you love.",
        "May peace fill your home\non every quiet winter night.",
        "From our house to yours,\nwith love this season.",
        "Here's to new chances, new joys\nand a happy year ahead.",
        "May your days be merry\nand your heart be light.",
        "Counting our blessings,\nand you are one of them.",
    };
    const char* const holidayMessages[8] = {
        "Wishing you warmth\nand a happy new year.\n\nWith love,\n",
        "Merry Christmas\nand best wishes\nfor the new year.\n\nWarmly,\n",
        "Happy holidays\nfrom our home to yours!\n\nCheers,\n",
        "Wishing you a calm\nand peaceful Christmas.\n\nWith love,\n",
        "Season's greetings\nfrom all of us!\n\nLove,\n",
        "Happy New Year!\nMay it bring you health\nand happiness.\n\nCheers,\n",
        "Joy to you and yours\nthis Christmas.\n\nWarmly,\n",
        "Happy Thanksgiving!\nWe're thankful for you.\n\nWith love,\n",
    };
    // With salt 2, design 0 takes motif 2 and kFolds[2], which is kTallTop, and design 2 becomes
    // the wide card.
    foldedCards(out, {"Greeting Cards/Holiday", "MWGC", Kind::FoldedCard, "holiday card season greetings", 2},
                holiday, holidayVerses, holidayMessages);

    // Navy Anniversary has no wedding among its own words. The word reaches it through the set, so
    // it is still in the card's search text, but wedding art ranks lower for it than anniversary
    // art.
    const Entry wedding[8] = {
        {"Ivory Wedding", "Ivory", "Congratulations", "on your wedding day", "marriage bride groom"},
        {"Blush Wedding", "Blush", "Happily Ever After", "Best wishes to the newlyweds", "marriage roses"},
        {"Sage Wedding", "Sage", "Mr & Mrs", "A lifetime of love", "marriage leaves"},
        {"Golden Wedding", "Gold Seal", "Best Wishes", "on your wedding", "marriage gold elegant"},
        {"Wedding Photo", "Ivory", "Just Married", "Emma & James", "photo marriage newlyweds", true},
        {"Lavender Wedding", "Lavender", "Love & Happiness", "Today and always", "marriage lavender"},
        {"Navy Anniversary", "Classic Navy", "Happy Anniversary", "Here's to many more years",
         "anniversary marriage"},
        {"Garden Wedding", "Garden", "To the Happy Couple", "Cheers to love", "marriage garden flowers"},
    };
    // Verse 6 counts the years of a marriage and belongs to the anniversary card at place 6, as
    // does message 6.
    const char* const weddingVerses[8] = {
        "Two hearts, one home,\na story just beginning.",
        "May your love grow sweeter\nwith every passing year.",
        "Wishing you a marriage\nrooted in kindness and joy.",
        "To a love that shines like gold\nthrough all the years.",
        "A beautiful day\nfor a beautiful couple.",
        "Love and happiness,\ntoday and every day after.",
        "Another year together,\nanother year of love.",
        "May your life together\nbe full of blossoms.",
    };
    const char* const weddingMessages[8] = {
        "Congratulations on\nyour wedding day!\n\nWith love,\n",
        "Wishing you\nhappily ever after.\n\nWarmly,\n",
        "Best wishes\nto the new Mr & Mrs!\n\nLove,\n",
        "Wishing you a lifetime\nof love and laughter.\n\nWith best wishes,\n",
        "Congratulations\nto the newlyweds!\n\nCheers,\n",
        "Love and happiness\nto you both,\ntoday and always.\n\nWarmly,\n",
        "Happy Anniversary!\nHere's to many more.\n\nWith love,\n",
        "Cheers to the\nhappy couple!\n\nLove,\n",
    };
    // Salt 3 gives the motifs 3, 4, 5, 0, 1, 2, 4 and 5 when there are six, and puts the wide fold
    // on design 1, Blush Wedding.
    foldedCards(out, {"Greeting Cards/Wedding", "MWGC", Kind::FoldedCard, "wedding card", 3}, wedding,
                weddingVerses, weddingMessages);

    // The set has newborn among its words already, yet most entries repeat it as a keyword. Only
    // there does it become an own word, which choose() ranks above a word of the set.
    const Entry baby[8] = {
        {"Little One", "Powder Blue", "Welcome, Little One", "Congratulations on your new arrival",
         "boy newborn"},
        {"It's a Girl", "Rosebud", "It's a Girl!", "Welcome to the world", "girl newborn"},
        {"Hello Sunshine", "Sunshine", "Hello, Sunshine", "A bright new arrival", "newborn sun"},
        {"Twinkle Star", "Powder Blue", "Twinkle Twinkle", "Little star", "stars nursery"},
        {"First Photo", "Rosebud", "Hello, World", "Our newest family member",
         "photo newborn birth announcement", true},
        {"Oh Baby", "Lemonade", "Oh Baby!", "Congratulations", "newborn shower"},
        {"Sweet Baby", "Citrus", "Sweet Baby", "So much love in such a small package", "newborn"},
        {"New Arrival", "Sunshine", "New Arrival", "Counting fingers and toes", "newborn birth"},
    };
    const char* const babyVerses[8] = {
        "Tiny hands, tiny feet,\na whole new world of love.",
        "Sugar, spice and everything nice:\nwelcome, little one.",
        "A new little light\nhas come into the world.",
        "Twinkle, twinkle, little star,\nhow loved you already are.",
        "Ten little fingers, ten little toes\nand more love than anyone knows.",
        "Get ready for sleepless nights\nand the sweetest days.",
        "So small, so sweet,\nso very loved.",
        "The newest member of the family\nhas arrived at last.",
    };
    // Messages 0 and 1 name a boy and a girl and belong to the first two entries; the others suit
    // either.
    const char* const babyMessages[8] = {
        "Congratulations on\nyour baby boy!\n\nWith love,\n",
        "Congratulations on\nyour baby girl!\n\nWith love,\n",
        "Welcome to\nyour little sunshine!\n\nWarmly,\n",
        "Congratulations on\nyour little star!\n\nLove,\n",
        "Welcome to the family,\nlittle one!\n\nWith love,\n",
        "Oh baby! Best wishes\nto the growing family.\n\nCheers,\n",
        "So happy for you all.\nCongratulations!\n\nLove,\n",
        "Welcome to the world,\nlittle one!\n\nWarmly,\n",
    };
    // With salt 4 the first card, Little One, is the wide one: (0 + 4) % 8 picks kFolds[4].
    foldedCards(out, {"Greeting Cards/Baby", "MWGC", Kind::FoldedCard, "baby card newborn", 4}, baby,
                babyVerses, babyMessages);

    // The keywords get well of the last entry are split at the space and count as two own words,
    // get and well.
    const Entry sympathy[8] = {
        {"With Sympathy", "Dove", "With Sympathy", "Thinking of you", "condolence loss"},
        {"Thinking of You", "Lavender", "Thinking of You", "and holding you close", "condolence comfort"},
        {"In Loving Memory", "Dawn", "In Loving Memory", "Forever in our hearts", "memorial remembrance"},
        {"Deepest Sympathy", "Ivory", "With Deepest Sympathy", "May peace be with you", "condolence"},
        {"Remembering", "Dove", "Remembering", "A life well loved", "memorial photo", true},
        {"Peace and Comfort", "Lavender", "Peace and Comfort", "in this difficult time",
         "condolence comfort"},
        {"Forever in Our Hearts", "Dawn", "Forever in Our Hearts", "With love", "memorial remembrance"},
        {"Sending Love", "Garden", "Sending Love", "and gentle thoughts", "comfort get well"},
    };
    // Verse 0 is the only one of all the card sets that runs to three lines, so it is the one to
    // try when the room for the verse changes.
    const char* const sympathyVerses[8] = {
        "Those we love\nremain with us\nin every quiet moment.",
        "Holding you close in thought\nand wishing you comfort.",
        "A life so beautifully lived\ndeserves to be remembered.",
        "May the love of those around you\ncarry you through the days ahead.",
        "Memories are treasures\nno one can take away.",
        "May peace find you\nin this difficult time.",
        "Gone from our sight\nbut never from our hearts.",
        "Sending gentle thoughts\nand all our love your way.",
    };
    // These stop after a blank line with no closing such as Love, unlike the messages of the other
    // greeting cards.
    const char* const sympathyMessages[8] = {
        "With heartfelt sympathy\nand warm thoughts.\n\n",
        "Thinking of you\nand sending comfort.\n\n",
        "Remembering with you\na life well loved.\n\n",
        "With deepest sympathy\nto you and your family.\n\n",
        "Sharing your sorrow\nand your memories.\n\n",
        "Wishing you peace\nand comfort.\n\n",
        "Forever remembered,\nforever loved.\n\n",
        "Sending love\nand gentle thoughts.\n\n",
    };
    // Salt 5 is the last that leaves the layouts upright when there are six motifs. It puts the
    // wide fold on design 7, since 7 + 5 = 12 and 12 % 8 = 4.
    foldedCards(out, {"Greeting Cards/Sympathy", "MWGC", Kind::FoldedCard, "sympathy card condolence", 5},
                sympathy, sympathyVerses, sympathyMessages);

    // The wedding invitation has a body of two lines and the others have one, so the front of a
    // folded card cannot count on a single line under the title.
    const Entry invitations[8] = {
        {"Garden Party", "Garden", "You're Invited", "to a garden party", "summer invite"},
        {"Birthday Party", "Party", "Join the Party!", "It's a birthday", "birthday invite kids"},
        {"Wedding Invitation", "Ivory", "Together with Their Families",
         "Emma & James\ninvite you to celebrate their marriage", "wedding marriage invite"},
        {"Baby Shower", "Rosebud", "Baby Shower", "for Anna", "baby shower invite"},
        {"Holiday Open House", "Evergreen", "Holiday Open House", "Come celebrate the season",
         "christmas holiday party invite"},
        {"Graduation Party", "Classic Navy", "Graduation Party", "Class of 2026", "graduation invite"},
        {"Pool Party", "Seaside", "Pool Party!", "Bring your towel", "summer swim invite"},
        {"Dinner Party", "Harvest", "Dinner Party", "An evening with friends", "dinner invite friends"},
    };
    const char* const invitationsVerses[8] = {
        "Sunshine, flowers and good friends:\nplease join us.",
        "Cake, games and plenty of fun:\nwe'd love to see you there.",
        "Two families, one celebration:\nplease share our joy.",
        "Join us to shower\nthe mother-to-be with love.",
        "Warm drinks, bright lights\nand an open door.",
        "The tassel was worth the hassle:\ncome celebrate with us.",
        "Sun, splashes\nand cool drinks by the water.",
        "Good friends, good food\nand a reason to gather.",
    };
    // The facts of the event take the place of a greeting here: day, time and place, then a blank
    // line and a last note. There is no closing and no newline at the end, as nobody signs below.
    const char* const invitationsMessages[8] = {
        "Saturday, June 13\n2 o'clock in the afternoon\n12 Elm Street, Springfield\n\nPlease reply to Anna\n(555) 014-2290",
        "Saturday, May 9\n1 to 4 in the afternoon\n48 Maple Avenue\n\nPlease reply to Sam's mom\n(555) 014-7731",
        "Saturday, the thirteenth of June\nat four o'clock\nRiverside Gardens, Springfield\n\nReception to follow",
        "Sunday, April 19\n11 o'clock in the morning\n7 Oak Lane\n\nPlease reply to Mia\n(555) 014-3382",
        "Saturday, December 12\nfrom 5 o'clock\n21 Birch Road\n\nDrop by any time!",
        "Friday, June 26\n6 o'clock in the evening\nThe Lakeside Pavilion\n\nPlease reply to Jordan\n(555) 014-8810",
        "Saturday, July 18\n2 to 6 in the afternoon\n5 Harbor View\n\nSwimsuits and towels!",
        "Friday, October 2\n7 o'clock in the evening\n30 Cedar Court\n\nPlease reply by September 25",
    };
    // Salt 6 turns the flip on. The invitations take the same motifs as the birthday cards at salt
    // 0, but with the layouts turned top to bottom. The folds differ as well: 6 + 6 = 12 and 12 %
    // 8 = 4 make Pool Party the wide one.
    foldedCards(out, {"Invitations", "MWIN", Kind::FoldedCard, "invitation invite party", 6}, invitations,
                invitationsVerses, invitationsMessages);
}

// Seven sets that need nothing beyond what add() fills in, so each is one table and one call.
// There are no side tables to keep in step, but an entry that moves still takes the recipe, motif
// and turn of its new place.
void pages(std::vector<Design>& out)
{
    // Places 3 and 7 have the photo flag, so a set of Kind::Page can mix designs with and without
    // photos.
    const Entry postcards[8] = {
        {"Seaside Postcard", "Seaside", "Greetings from the Sea", "Sun, sand and salty air",
         "beach ocean travel holiday"},
        {"Moving Announcement", "Lemonade", "We've Moved!", "Our new address:\n48 Maple Avenue, Springfield",
         "moving new home address"},
        {"Save the Date", "Blush", "Save the Date", "Emma & James\nJune 13, 2027", "wedding save the date"},
        {"Wish You Were Here", "Seaside", "Wish You Were Here", "Love from the coast",
         "vacation travel photo", true},
        {"Holiday Postcard", "Winter", "Season's Greetings", "Warm wishes from our home to yours",
         "christmas winter holiday"},
        {"Thank You Postcard", "Garden", "Thank You!", "You made our day special", "thank you thanks"},
        {"Open House Postcard", "Slate", "Open House", "Sunday, 1 to 4 pm\n48 Maple Avenue",
         "real estate house"},
        {"Reunion Postcard", "Harvest", "Family Reunion", "July 4, 2026 at Lakeside Park",
         "family reunion photo picnic summer", true},
    };
    add(out, {"Postcards", "MWPC", Kind::Page, "postcard post card", 0}, postcards);

    // All eight set the photo flag, in step with Kind::PhotoPage; the scrapbooks do the same. A
    // new entry in either table needs the flag too, as the kind does not set it.
    const Entry photoCards[8] = {
        {"Family Photo Card", "Winter", "Happy Holidays", "from the Parker family",
         "christmas holiday family", true},
        {"Graduate Photo Card", "Classic Navy", "Congratulations, Graduate", "Class of 2026", "graduation",
         true},
        {"Birthday Photo Card", "Confetti", "Happy Birthday", "Love, all of us", "birthday", true},
        {"Newlyweds Photo Card", "Ivory", "Just Married", "Emma & James", "wedding marriage", true},
        {"Baby Photo Card", "Powder Blue", "Hello, World", "Born June 2, 2026", "baby birth announcement",
         true},
        {"Thank You Photo Card", "Garden", "Thank You", "for celebrating with us", "thank you thanks", true},
        {"Summer Photo Card", "Seaside", "Summer Memories", "Lakeside, 2026", "vacation travel", true},
        {"New Year Photo Card", "Gold Seal", "Happy New Year", "Cheers to 2027", "new year celebration",
         true},
    };
    // With six motifs, salt 11 starts them at 5 (11 % 6) and flips the layouts (11 / 6 = 1). The
    // scrapbooks, the other photo pages, have salt 10 and start at 4.
    add(out, {"Photo Cards", "MWPD", Kind::PhotoPage, "photo card picture", 11}, photoCards);

    // Three entries repeat poster, which the set has as well. For those it is an own word and
    // counts towards the two matches that put a piece of art first.
    const Entry signs[8] = {
        {"Yard Sale", "Lemonade", "YARD SALE", "Saturday 8 am to 2 pm\n12 Elm Street",
         "garage sale poster home directions"},
        {"Welcome Sign", "Garden", "Welcome", "Please come in", "door greeting poster home"},
        {"Birthday Sign", "Party", "Happy Birthday", "Party this way", "birthday party poster"},
        {"Lemonade Stand", "Citrus", "Fresh Lemonade", "50 cents a cup", "kids stand summer lemonade citrus"},
        {"Bake Sale", "Harvest", "Bake Sale", "Cookies, pies and muffins",
         "school fundraiser baking bakery cookies"},
        {"Open House Sign", "Slate", "Open House", "This way", "real estate house home"},
        {"Wedding Welcome Sign", "Ivory", "Welcome to Our Wedding", "Emma & James", "wedding reception"},
        {"Quiet Please", "Dove", "Quiet Please", "Meeting in progress", "office door"},
    };
    // Salts 7 to 11 go to the signs, certificates, shirts, scrapbooks and photo cards in that
    // order, so with six motifs all five sets are flipped and start at different motifs.
    add(out, {"Signs", "MWSN", Kind::Page, "sign poster", 7}, signs);

    // The reason carries on the sentence that the name begins, so it starts with a verb, as in
    // "has completed the course". Keep line breaks out of it, or the body no longer has its three
    // lines.
    const auto certificate = [](const char* reason) {
        // The opening, the recipient's name and the reason, a line each.
        return QStringLiteral("This certifies that\nJordan Lee\n%1").arg(QString::fromUtf8(reason));
    };
    const Entry certificates[8] = {
        {"Achievement Certificate", "Gold Seal", "Certificate of Achievement",
         certificate("has achieved excellence"), "award achievement"},
        {"Appreciation Certificate", "Classic Navy", "Certificate of Appreciation",
         certificate("is thanked for outstanding service"), "award thanks"},
        {"Completion Certificate", "Sage", "Certificate of Completion",
         certificate("has completed the course"), "course diploma graduation study"},
        {"Reading Champion", "Party", "Reading Champion", certificate("read 50 books this year"),
         "school kids award"},
        {"Employee of the Month", "Berry", "Employee of the Month", certificate("for June 2026"),
         "work office award employee"},
        {"Swim Award", "Seaside", "Swim Star", certificate("swam the length of the pool"),
         "sports kids award swim"},
        {"Perfect Attendance", "Slate", "Perfect Attendance", certificate("never missed a day"),
         "school award"},
        {"Gift Certificate", "Harvest", "Gift Certificate", certificate("is treated to dinner for two"),
         "gift voucher"},
    };
    // This is the only set of Kind::Certificate, and its bodies are the ones built by the lambda
    // above. An entry with a plain one-line body would break the pattern the kind's other designs
    // share.
    add(out, {"Certificates", "MWCT", Kind::Certificate, "certificate award", 8}, certificates);

    const Entry scrapbooks[8] = {
        {"Lake Summer", "Seaside", "Summer at the Lake", "July 2026", "vacation beach", true},
        {"Birthday Bash", "Party", "Birthday Bash", "Sam turns 7", "birthday party", true},
        {"Snow Day", "Winter", "Snow Day!", "January 2026", "winter christmas", true},
        {"In the Garden", "Garden", "In the Garden", "Our first tomatoes", "garden spring", true},
        {"First Year", "Powder Blue", "Baby's First Year", "Month by month", "baby", true},
        {"Wedding Day", "Ivory", "Our Wedding Day", "June 13, 2026", "wedding marriage", true},
        {"Family Reunion", "Harvest", "Family Reunion", "All 32 of us", "family picnic summer", true},
        {"Road Trip", "Citrus", "Road Trip", "1,200 miles of fun", "travel vacation", true},
    };
    add(out, {"Scrapbooks", "MWSB", Kind::PhotoPage, "scrapbook page photos memories", 10}, scrapbooks);

    // Little Sunshine has an empty body, so the code that lays out a page has to cope with a title
    // alone. The calendars need the same.
    const Entry shirts[8] = {
        {"Best Dad", "Classic Navy", "Best Dad Ever", "Since 2010", "father's day dad best"},
        {"Birthday Crew", "Party", "Birthday Crew", "Sam's 7th", "birthday party"},
        {"Reunion Shirt", "Harvest", "Parker Family Reunion", "2026", "family reunion"},
        {"Beach Shirt", "Seaside", "Beach Days", "Salt in the air, sand in my hair", "summer beach"},
        {"Team Bride", "Blush", "Team Bride", "June 13", "wedding bachelorette"},
        {"Little Sunshine", "Sunshine", "Little Sunshine", "", "kids baby"},
        {"Garden Club", "Garden", "Garden Club", "Grow your own", "garden"},
        {"Holiday Cheer", "Candy Cane", "Holiday Cheer", "Merry and bright", "christmas holiday"},
    };
    // Only spaces part the words, so t-shirt and iron-on stay whole and match only when written
    // with the hyphen.
    add(out, {"Shirt Transfers", "MWTS", Kind::Page, "shirt transfer t-shirt iron-on", 9}, shirts);

    // The entry's name gives the trade and the title gives who or what the card is for, so the
    // trade gets into the search text without any keyword. Bodies have two or three lines, as some
    // cards leave out the last line of contact details.
    const Entry businessCards[8] = {
        {"Garden Designer", "Garden", "Alex Morgan", "Garden Design\n(555) 014-2290\nalex@example.com",
         "gardener"},
        {"Navy Consultant", "Classic Navy", "Jordan Lee", "Consulting\n(555) 013-7781\njordan@example.com",
         "corporate professional office business ideas"},
        {"Baker", "Harvest", "Sam's Bakery", "Fresh bread daily\n(555) 016-4410\n48 Maple Avenue",
         "bakery food"},
        {"Photographer", "Slate", "Riley Chen", "Photography\n(555) 011-9032\nriley@example.com",
         "photo studio travel landscape"},
        {"Florist", "Blush", "Petal & Stem", "Flowers for every day\n(555) 012-5567", "flowers florist"},
        {"Surf School", "Seaside", "Wave Riders", "Surf lessons\n(555) 017-3301", "beach surf"},
        {"Tutor", "Citrus", "Casey Brooks", "Math & Reading Tutor\n(555) 018-2244", "teacher school"},
        {"Event Planner", "Berry", "Taylor Reed", "Events & Parties\n(555) 019-6670\ntaylor@example.com",
         "party planner"},
    };
    // Salt 0 is used again here, by the postcards, the envelopes, the monthly calendars and three
    // of the label sets. By the rule at Set::salt, that holds only while these have different page
    // sizes.
    add(out, {"Business Cards", "MWBC", Kind::Page, "business card contact", 0}, businessCards);
}

// Four sets of one model type for four label sheets. Set has no field for the sheet, so its name
// is filled in after each add().
void labels(std::vector<Design>& out)
{
    // Marks the designs from the given place to the end of out, so it has to run straight after
    // the add() of its set. Called one set later, it would name the next set's labels too.
    const auto sheet = [&out](std::size_t from, const char* name) {
        for (std::size_t n = from; n < out.size(); ++n)
            out[n].sheet = name;
    };
    // Taken again before each add(). An old value would give the earlier labels the name of the
    // later sheet.
    std::size_t first = out.size();
    // The eight labels share one merge text and differ in name, theme and keywords alone, so their
    // looks come from the theme, the layout and the art.
    const Entry address[8] = {
        {"Navy Address Label", "Classic Navy", kNameMerge, kAddressMerge, "mailing"},
        {"Garden Address Label", "Garden", kNameMerge, kAddressMerge, "flowers mailing"},
        {"Holiday Address Label", "Evergreen", kNameMerge, kAddressMerge, "christmas holiday mailing"},
        {"Party Address Label", "Party", kNameMerge, kAddressMerge, "birthday invitation mailing"},
        {"Wedding Address Label", "Ivory", kNameMerge, kAddressMerge, "wedding invitation mailing"},
        {"Seaside Address Label", "Seaside", kNameMerge, kAddressMerge, "mailing beach"},
        {"Kraft Address Label", "Kraft", kNameMerge, kAddressMerge, "rustic mailing"},
        {"Slate Address Label", "Slate", kNameMerge, kAddressMerge, "business mailing"},
    };
    add(out, {"Labels/Address", "MWLB", Kind::Page, "address label labels mail merge", 0}, address);
    sheet(first, "Address labels, 1 x 2-5/8");

    first = out.size();
    // Fixed text without merge fields, since the sender stays the same while the people written to
    // change.
    const char* const family = "The Parker Family";
    const char* const home = "12 Elm Street\nSpringfield, IL 62704";
    const Entry returns[8] = {
        {"Return Address", "Classic Navy", "Jordan Lee", home, "office"},
        {"Garden Return Address", "Garden", family, home, "flowers"},
        {"Holiday Return Address", "Winter", family, home, "christmas holiday"},
        {"Star Return Address", "Confetti", family, home, "stars"},
        {"Wedding Return Address", "Blush", "Emma & James", home, "wedding"},
        {"Sunny Return Address", "Sunshine", family, home, "sun"},
        {"Kraft Return Address", "Kraft", family, home, "rustic"},
        {"Slate Return Address", "Slate", family, home, "business"},
    };
    add(out, {"Labels/Return Address", "MWLB", Kind::Page, "return address label labels sender", 0}, returns);
    sheet(first, "Return labels");

    first = out.size();
    // The same text as kNameMerge and kAddressMerge joined by a line break, which is what
    // envelopes() puts together, so a changed field name has to be changed here too. The person's
    // name is in the body because the title holds a heading such as SHIP TO.
    const char* const shipTo =
        "<<FirstName>> <<LastName>>\n<<HomeStreet>>\n<<HomeCity>>, <<HomeState>> <<HomeZip>>";
    const Entry shipping[8] = {
        {"Ship To Label", "Slate", "SHIP TO", shipTo, "package parcel box"},
        {"Handle With Care", "Berry", "HANDLE WITH CARE", shipTo, "fragile parcel delivery"},
        {"Holiday Shipping Label", "Candy Cane", "Holiday Delivery", shipTo, "christmas gift parcel"},
        {"Garden Shipping Label", "Garden", "Fresh From the Garden", shipTo, "seeds parcel garden"},
        {"Kraft Shipping Label", "Kraft", "Special Delivery", shipTo, "parcel rustic delivery"},
        {"Express Label", "Lemonade", "PRIORITY", shipTo, "express parcel delivery"},
        {"Gift Shipping Label", "Confetti", "A Gift For You", shipTo, "present parcel"},
        {"Navy Shipping Label", "Classic Navy", "DELIVER TO", shipTo, "parcel business"},
    };
    add(out, {"Labels/Shipping", "MWLB", Kind::Page, "shipping label labels package mail merge", 0},
        shipping);
    sheet(first, "Shipping labels");

    first = out.size();
    const Entry jars[8] = {
        {"Strawberry Jam", "Berry", "Strawberry Jam", "Homemade, summer 2026", "preserves fruit"},
        {"Garden Honey", "Sunshine", "Garden Honey", "From our hives", "honey bees"},
        {"Pickles", "Citrus", "Dill Pickles", "Crunchy and homemade", "pickled cucumbers garden vegetables"},
        {"Apple Butter", "Harvest", "Apple Butter", "Autumn 2026", "preserves fall"},
        {"Marmalade", "Lemonade", "Lemon Marmalade", "Made with love", "citrus orange"},
        {"Herb Salt", "Sage", "Herb Salt", "Rosemary and thyme", "spices herbs kitchen"},
        {"Holiday Cookies", "Candy Cane", "Holiday Cookies", "Baked with love", "christmas gift baking"},
        {"Peach Preserves", "Sunny Thanks", "Peach Preserves", "Homemade, summer 2026", "preserves fruit"},
    };
    // The jars are the one label set with round labels. Salt 6 gives them the same motifs as the
    // three sets at salt 0, but flipped.
    add(out, {"Labels/Jar", "MWLB", Kind::RoundLabel, "jar label labels kitchen homemade canning round", 6},
        jars);
    sheet(first, "Round labels, 2-1/2 in");
}

// Title and body hold the sender as fixed text, and the addressee holds the merge fields. The
// address labels differ: their title and body are themselves the merge text.
void envelopes(std::vector<Design>& out)
{
    const char* const sender = "12 Elm Street\nSpringfield, IL 62704";
    const Entry entries[8] = {
        {"Elegant Envelope", "Blush", "Emma & James", sender, "wedding elegant"},
        {"Birthday Envelope", "Party", "The Parker Family", sender, "birthday party"},
        {"Holiday Envelope", "Evergreen", "The Parker Family", sender, "christmas holiday"},
        {"Wedding Envelope", "Ivory", "Emma & James", sender, "wedding invitation"},
        {"Garden Envelope", "Garden", "The Parker Family", sender, "flowers"},
        {"Business Envelope", "Classic Navy", "Jordan Lee Consulting", sender, "office business"},
        {"Seaside Envelope", "Seaside", "The Parker Family", sender, "summer beach"},
        {"Baby Envelope", "Powder Blue", "The Parker Family", sender, "baby shower"},
    };
    const std::size_t first = out.size();
    add(out, {"Envelopes", "MWEN", Kind::Envelope, "envelope mail merge", 0}, entries);
    // Comes to three lines for each envelope: name, street, and city with state and zip. It is the
    // same for the whole set, so the entries do not carry it.
    for (std::size_t n = first; n < out.size(); ++n)
        out[n].addressee =
            QString::fromUtf8(kNameMerge) + QLatin1Char('\n') + QString::fromUtf8(kAddressMerge);
}

// Builds three sets in one loop over two tables: kinds has what a set shares, lists has its
// designs.
void calendars(std::vector<Design>& out)
{
    struct Pages
    {
        const char* folder;
        Layout layout;
        const char* words;
        // A style names a suite only together with the layout: templatecalendars::suiteName()
        // makes monthly.bold or yearly.grid of them. All three layouts have classic and modern,
        // while the third style differs, so styles cannot be swapped between rows freely. layOut()
        // returns false for a suite it cannot find.
        const char* styles[3];
        int salt;
    };
    // In the same order as lists below. The Layout enum puts yearly first, but that does no harm,
    // as each row names its own layout.
    const Pages kinds[] = {
        {"Calendars/Monthly",
         Layout::Monthly,
         "calendar monthly month planner",
         {"classic", "modern", "bold"},
         0},
        {"Calendars/Yearly",
         Layout::Yearly,
         "calendar yearly year planner",
         {"classic", "modern", "grid"},
         2},
        {"Calendars/Weekly",
         Layout::Weekly,
         "calendar weekly week planner",
         {"classic", "modern", "planner"},
         4},
    };
    // The bodies are empty in all three calendar tables; a title is all the text that these
    // designs bring along.
    const Entry monthly[8] = {
        {"Family Calendar", "Seaside", "Our Family Year", "", "family dates"},
        {"Garden Calendar", "Garden", "Garden Calendar", "", "flowers seasons"},
        {"Photo Calendar", "Classic Navy", "Memories", "", "photo pictures family", true},
        {"Sunny Calendar", "Sunshine", "Sunny Days", "", "kids"},
        {"Harvest Calendar", "Harvest", "Harvest Time", "", "autumn kitchen"},
        {"Blush Calendar", "Blush", "Plans & Dates", "", "elegant flowers"},
        {"Citrus Calendar", "Citrus", "Fresh Month", "", "bright citrus fruit"},
        {"Winter Calendar", "Winter", "Cozy Winter", "", "christmas holiday"},
    };
    const Entry yearly[8] = {
        {"Year at a Glance", "Classic Navy", "Year at a Glance", "", "overview office"},
        {"Garden Year", "Garden", "A Year in the Garden", "", "flowers seasons"},
        {"Family Year", "Seaside", "The Parker Family", "", "family", true},
        {"School Year", "Lemonade", "School Year", "", "school kids"},
        {"Golden Year", "Gold Seal", "Golden Year", "", "elegant"},
        {"Sunny Year", "Sunshine", "Sunny Year", "", "kids bright"},
        {"Harvest Year", "Harvest", "Seasons", "", "autumn"},
        {"Berry Year", "Berry", "Our Year", "", "family fruit"},
    };
    const Entry weekly[8] = {
        {"Weekly Planner", "Slate", "This Week", "", "organizer to do"},
        {"Meal Planner", "Harvest", "What's for Dinner", "", "meals kitchen food"},
        {"Chore Chart", "Citrus", "Chores", "", "kids family chores"},
        {"Garden Week", "Garden", "Garden Week", "", "flowers"},
        {"Family Week", "Seaside", "Family Week", "", "family photo", true},
        {"Fitness Week", "Lemonade", "Move More", "", "fitness exercise"},
        {"Study Planner", "Classic Navy", "Study Plan", "", "school homework"},
        {"Cozy Week", "Winter", "Cozy Week", "", "winter"},
    };
    // Spans over the local arrays above, valid only inside this function. That is long enough,
    // because add() copies what it needs, and the names and words it points to are literals.
    const std::span<const Entry> lists[] = {monthly, yearly, weekly};
    // k ties kinds[k] to lists[k], so a fourth set of calendars needs a row in both tables and a
    // new bound here.
    for (int k = 0; k < 3; ++k) {
        const Pages& pages = kinds[k];
        const std::size_t first = out.size();
        // Salts 0, 2 and 4 start the three sets at different motifs and, with six motifs, leave
        // all of them upright.
        add(out, {pages.folder, "MWCL", Kind::Calendar, pages.words, pages.salt}, lists[k]);
        for (std::size_t n = first; n < out.size(); ++n) {
            out[n].calendar = pages.layout;
            // The three styles take turns: designs 0 to 7 get styles 0, 1, 2, 0, 1, 2, 0, 1. The
            // place of a design thus decides its style as well: Photo Calendar at place 2 becomes
            // monthly.bold, and Family Week at place 4 becomes weekly.modern.
            out[n].calendarStyle = pages.styles[(n - first) % 3];
        }
    }
}

} // namespace

// Makes the whole list anew at each call: 22 sets of eight, 176 designs. The builders may be
// called in another order without changing any design, as each works from the size it finds; only
// the order of the result follows the calls.
std::vector<Design> designs()
{
    std::vector<Design> all;
    cards(all);
    pages(all);
    labels(all);
    envelopes(all);
    calendars(all);
    return all;
}

} // namespace templatecatalogue
