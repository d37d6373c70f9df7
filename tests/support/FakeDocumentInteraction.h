/*
 * Stands in for the person at the document dialogs: a test fills the public queues, runs the code
 * that asks, then reads the counter and the vectors. A question that has a record is noted first,
 * then takes the front answer of its own queue. The queues are independent, so the order of
 * answers matters only among questions of one kind.
 */
#pragma once

#include <deque>
#include <vector>

#include <QString>
#include <QUrl>

#include "platform/DocumentInteraction.h"

namespace pwtest {

// Answers the document questions from scripted queues (an empty queue answers "cancel") and records
// what was asked and shown. Installed for its lifetime.
class FakeDocumentInteraction : public pf::DocumentInteraction
{
public:
    struct Alert
    {
        AlertStyle style;
        QString message;
        QString informative;
    };

    FakeDocumentInteraction() = default;
    // The installed override is tied to this object's address, so a copy would not be the one
    // asked.
    FakeDocumentInteraction(const FakeDocumentInteraction&) = delete;
    FakeDocumentInteraction& operator=(const FakeDocumentInteraction&) = delete;

    std::deque<SaveChangesAnswer> saveChangesAnswers;
    std::deque<QUrl> saveLocations;
    std::deque<QList<QUrl>> openLocations;
    // With {true} queued, the first confirm returns true and the second false.
    std::deque<bool> confirmations;

    int saveChangesAsked = 0;
    std::vector<QString> suggestedNames;
    std::vector<QString> confirmMessages;
    std::vector<QString> confirmInformatives;
    std::vector<Alert> alerts;

    SaveChangesAnswer askSaveChanges(const pf::Document&) override
    {
        ++saveChangesAsked;
        return take(saveChangesAnswers, SaveChangesAnswer::Cancel);
    }
    QUrl askSaveLocation(const pf::Document&, const QString& suggestedFileName, const QStringList&,
                         QString*) override
    {
        suggestedNames.push_back(suggestedFileName);
        return take(saveLocations, QUrl());
    }
    QList<QUrl> askOpenLocations(const QStringList&) override { return take(openLocations, QList<QUrl>()); }
    bool confirm(const pf::Document*, const QString& message, const QString& informative, const QString&,
                 const QString&) override
    {
        // Both vectors grow together, so equal indexes belong to the same question.
        confirmMessages.push_back(message);
        confirmInformatives.push_back(informative);
        return take(confirmations, false);
    }
    void showAlert(const pf::Document*, AlertStyle style, const QString& message,
                   const QString& informative) override
    {
        alerts.push_back({style, message, informative});
    }

private:
    template <class T> static T take(std::deque<T>& queue, T none)
    {
        if (queue.empty())
            return none;
        T value = queue.front();
        queue.pop_front();
        return value;
    }

    // Declared last, so it is constructed after the queues and destroyed before them.
    const pf::ServiceOverride<Installation> mInstalled{this};
};

} // namespace pwtest
