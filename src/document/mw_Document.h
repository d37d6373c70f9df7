#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include <QDate>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include "document/mw_GuideLayout.h"
#include "document/mw_MergeFieldBinding.h"
#include "document/mw_ModelWriteKey.h"
#include "document/mw_Panel.h"
#include "model/dm_DrawableModel.h"
#include "platform/Document.h"
#include "platform/IdleSignal.h"
#include "platform/IndexSet.h"
#include "platform/Responder.h"
#include "platform/Services.h"

class dm_MWModel;
class mw_Editor;
class mw_MergeSettings;

// One open project: owns its model and one mw_Panel per model panel, reads and writes the project
// file, keeps the file the project was last read from or saved to ("revert to template"), and turns
// undoable activity into one documentDidChange per pass of the event loop. Changes of the model go
// through the document, panel, site and placement objects only, so that each is undoable and seen.
// As a link of the responder chain (after its window) it handles its print, setup, merge and e-mail
// commands. Main thread only.
class mw_Document : public pf::Document, public pf::Responder
{
    Q_OBJECT
    Q_PROPERTY(uint currentPanelIndex READ currentPanelIndex WRITE setCurrentPanelIndex NOTIFY
                   currentPanelIndexChanged)

public:
    static constexpr char kDidChangeNotification[] = "documentDidChangeNotification";
    static constexpr char kCurrentPanelIndexKey[] = "currentPanelIndex";
    static constexpr char kSearchTextKey[] = "searchText";
    // Document settings keys read here (label keys belong to the label formats, guide keys to
    // mw_GuideLayout).
    static constexpr char kResizeObjectsKey[] = "resizeObjects";
    static constexpr char kCardTypeKey[] = "cardType";
    static constexpr char kWidthKey[] = "width";
    static constexpr char kHeightKey[] = "height";
    static constexpr char kPresetSettingsKey[] = "presetSettings";
    // The print settings kept in the project file (a document-level extensible property).
    static constexpr char kPrintSettingsKey[] = "mwPrintSettings";

    // The windows of a document come from the editing workspace, which installs this at start-up, and
    // the preparation of what of them needs no document, run while a document is read or the project
    // chooser is looked at.
    PF_FUNCTION_SERVICE(mw_Document, WindowFactory, void(mw_Document&));
    PF_FUNCTION_SERVICE(mw_Document, WindowPreparation, void());
    // Preset document settings by project type (from the printing layer); none installed: no presets.
    PF_FUNCTION_SERVICE(mw_Document, PresetSource, QVariantList(const QString& modelOSType));

    explicit mw_Document(QObject* parent = nullptr);
    ~mw_Document() override;

    // The model, to read; null before a read or an install. It changes only through the document's
    // undoable steps (or an install), so that every change is seen and can be undone.
    [[nodiscard]] const dm_MWModel* mwModel() const { return mModel.get(); }
    // The same model to write, for the document layer's own steps only.
    [[nodiscard]] dm_MWModel* writableModel(mw_ModelWriteKey) { return mModel.get(); }
    // The same model to read and draw: drawing a panel lays its sites out, which no undoable step
    // records, so the exports and previews that draw it take it here.
    [[nodiscard]] dm_DrawableModel modelToDraw() { return dm_DrawableModel(mModel.get()); }
    // Writes the project to the file as a copy (the registry flags as ds_FileRegistry::FormatModel
    // takes them); the document keeps its own file. False without a model or when it was not written.
    bool writeCopyToUrl(const QUrl& url, uint32_t registryFlags);
    // Installs a model: new panel objects for its panels (views are told to rebind), the undo steps
    // of the old model dropped, then the old model deleted. The current page becomes the first.
    void setMwModel(std::unique_ptr<dm_MWModel> model, const QString& resourcePath);
    // One panel object per model panel, in order.
    [[nodiscard]] static mw_PanelList panelsFromModel(dm_MWModel* model);

