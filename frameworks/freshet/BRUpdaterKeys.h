#pragma once

// Keys of the product-info dictionary that the application gives the updater.
inline constexpr char kBRUpdaterProductInfoAppNameKey[] = "productAppName";
inline constexpr char kBRUpdaterProductInfoIDKey[] = "productID";
inline constexpr char kBRUpdaterProductInfoVerMajorKey[] = "productVerMajor";
inline constexpr char kBRUpdaterProductInfoVerMinorKey[] = "productVerMinor";
inline constexpr char kBRUpdaterProductInfoVerFixKey[] = "productVerFix";
inline constexpr char kBRUpdaterProductInfoVerBuildKey[] = "productVerBuild";

// Keys of the update-info dictionary: what the application shows, what the shared preferences keep
// and what the installer program installs. "udpateName" is spelt as it is stored.
inline constexpr char kBRUpdaterUpdateInfoIDKey[] = "updateId";
inline constexpr char kBRUpdaterUpdateInfoNameKey[] = "udpateName";
inline constexpr char kBRUpdaterUpdateInfoDescKey[] = "updateDesc";
inline constexpr char kBRUpdaterUpdateInfoTypeKey[] = "updateType";
inline constexpr char kBRUpdaterUpdateInfoRemoteUrlKey[] = "updateRemoteUrl";
inline constexpr char kBRUpdaterUpdateInfoLocalUrlKey[] = "updateLocalUrl";
inline constexpr char kBRUpdaterUpdateInfoStatusKey[] = "updateStatus";

// "updateType": a free update is downloaded and installed, a paid one only offered.
inline constexpr int kBRUpdateTypeFree = 0;
inline constexpr int kBRUpdateTypePaid = 1;
// "updateStatus"
inline constexpr int kBRUpdateStatusFound = 0;
inline constexpr int kBRUpdateStatusDownloaded = 1;
