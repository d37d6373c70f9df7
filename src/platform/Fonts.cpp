#include "platform/Fonts.h"

#include <array>

#include <QFontDatabase>
#include <QHash>

namespace pf {

namespace {

constexpr char kDefaultUserFamily[] = "DejaVu Sans";

struct Fallback
{
    const char* family;
    // Candidates in order of preference; the first one installed is taken.
    std::array<const char*, 2> faces;
};

// Families of documents and templates, each with faces of the same metrics (or, where no such face
// is free, the closest design).
constexpr Fallback kFallbacks[] = {
    {"Arial", {"Liberation Sans", "DejaVu Sans"}},
    {"Helvetica", {"Liberation Sans", "DejaVu Sans"}},
    {"Helvetica Neue", {"Liberation Sans", "DejaVu Sans"}},
    {"Arimo", {"Liberation Sans", "DejaVu Sans"}},
    {"Arial Narrow", {"Liberation Sans Narrow", "DejaVu Sans Condensed"}},
    {"Times New Roman", {"Liberation Serif", "DejaVu Serif"}},
    {"Times", {"Liberation Serif", "DejaVu Serif"}},
    {"Tinos", {"Liberation Serif", "DejaVu Serif"}},
    {"Courier New", {"Liberation Mono", "DejaVu Sans Mono"}},
    {"Courier", {"Liberation Mono", "DejaVu Sans Mono"}},
    {"Cousine", {"Liberation Mono", "DejaVu Sans Mono"}},
    {"Bitstream Vera Sans", {"DejaVu Sans", nullptr}},
    {"Bitstream Vera Serif", {"DejaVu Serif", nullptr}},
    {"Bitstream Vera Sans Mono", {"DejaVu Sans Mono", nullptr}},
    {"Verdana", {"DejaVu Sans", nullptr}},
    {"Geneva", {"DejaVu Sans", nullptr}},
    {"Lucida Grande", {"DejaVu Sans", nullptr}},
    {"Tahoma", {"DejaVu Sans", nullptr}},
    {"Georgia", {"DejaVu Serif", nullptr}},
    {"Monaco", {"DejaVu Sans Mono", nullptr}},
    {"Menlo", {"DejaVu Sans Mono", nullptr}},
};

QHash<QString, QString>& registered()
{
    static QHash<QString, QString> table;
    return table;
}

QString& userFamily()
{
    static QString family = QString::fromLatin1(kDefaultUserFamily);
    return family;
}

} // namespace

void Fonts::installFallbacks()
{
    QHash<QString, QString>& table = registered();
    for (const Fallback& fallback : kFallbacks) {
        const QString family = QString::fromLatin1(fallback.family);
        if (QFontDatabase::hasFamily(family)) {
            table.remove(family);
            continue;
        }
        for (const char* face : fallback.faces) {
            if (face && QFontDatabase::hasFamily(QString::fromLatin1(face))) {
                table.insert(family, QString::fromLatin1(face));
                QFont::removeSubstitutions(family);
                QFont::insertSubstitution(family, QString::fromLatin1(face));
                break;
            }
        }
    }
}

QString Fonts::fallbackFamily(const QString& family)
{
    return registered().value(family);
}

QFont Fonts::userFont(qreal pointSize)
{
    QFont font(userFamily());
    font.setPointSizeF(pointSize > 0 ? pointSize : kDefaultUserFontSize);
    return font;
}

QString Fonts::userFontFamily()
{
    return userFamily();
}

void Fonts::setUserFontFamily(const QString& family)
{
    userFamily() = family.isEmpty() ? QString::fromLatin1(kDefaultUserFamily) : family;
}

} // namespace pf
