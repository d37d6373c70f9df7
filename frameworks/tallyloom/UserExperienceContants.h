/*
 * Holds compile-time constants only. br_SystemInformationRegistry tags its events with the type
 * and identifier numbers, and br_LogHeader::fromDictionary finds its entries by the header keys.
 * Being inline, each constant has one definition however many sources include it. Some values
 * depend on others, such as the totals on the field widths, and nothing here enforces that they
 * agree.
 */
#pragma once

#include <cstdint>

// Constants of the usage-recording library: limits, event types and identifiers, the binary and
// XML log layouts, and the names of the log header and of the usage web service.
namespace UserExperienceContants {

inline constexpr int32_t logFileSizeLimit = 32768;
inline constexpr int32_t logFileNumberLimit = 14;

inline constexpr int32_t startupType = 1;
inline constexpr int32_t shutdownType = 2;
inline constexpr int32_t userEventType = 4;
inline constexpr int32_t userEventID = 0;

// In br_SystemInformationRegistry the event osNameEventID of this type carries the kernel version
// text.
inline constexpr int32_t osEventType = 5;
inline constexpr int32_t osNameEventID = 500;
inline constexpr int32_t osSPEventID = 501;
inline constexpr int32_t osVerEventID = 502;
inline constexpr int32_t osBuildEventID = 503;

// br_SystemInformationRegistry sends its screen events under this type too, so an event with
// scrDPIEventID is type 6, identifier 521.
inline constexpr int32_t hwEventType = 6;
inline constexpr int32_t hwCPUEventID = 510;
inline constexpr int32_t hwMemEventID = 511;
inline constexpr int32_t hwDiskEventID = 512;
inline constexpr int32_t hwVideoEventID = 513;
inline constexpr int32_t hwNumCPUEventID = 514;
inline constexpr int32_t netConnDescEventID = 515;
inline constexpr int32_t netConnNameEventID = 516;
inline constexpr int32_t scrNumEventID = 517;
inline constexpr int32_t scrOrientEventID = 518;
inline constexpr int32_t scrResolutionEventID = 519;
inline constexpr int32_t scrBitsPixentEventID = 520;
inline constexpr int32_t scrDPIEventID = 521;

// Equals blockSizeLength + dateTimeLength + eventTypeLength + eventIDLength: 4 + 14 + 2 + 2 = 22.
// A change to one of those widths has to be carried over by hand.
inline constexpr int32_t blockLength = 22;
inline constexpr int32_t zipFormat = 0;

// Equals the file, user, product, version, instance and time widths: 10 + 36 + 4 + 20 + 36 + 14 =
// 120. blockSizeLength is not in this sum.
inline constexpr int16_t headerTotalLength = 120;
// The text of fileID has nine characters, so it takes ten bytes with its terminating zero.
inline constexpr int16_t fileIDLength = 10;
inline constexpr int16_t userIDLength = 36;
inline constexpr int16_t productIDLength = 4;
inline constexpr int16_t productVerLength = 20;
inline constexpr int16_t instanceIDLength = 36;
inline constexpr int16_t blockSizeLength = 4;
// Counts in both totals: another width here changes headerTotalLength and blockLength.
inline constexpr int16_t dateTimeLength = 14;
inline constexpr int16_t eventTypeLength = 2;
inline constexpr int16_t eventIDLength = 2;

inline constexpr char logFileFormat[] = "Xml";
inline constexpr char logFileFolderName[] = "BrellinorLog";
inline constexpr char fileID[] = "Brellinor";

// The XML log.
inline constexpr char xmlTarget[] = "xml";
// Declares UTF-8, so the bytes of the log must be in that encoding.
inline constexpr char xmlPIData[] = "version='1.0' encoding='utf-8'";
inline constexpr char xmlRootTag[] = "LogEventData";
inline constexpr char xmlCompanyAttribute[] = "author";
inline constexpr char xmlCompanyName[] = "Brellinor";
inline constexpr char xmlLogFileElement[] = "LogFile";
inline constexpr char xmlTimeElement[] = "CreationTime";
inline constexpr char xmlUserID[] = "UserID";
// Same text as kProductIDKey, but that one names an entry of the bundle; the two can change
// independently.
inline constexpr char xmlProductID[] = "ProductID";
inline constexpr char xmlProductVersion[] = "ProductVersion";
inline constexpr char xmlInstanceID[] = "InstanceID";
inline constexpr char xmlEventDataBlock[] = "EventDataBlock";
inline constexpr char xmlEventDataTime[] = "EventDateTime";
inline constexpr char xmlEventType[] = "EventType";
inline constexpr char xmlEventID[] = "EventID";
inline constexpr char xmlEventMessage[] = "EventMessage";

} // namespace UserExperienceContants

// Keys of the log header; each value is its own name.
inline constexpr char kBRUserExperienceProductName[] = "kBRUserExperienceProductName";
// br_LogHeader::fromDictionary requires the version, product, user and instance entries; the
// product name is not among those it reads.
inline constexpr char kBRUserExperienceProductVersion[] = "kBRUserExperienceProductVersion";
inline constexpr char kBRUserExperienceProductID[] = "kBRUserExperienceProductID";
inline constexpr char kBRUserExperienceUserID[] = "kBRUserExperienceUserID";
inline constexpr char kBRUserExperienceInstanceID[] = "kBRUserExperienceInstanceID";
// The bundle's information entry that holds the product identifier.
inline constexpr char kProductIDKey[] = "ProductID";

// The usage web service. The address and the namespace are defaults; the bundle settings
// kBRUserExperienceWebServiceURLSetting and kBRUserExperienceNamespaceSetting replace them.
inline constexpr char kBRUserExperienceWebServiceURL[] =
    "https://usage.brellinor.com/UserExperienceService.asmx";
// Namespaces are compared character by character, so the final slash counts.
inline constexpr char kBRUserExperienceActionMethodNameSpaceKey[] =
    "http://usage.brellinor.com/UserExperience/";
inline constexpr char kBRUserExperienceWebServiceURLSetting[] = "BRUserExperienceWebServiceURL";
inline constexpr char kBRUserExperienceNamespaceSetting[] = "BRUserExperienceMethodNamespace";
inline constexpr char kBRUserExperienceActionMethodNameKey[] = "ReceiveEventData";
// This is the text of kBRUserExperienceActionMethodNameKey followed by Result; renaming the method
// affects both.
inline constexpr char kBRUserExperienceResponseNameKey[] = "ReceiveEventDataResult";
inline constexpr char kBRUserExperienceWSMethodNameKey[] = "methodName";
inline constexpr char kBRUserExperienceEventDataKey[] = "eventData";
inline constexpr char kBRUserExperienceLengthKey[] = "length";
inline constexpr char kBRUserExperienceLogFileKey[] = "logFile";
inline constexpr char kBRUserExperienceFileTypeKey[] = "fileType";
inline constexpr char kBRUserExperienceZipFormatKey[] = "zipFormat";