    [[nodiscard]] const mw_PanelList& panels() const { return mPanels; }
    void setPanels(mw_PanelList panels);
    [[nodiscard]] uint32_t indexOfPanel(const mw_Panel* panel) const;
    // Undoable; only removable panels (blank pages a person added) come and go. False (reported) for
    // an index past the end; false without a change for a panel that is not removable.
    bool insertPanel(const std::shared_ptr<mw_Panel>& panel, uint32_t index);
    bool removePanel(uint32_t index);
    // A new removable blank panel like the current one, not inserted; null (reported) without a model.
    [[nodiscard]] std::shared_ptr<mw_Panel> buildBlankPanel();
    // Whether pages may be added: not to a project whose pages are the faces of one sheet.
    [[nodiscard]] bool canAddPanels() const;

    // The model's current page; kNotFound (reported) without a model.
    [[nodiscard]] uint currentPanelIndex() const;
    void setCurrentPanelIndex(uint index);
    [[nodiscard]] std::shared_ptr<mw_Panel> currentPanel() const;

    // The folder the project's embedded resources are resolved from: its file's path.
    [[nodiscard]] QString resourcePath() const;
    void setResourcePath(const QString& path);
    [[nodiscard]] QUrl templateUrl() const { return mTemplateUrl; }
    void setTemplateUrl(const QUrl& url) { mTemplateUrl = url; }
    [[nodiscard]] QString extractSearchText() const;
    [[nodiscard]] QString searchText() const;
    void setSearchText(const QString& text);

    // Project facts.
    // The card type (0 to 6) of a greeting card, -1 for other projects.
    [[nodiscard]] int cardType() const;
    // Undoable; greeting cards only.
    void setCardType(int cardType);
    [[nodiscard]] bool isCalendar() const;
    [[nodiscard]] bool isDoubleSided() const;
    // The project type's four-character code; empty (reported) without a model.
    [[nodiscard]] QString modelOSType() const;
    [[nodiscard]] bool supportsMerge() const;
    [[nodiscard]] bool supportsMultiplePages() const;
    [[nodiscard]] std::optional<mw_GuideLayout> guideLayout() const;
    // Undoable.
    void setGuideLayout(const mw_GuideLayout& guides);
    // What the setup dialog edits; empty (reported) without a current panel.
    [[nodiscard]] QVariantMap documentSettings() const;
    // A greeting card takes only the card type; other projects resize every panel, replace their
    // label sheets and the guides. Each change is undoable.
    void setDocumentSettings(const QVariantMap& settings);

    // Undoable, as one step with the action name: a project-level extensible property's value and
    // option word together (a null value removes the value). False (reported) without a model.
    bool setProjectProperty(const QString& key, const QVariant& value, uint32_t options,
                            const QString& actionName = QString());

    // The print settings of this project: those kept in its file (values of the wrong kind, and
    // chosen label rows or columns off the sheet, give way), the rest as the project type asks;
    // built on first use and then kept. Empty (reported) without a model.
    [[nodiscard]] QVariantMap printSettings() const;
    // Keeps them, also in the project, so that they are saved with it (not an undoable change).
    void setPrintSettings(const QVariantMap& settings);

    // Mail merge. Until settings are set, a new empty settings object each time (not kept).
    [[nodiscard]] std::shared_ptr<mw_MergeSettings> mergeSettings() const;
    // Keeps the settings; when there are some, their field names and record 0 go into the model.
    void setMergeSettings(const std::shared_ptr<mw_MergeSettings>& settings);
    // The merge settings' field names into the model's merge info; false (reported) without a model.
    bool populateMergeInfoFieldsNames();
    // Record index modulo the record count (0 without records) into the merge info.
    bool populateMergeInfoFieldValuesForRecordAtIndex(int index);
    // The merge fields the project's texts name (<<name>>), in order, each once.
    [[nodiscard]] QStringList mergeFieldsInTexts() const;
    // Those no merge record fills.
    [[nodiscard]] mw_UnfilledMergeFields unfilledMergeFields() const;
    // The records (0-based) whose values leave a text taller than its box even in the smallest type it
    // may shrink to: their text is cut at the box.
    [[nodiscard]] QList<int> mergeRecordsThatDoNotFit();
    // How the person knows record `index`: its first value in the texts' fields ("" when it has none).
    [[nodiscard]] QString mergeRecordTitle(int index) const;
    // Every site of every panel drops its laid-out text.
    void invalidateAllMessageCharts();

