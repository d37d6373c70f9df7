/*
 * Builds usage events. The constructor without a time delegates to the other one with the current
 * local time, and the default event takes that path with a null message.
 */
#include "tallyloom/br_DataPackage.h"

br_DataPackage br_DataPackage::defaultDataPackage()
{
    return br_DataPackage(0, 0, QString());
}

br_DataPackage::br_DataPackage(int32_t eventType, int32_t eventID, const QString& eventMessage)
    : br_DataPackage(eventType, eventID, eventMessage, QDateTime::currentDateTime())
{}

br_DataPackage::br_DataPackage(int32_t eventType, int32_t eventID, const QString& eventMessage,
                               const QDateTime& eventTime)
    : mEventType(eventType), mEventID(eventID), mEventMessage(eventMessage), mEventTime(eventTime)
{}
