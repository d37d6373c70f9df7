#include "platform/FontFamilies.h"

#include <QFontDatabase>

namespace pf::FontFamilies {

namespace {

std::optional<QStringList>& Restriction()
{
    static std::optional<QStringList> families;
    return families;
}

} // namespace

QStringList available()
{
    if (Restriction())
        return *Restriction();
    return QFontDatabase::families();
}

void restrictTo(std::optional<QStringList> families)
{
    Restriction() = std::move(families);
}

bool isRestricted()
{
    return Restriction().has_value();
}

} // namespace pf::FontFamilies