    // In-place editors open on this document.
    [[nodiscard]] const std::set<mw_Editor*>& registeredEditors() const { return mEditors; }
    void objectDidBeginEditing(mw_Editor* editor);
    void objectDidEndEditing(mw_Editor* editor);
    bool commitEditing() override;
    void discardEditing() override;

    // The brand's logo items on the panels configured for them, as part of the initial state (no undo).
    void insertLogoToBackFace();

    // Calendar projects: the date and the text styles of the cells. On other projects each of these
    // reports and changes nothing (getters answer an invalid date, an empty suite).
    [[nodiscard]] QDate calendarDate() const;
    // Rewrites the cells for the date's month and refits them; the site objects follow.
    void setCalendarDate(const QDate& date);
    [[nodiscard]] QVariantMap calendarStyleSuite() const;
    [[nodiscard]] QVariantMap calendarStyleSuiteForElementType(const QString& elementType) const;
    // Undoable (while registration is on); the cells are rebuilt in the new styles.
    void setCalendarStyleSuite(const QVariantMap& suite);
    void setCalendarStyleSuite(const QVariantMap& style, const QString& elementType);

    // Whether the command may run now (menu and toolbar validation of the document's own actions).
    [[nodiscard]] bool validateAction(const QString& action) const;

    // "Revert to template": asks, then reads the template file again.
    bool revertDocumentToSourceTemplate();
    // The same without asking; false when there is no template file or it cannot be read.
    bool revertToSourceTemplate();

    bool readFromUrl(const QUrl& url, const QString& type, Error* error) override;
    [[nodiscard]] ContentsReader contentsReader(const QUrl& url, const QString& type) const override;
    // The reader of a project file, which needs no document (a read ahead makes none).
    [[nodiscard]] static ContentsReader projectReader(const QUrl& url);
    bool readFromContents(std::unique_ptr<Contents> contents, const QUrl& url, const QString& type,
                          Error* error) override;
    bool writeToUrl(const QUrl& url, const QString& type, Error* error) override;
    [[nodiscard]] QStringList writableTypesForSaveOperation(SaveOperation operation) const override;
    void makeWindowControllers() override;
    void prepareWindowControllers() const override;
    // Builds ahead what of a document window needs no document, for the next document to take.
    static void prepareWindowAhead();

    // Delivers a pending change notification now (tests; and before the document goes).
    void flushChangeNotification() { mDidChange.flush(); }

signals:
    // Something undoable changed (a named action, an undo, a redo); once per pass of the event loop.
    void documentDidChange();
    void panelsInserted(const pf::IndexSet& indexes);
    void panelsRemoved(const pf::IndexSet& indexes, const mw_PanelList& removed);
    // The whole panel array was replaced (a new model): views bind to the new panels.
    void panelsReset();
    void currentPanelIndexChanged();
    void currentPanelChanged();

protected:
    void didSaveToUrl(const QUrl& url, SaveOperation operation) override;

private:
    // Logs the reason, fills `error` with the message (naming the file) and the reason; false.
    static bool failed(const QString& message, const QString& path, const QString& reason, Error* error);
    void notifyDocumentDidChange() { mDidChange.post(); }
    void storeGuides(const mw_GuideLayout& guides);

    std::unique_ptr<dm_MWModel> mModel;
    mw_PanelList mPanels;
    std::set<mw_Editor*> mEditors;
    std::shared_ptr<mw_MergeSettings> mMergeSettings;
    mutable std::optional<QVariantMap> mPrintSettings;
    QUrl mTemplateUrl;
    pf::IdleSignal mDidChange;
};
