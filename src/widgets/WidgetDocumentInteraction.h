#pragma once

#include "platform/DocumentInteraction.h"
#include "platform/DocumentTypes.h"

class QWidget;

namespace pf {

// The document questions as dialogs: message boxes for "save changes?", confirmations and alerts, file
// dialogs for where to save and what to open, a progress window for long work. Dialogs are modal over
// the active window.
class WidgetDocumentInteraction : public DocumentInteraction
{
public:
    explicit WidgetDocumentInteraction(const DocumentTypes& types = DocumentTypes::main());

    SaveChangesAnswer askSaveChanges(const Document& document) override;
    QUrl askSaveLocation(const Document& document, const QString& suggestedFileName, const QStringList& types,
                         QString* chosenType) override;
    QList<QUrl> askOpenLocations(const QStringList& types) override;
    bool confirm(const Document* document, const QString& message, const QString& informative,
                 const QString& acceptButton, const QString& rejectButton) override;
    void showAlert(const Document* document, AlertStyle style, const QString& message,
                   const QString& informative) override;
    QString askFolder(const Document* document, const QString& title, const QString& startFolder) override;
    bool runWithProgress(const QString& label, const BackgroundWork& work,
                         const QList<std::function<void()>>& steps = {},
                         const std::function<void()>& meanwhile = {}) override;

private:
    // "Name (*.ext *.ext2)" for the types.
    QString nameFilter(const QString& type) const;

    DocumentTypes mTypes;
};

} // namespace pf
