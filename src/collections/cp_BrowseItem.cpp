/*
 * Presents one shared item to the chooser by passing each request on to it or to the template
 * information read from it. Without an item the answers are empty pictures and texts, zero panels
 * and no blank template, so callers need no check of their own. Titles are the one thing changed
 * on the way.
 */
#include "collections/cp_BrowseItem.h"

#include "collections/col_Item.h"
#include "collections/col_ItemTemplateInfo.h"
#include "collections/col_Property.h"
#include "foundation/PreferencesDefaultsKeysCPP.h"

// The mode is fixed here: switching designer mode later does not change the titles of browse items
// that already exist.
cp_BrowseItem::cp_BrowseItem(std::shared_ptr<col_Item> target)
    : cp_BrowseItem(std::move(target), PreferencesDefaultsKeysCPP::GetDesignerMode())
{}

cp_BrowseItem::cp_BrowseItem(std::shared_ptr<col_Item> target, bool designerMode)
    : mItem(std::move(target)), mDesignerMode(designerMode)
{}

QString cp_BrowseItem::imageUID() const
{
    return mItem ? mItem->imageUID() : QString();
}

QImage cp_BrowseItem::imageRepresentation() const
{
    return mItem ? mItem->imageForSize(QSizeF(kDefaultImageSize, kDefaultImageSize)) : QImage();
}

// Asks for the same size as imageRepresentation. Without an item the function itself is empty, so
// test it before calling it.
std::function<QImage()> cp_BrowseItem::imageLoader() const
{
    return mItem ? mItem->imageLoaderForSize(QSizeF(kDefaultImageSize, kDefaultImageSize)) : nullptr;
}

QImage cp_BrowseItem::imageRepresentationWithParameters(const QVariantMap& parameters) const
{
    return mItem ? mItem->imageWithParameters(parameters) : QImage();
}

// Names under four characters stay whole, so cutting three never leaves an empty title.
QString cp_BrowseItem::titleForName(const QString& name, bool designerMode)
{
    if (designerMode || name.size() < 4)
        return name;
    // An integer at the start of the first three characters (blanks and a sign allowed) is a sorting
    // prefix, not part of the title.
    const QString head = name.left(3);
    qsizetype at = 0;
    while (at < head.size() && head.at(at).isSpace())
        ++at;
    if (at < head.size() && (head.at(at) == u'+' || head.at(at) == u'-'))
        ++at;
    if (at >= head.size() || !head.at(at).isDigit())
        return name;
    // All three characters go, however short the number is: "01 Modern" and " 1 Modern" both
    // become "Modern", while "A1 Modern" was returned unchanged above.
    return name.mid(3);
}

QString cp_BrowseItem::imageTitle() const
{
    return mItem ? titleForName(mItem->imageTitle(), mDesignerMode) : QString();
}

QString cp_BrowseItem::modelType() const
{
    return mItem ? col_ItemTemplateInfo::modelType(*mItem) : QStringLiteral("");
}

int cp_BrowseItem::panelCount() const
{
    return mItem ? col_ItemTemplateInfo::panelCount(*mItem) : 0;
}

bool cp_BrowseItem::isMemberOfBlanks() const
{
    return mItem && mItem->propertyForKey(QLatin1StringView(col_Property::kCEPIsMemberOfBlanks)).toBool();
}
