#pragma once

// Keys of the property bags of collections and items, and the load-status values stored under the
// three status keys. The key strings are what bindings and observers name.
namespace col_Property {

inline constexpr char kCEPNUrl[] = "url";
inline constexpr char kCEPNPath[] = "path";
inline constexpr char kCEPSubcollectionsLoadStatus[] = "kCEPSubcollectionsLoadStatus";
inline constexpr char kCEPItemsLoadStatus[] = "kKEPItemsLoadStatus";
inline constexpr char kCEPImageLoadStatus[] = "kCEPImageLoadStatus";
inline constexpr char kCEPImageLoadOperation[] = "kCEPImageLoadOperation";
inline constexpr char kCEPIndexDatabasePath[] = "indexDatabasePath";
inline constexpr char kCEPIndexDatabase[] = "indexDatabase";
inline constexpr char kCEPIndexDatabaseTableName[] = "indexDatabaseTableName";
inline constexpr char kCEPIndexDatabaseItemID[] = "indexDatabaseItemID";
inline constexpr char kCEPIndexDatabaseItemText[] = "indexDatabaseItemText";
inline constexpr char kCEPIndexDatabaseItemMap[] = "indexDatabaseItemMap";
// The same items by the index's row number, which a search reads without the rows' text.
inline constexpr char kCEPIndexDatabaseRowMap[] = "indexDatabaseRowMap";
inline constexpr char kCEPSubcollectionsOrdering[] = "subcollectionOrdering";
inline constexpr char kCEPIsMemberOfBlanks[] = "kCEPIsMemberOfBlanks";
inline constexpr char kCEPDocumentModelType[] = "documentModelType";
inline constexpr char kCEPDocumentPanelCount[] = "documentPanelCount";
inline constexpr char kImageItemUIDKey[] = "kImageItemUIDKey";

// A collection's own attributes, for access by key.
inline constexpr char kCPNName[] = "name";
inline constexpr char kCPNParent[] = "parent";
inline constexpr char kCPNItems[] = "items";
inline constexpr char kCPNSubcollections[] = "subcollections";
inline constexpr char kPNDataSource[] = "datasource";

inline constexpr char kLoadStatusNotLoaded[] = "kLoadStatusNotLoaded";
inline constexpr char kLoadStatusPendingLoad[] = "kLoadStatusPendingLoad";
inline constexpr char kLoadStatusLoading[] = "kLoadStatusLoading";
inline constexpr char kLoadStatusLoadComplete[] = "kLoadStatusLoadComplete";

} // namespace col_Property
