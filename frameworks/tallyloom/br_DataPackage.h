#pragma once

#include <cstdint>

#include <QDateTime>
#include <QString>

// One usage event: its type, its identifier within the type, an optional message and when it was
// recorded. A value type, copied freely between the recording thread and the writer.
class br_DataPackage
{
public:
    // Type 0, identifier 0, no message, time now.
    static br_DataPackage defaultDataPackage();

    br_DataPackage(int32_t eventType, int32_t eventID, const QString& eventMessage);
    br_DataPackage(int32_t eventType, int32_t eventID, const QString& eventMessage,
                   const QDateTime& eventTime);

    int32_t eventType() const { return mEventType; }
    int32_t eventID() const { return mEventID; }
    // May be null or empty.
    const QString& eventMessage() const { return mEventMessage; }
    // Invalid when the event has no time.
    const QDateTime& eventTime() const { return mEventTime; }

    void setEventType(int32_t eventType) { mEventType = eventType; }
    void setEventID(int32_t eventID) { mEventID = eventID; }
    void setEventMessage(const QString& eventMessage) { mEventMessage = eventMessage; }
    void setEventTime(const QDateTime& eventTime) { mEventTime = eventTime; }

    friend bool operator==(const br_DataPackage&, const br_DataPackage&) = default;

private:
    int32_t mEventType = 0;
    int32_t mEventID = 0;
    QString mEventMessage;
    QDateTime mEventTime;
};
