#pragma once

#include <utility>

#include <QString>

class cxd_Document;
class cxd_PersistentObject;

// The kind of a site of the sibling product's documents, which chooses the importer that converts it.
class cxd_SiteType
{
public:
    enum SiteType
    {
        kUnknown = 0,
        kGraphic = 1,
        kGraphicBackground = 2,
        kGraphicBasicShape = 3,
        kGraphicFill = 4,
        kGraphicSymbol = 5,
        kTitleText = 6,
        kPhoto = 7,
        kPhotoFrame = 8,
        kPhotoGraphic = 9,
        kPhotoPlaceholder = 10,
        kGroup = 11,
        kCalendar = 12,
        kPlaceholder = 13,
        kPlaceholderInvisible = 14,
        kArtborder = 15,
        kArtborderPhoto = 16,
        kArtborderPhotoFrame = 17,
        kArtborderPhotoGraphic = 18,
        kBodyText = 19,
    };

    enum MergeClass
    {
        kMergeNone = 0,
        kMergeSourceAddress = 1,
        kMergeDestinationAddress = 2,
        kMergeDestinationAddressMM = 3,
        kMergeFirstName = 4,
        kMergeFirstNameMM = 5,
        kMergeFirstLastName = 6,
        kMergeFirstLastNameMM = 7,
    };

    // The kind of a site object; kUnknown (reported) when it cannot be told.
    [[nodiscard]] static SiteType GetSiteType(const cxd_PersistentObject& site);
    // "kGraphic" and so on; "kUnknown" beyond the last kind.
    [[nodiscard]] static QString SiteTypeAsString(int siteType);
    // What the person who opens a converted document reads for the kind ("graphic", "calendar" ...).
    [[nodiscard]] static QString DescriptionForNotes(int siteType);
    // The element name of the site's content object, which is put in resource; none for kinds of
    // site without one, or when it cannot be found (reported).
    [[nodiscard]] static QString GetSitesResourceAndType(const cxd_PersistentObject& site,
                                                         cxd_PersistentObject& resource);
    // The object a reference element stands for, from the document's reference-object list; empty
    // (reported) when none is found.
    [[nodiscard]] static cxd_PersistentObject GetObjectFromReference(const cxd_PersistentObject& reference);
    [[nodiscard]] static bool IsPhotoPlaceholderSite(const cxd_PersistentObject& site);
    [[nodiscard]] static cxd_PersistentObject GetArtBorderChildSite(const cxd_PersistentObject& site);
    // The merge class of a title site and its name; (0, none) for a site without one.
    [[nodiscard]] static std::pair<int, QString> GetSiteMergeClass(const cxd_PersistentObject& site);
};
