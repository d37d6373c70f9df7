#include "document/mw_Document.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "document/mw_Editor.h"
#include "document/mw_LogoRegistry.h"
#include "foundation/CReportError.h"
#include "foundation/PreferencesDefaultsKeysCPP.h"
#include "foundation/cf_String.h"
#include "model/SPanel.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelCalendar.h"
#include "model/dm_MWModelGreeting.h"
#include "persistence/SXMLReadStatus.h"
#include "persistence/col_ResourceRegistry.h"
#include "persistence/ds_FileRegistry.h"
#include "platform/Bundle.h"
#include "platform/DocumentInteraction.h"
#include "platform/StringTable.h"
#include "platform/UndoGroup.h"
#include "platform/UndoManager.h"
#include "platform/UndoRegistrationDisabled.h"

namespace {

constexpr char kUpdateSearchTextOnSaveKey[] = "kUpdateSearchTextOnSave";

uint32_t registryFlags()
{
    return PreferencesDefaultsKeysCPP::GetDesignerMode() ? 1u : 0u;
}

bool shouldUpdateSearchTextOnSave()
{
    const QVariant value = pf::Bundle::main().infoValue(QLatin1String(kUpdateSearchTextOnSaveKey));
    if (!value.isValid()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    return value.toBool();
}

} // namespace

mw_Document::mw_Document(QObject* parent) : pf::Document(parent)
{
    pf::UndoManager* undo = undoManager();
    connect(undo, &pf::UndoManager::actionNameChanged, this, &mw_Document::notifyDocumentDidChange);
    connect(undo, &pf::UndoManager::didUndo, this, &mw_Document::notifyDocumentDidChange);
    connect(undo, &pf::UndoManager::didRedo, this, &mw_Document::notifyDocumentDidChange);
    connect(&mDidChange, &pf::IdleSignal::fired, this, &mw_Document::documentDidChange);
}

mw_Document::~mw_Document()
{
    mDidChange.cancel();
    // Undo steps hold panels and sites; they go before the model they point into.
    undoManager()->removeAllActions();
    for (const auto& panel : mPanels) {
        panel->setDocument(nullptr);
        if (const HORef<SPanel> model = panel->panelRef(mw_ModelWriteKey()))
            model->SetModel(nullptr);
    }
    mPanels.clear();
    mModel.reset();
}

// Model and panels

mw_PanelList mw_Document::panelsFromModel(dm_MWModel* model)
{
    mw_PanelList panels;
    if (!model)
        return panels;
    for (uint32_t i = 0; i < model->GetPanelCount(); ++i) {
        const HORef<SPanel> panel = model->GetPanel(i);
        if (!panel) {
            CReportError::ReportError(__FILE__, __LINE__);
            continue;
        }
        panels.push_back(mw_Panel::create(panel));
    }
    return panels;
}

void mw_Document::setMwModel(std::unique_ptr<dm_MWModel> model, const QString& resourcePath)
{
    if (model && model.get() == mModel.get())
        return;
    const std::unique_ptr<dm_MWModel> old = std::move(mModel);
    const mw_PanelList oldPanels = mPanels;
    mModel = std::move(model);
    mPrintSettings.reset();

    mw_PanelList panels = panelsFromModel(mModel.get());
    if (mModel)
        mModel->SetResourcePath(resourcePath);
    setPanels(std::move(panels));
    int mergeFields = 0;
    for (const auto& panel : mPanels) {
        panel->setLocalizedName(panel->defaultName());
        for (const auto& site : panel->sites())
            mergeFields = std::max(mergeFields, site->mergeFieldIndex());
    }
    if (mergeFields > 0)
        mModel->MergeInfo()->DefaultFieldNames(mergeFields);

    // Views have the new panels now; undo steps of the old model go, then the model itself.
    undoManager()->removeAllActions();
    for (const auto& panel : oldPanels)
        if (const HORef<SPanel> modelPanel = panel->panelRef(mw_ModelWriteKey()))
            modelPanel->SetModel(nullptr);
    if (mModel)
        setCurrentPanelIndex(0);
    emit currentPanelIndexChanged();
    emit currentPanelChanged();
}

void mw_Document::setPanels(mw_PanelList panels)
{
    if (panels == mPanels)
        return;
    for (const auto& panel : mPanels)
        panel->setDocument(nullptr);
    mPanels = std::move(panels);
    for (const auto& panel : mPanels)
        panel->setDocument(this);
    emit panelsReset();
}

uint32_t mw_Document::indexOfPanel(const mw_Panel* panel) const
{
    const auto it =
        std::find_if(mPanels.begin(), mPanels.end(), [panel](const auto& p) { return p.get() == panel; });
    return it == mPanels.end() ? pf::kNotFound : uint32_t(it - mPanels.begin());
}

bool mw_Document::insertPanel(const std::shared_ptr<mw_Panel>& panel, uint32_t index)
{
    if (!panel || !mModel || index > mPanels.size()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    if (!panel->removable())
        return false;
    undoManager()->registerUndo(this, [this, index] { removePanel(index); });
    mPanels.insert(mPanels.begin() + index, panel);
    panel->setDocument(this);
    mModel->InsertPanel(panel->panelRef(mw_ModelWriteKey()), index);
    emit panelsInserted(pf::IndexSet(index));
    emit currentPanelChanged();
    return true;
}

bool mw_Document::removePanel(uint32_t index)
{
    if (!mModel || index >= mPanels.size()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    const std::shared_ptr<mw_Panel> panel = mPanels[index];
    if (!panel->removable())
        return false;
    undoManager()->registerUndo(this, [this, panel, index] { insertPanel(panel, index); });
    mPanels.erase(mPanels.begin() + index);
    panel->setDocument(nullptr);
    mModel->RemovePanel(index);
    panel->panelRef(mw_ModelWriteKey())->SetModel(nullptr);
    emit panelsRemoved(pf::IndexSet(index), {panel});
    emit currentPanelIndexChanged();
    emit currentPanelChanged();
    return true;
}

std::shared_ptr<mw_Panel> mw_Document::buildBlankPanel()
{
    const HORef<SPanel> blank = mModel ? mModel->BuildBlankPanel() : HORef<SPanel>();
    if (!blank) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    auto panel = mw_Panel::create(blank);
    panel->setRemovable(true);
    return panel;
}

bool mw_Document::canAddPanels() const
{
    return mModel && !mModel->HasFixedPanelCount();
}

uint mw_Document::currentPanelIndex() const
{
    if (!mModel) {
        CReportError::ReportError(__FILE__, __LINE__);
        return pf::kNotFound;
    }
    return mModel->GetCurrentPanelIndex();
}

void mw_Document::setCurrentPanelIndex(uint index)
{
    if (!mModel) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    const uint32_t before = mModel->GetCurrentPanelIndex();
    mModel->SetCurrentPanelIndex(index);
    if (mModel->GetCurrentPanelIndex() != before) {
        emit currentPanelIndexChanged();
        emit currentPanelChanged();
    }
}

std::shared_ptr<mw_Panel> mw_Document::currentPanel() const
{
    const uint index = mModel ? mModel->GetCurrentPanelIndex() : pf::kNotFound;
    return index < mPanels.size() ? mPanels[index] : nullptr;
}

// Paths and search text

QString mw_Document::resourcePath() const
{
    return mModel ? mModel->GetResourcePath() : QStringLiteral("");
}

void mw_Document::setResourcePath(const QString& path)
{
    if (mModel)
        mModel->SetResourcePath(path);
}

QString mw_Document::extractSearchText() const
{
    if (!mModel) {
        CReportError::ReportError(__FILE__, __LINE__);
        return QStringLiteral("");
    }
    return mModel->ExtractSearchText();
}

QString mw_Document::searchText() const
{
    return mModel ? mModel->GetExProperty(QLatin1String(kSearchTextKey)).get().toString()
                  : QStringLiteral("");
}

void mw_Document::setSearchText(const QString& text)
{
    if (!mModel) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    const QString key = QLatin1String(kSearchTextKey);
    if (text.isNull()) {
        mModel->RemoveExProperty(key);
        return;
    }
    // Kept for the template index, so it is saved with the document.
    mModel->SetExPropertyWithOptions(
        key, text, mModel->GetExPropertyOptions(key) | mw_ExPropertyContainer::kSavedInDocument);
}

bool mw_Document::setProjectProperty(const QString& key, const QVariant& value, uint32_t options,
                                     const QString& actionName)
{
    if (!mModel) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    const pf::UndoGroup step(undoManager(), actionName);
    const QVariant oldValue = mModel->GetExProperty(key).get();
    const uint32_t oldOptions = mModel->GetExPropertyOptions(key);
    mModel->SetExPropertyWithOptions(key, value, options);
    // The print settings are kept apart once built: they follow the project's.
    if (key == QLatin1String(kPrintSettingsKey))
        mPrintSettings.reset();
    undoManager()->registerUndo(
        this, [this, key, oldValue, oldOptions] { setProjectProperty(key, oldValue, oldOptions); });
    return true;
}

// Project facts

int mw_Document::cardType() const
{
    if (!mModel) {
        CReportError::ReportError(__FILE__, __LINE__);
        return -1;
    }
    const auto* greeting = dynamic_cast<const dm_MWModelGreeting*>(mModel.get());
    return greeting ? greeting->GetCardType() : -1;
}

void mw_Document::setCardType(int cardType)
{
    if (!mModel) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    auto* greeting = dynamic_cast<dm_MWModelGreeting*>(mModel.get());
    if (!greeting || greeting->GetCardType() == cardType)
        return;
    const int old = greeting->GetCardType();
    greeting->SetCardType(cardType);
    undoManager()->registerUndo(this, [this, old] { setCardType(old); });
    for (const auto& panel : mPanels)
        panel->setLocalizedName(panel->defaultName());
}

bool mw_Document::isCalendar() const
{
    return dynamic_cast<const dm_MWModelCalendar*>(mModel.get()) != nullptr;
}

bool mw_Document::isDoubleSided() const
{
    const int type = cardType();
    return type == 4 || type == 5;
}

QString mw_Document::modelOSType() const
{
    if (!mModel) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    return cf_String::CreateCFStringFromOSType(mModel->GetModelType());
}

bool mw_Document::supportsMerge() const
{
    return mModel && mModel->GetModelSpec().supportsMerge != 0;
}

bool mw_Document::supportsMultiplePages() const
{
    return mModel && mModel->GetModelSpec().supportsMultiplePages != 0;
}

std::optional<mw_GuideLayout> mw_Document::guideLayout() const
{
    if (!mModel) {
        CReportError::ReportError(__FILE__, __LINE__);
        return std::nullopt;
    }
    const RGBColor color = mModel->GetGuideColor();
    return mw_GuideLayout(
        mModel->GetGuideDiameterInner(), mModel->GetGuideDiameterOuter(),
        QColor::fromRgbF(color.red / 65535.0f, color.green / 65535.0f, color.blue / 65535.0f, 1.0f),
        mModel->GetOverlay() != 0);
}

void mw_Document::storeGuides(const mw_GuideLayout& guides)
{
    mModel->SetGuideDiameterOuter(guides.outerDiameter());
    mModel->SetGuideDiameterInner(guides.innerDiameter());
    mModel->SetOverlay(guides.showGuides() ? 1 : 0);
    const QColor color = guides.guideColor().toRgb();
    mModel->SetGuideColor(RGBColor{uint16_t(color.redF() * 65535), uint16_t(color.greenF() * 65535),
                                   uint16_t(color.blueF() * 65535)});
}

void mw_Document::setGuideLayout(const mw_GuideLayout& guides)
{
    if (!mModel) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    const mw_GuideLayout old = *guideLayout();
    storeGuides(guides);
    undoManager()->registerUndo(this, [this, old] { setGuideLayout(old); });
}

QVariantMap mw_Document::documentSettings() const
{
    const std::shared_ptr<mw_Panel> panel = mModel ? currentPanel() : nullptr;
    if (!panel || !panel->panelRef()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    const SPanel::PanelStruct& record = panel->panelRef()->GetPanelStruct();
    QVariantMap settings{
        {QLatin1String(kResizeObjectsKey), true},
        {QLatin1String(kCardTypeKey), cardType()},
        {QLatin1String(kWidthKey), int(record.layoutWidth)},
        {QLatin1String(kHeightKey), int(record.layoutHeight)},
    };
    settings.insert(panel->labelLayout().dictionaryForDocumentSettings());
    if (const auto guides = guideLayout())
        settings.insert(guides->dictionaryForDocumentSettings());
    const auto& presets = pf::service<PresetSource>();
    settings.insert(QLatin1String(kPresetSettingsKey), presets ? presets(modelOSType()) : QVariantList());
    return settings;
}

void mw_Document::setDocumentSettings(const QVariantMap& settings)
{
    if (settings.isEmpty() || !mModel) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    if (dynamic_cast<dm_MWModelGreeting*>(mModel.get())) {
        setCardType(settings.value(QLatin1String(kCardTypeKey)).toInt());
        return;
    }
    const bool resize = settings.value(QLatin1String(kResizeObjectsKey)).toBool();
    const QSizeF size(settings.value(QLatin1String(kWidthKey)).toUInt(),
                      settings.value(QLatin1String(kHeightKey)).toUInt());
    const mw_LabelLayout label = mw_LabelLayout::fromDocumentSettings(settings);
    for (const auto& panel : mPanels) {
        panel->setFaceDimensions(size, resize);
        panel->setLabelLayout(label);
    }
    setGuideLayout(mw_GuideLayout::fromDocumentSettings(settings));
}

// Editors

void mw_Document::objectDidBeginEditing(mw_Editor* editor)
{
    if (!editor || !mEditors.insert(editor).second)
        CReportError::ReportError(__FILE__, __LINE__);
}

void mw_Document::objectDidEndEditing(mw_Editor* editor)
{
    if (mEditors.erase(editor) == 0)
        CReportError::ReportError(__FILE__, __LINE__);
}

bool mw_Document::commitEditing()
{
    // Every editor is asked, also after one refused.
    bool committed = true;
    for (mw_Editor* editor : std::set<mw_Editor*>(mEditors))
        committed = editor->commitEditing() && committed;
    return committed;
}

void mw_Document::discardEditing()
{
    for (mw_Editor* editor : std::set<mw_Editor*>(mEditors))
        editor->discardEditing();
}

void mw_Document::insertLogoToBackFace()
{
    const pf::UndoRegistrationDisabled quiet(undoManager());
    mw_LogoRegistry& logos = mw_LogoRegistry::sharedInstance();
    if (logos.shouldAddLogosToDocument(this) && !logos.addLogosToDocument(this, mw_ModelWriteKey()))
        CReportError::ReportError(__FILE__, __LINE__);
}

// Validation and revert

bool mw_Document::validateAction(const QString& action) const
{
    if (action == QLatin1String("revertDocumentToSourceTemplate:"))
        return !mTemplateUrl.isEmpty() && QFileInfo::exists(mTemplateUrl.toLocalFile());
    if (action == QLatin1String("revertDocumentToSaved:"))
        return isDocumentEdited() && !fileUrl().isEmpty();
    return true;
}

bool mw_Document::revertDocumentToSourceTemplate()
{
    pf::DocumentInteraction* interaction = pf::DocumentInteraction::installed();
    const auto text = [](const char* key) {
        return pf::StringTable::string(pf::StringTable::kDefault, QString::fromUtf8(key), QStringLiteral(""));
    };
    if (!interaction ||
        !interaction->confirm(this, text("All changes will be lost."),
                              text("Are you sure you want to revert?"), text("Revert"), text("Cancel")))
        return false;
    return revertToSourceTemplate();
}

bool mw_Document::revertToSourceTemplate()
{
    if (mTemplateUrl.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    discardEditing();
    Error error;
    if (!readFromUrl(mTemplateUrl, fileType(), &error)) {
        CReportError::ReportError(__FILE__, __LINE__);
        presentError(error);
        return false;
    }
    const QFileInfo file(mTemplateUrl.toLocalFile());
    if (!file.exists()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return true;
    }
    setFileModificationDate(file.lastModified());
    updateChangeCount(ChangeKind::Cleared);
    undoManager()->removeAllActions();
    return true;
}

// Reading and writing

bool mw_Document::failed(const QString& message, const QString& path, const QString& reason, Error* error)
{
    CReportError::ReportError(reason, __FILE__, __LINE__);
    if (error)
        *error = {message.arg(QFileInfo(path).fileName()), reason};
    return false;
}

namespace {

// A project read from its file, not yet the document's.
struct ReadProject : pf::Document::Contents
{
    std::unique_ptr<dm_MWModel> model;
    // Kept for reading its embedded graphics once the read is handed over.
    ds_FileRegistry::ParsedDocument parsed;
    bool partial = false;
};

} // namespace

pf::Document::ContentsReader mw_Document::contentsReader(const QUrl& url, const QString&) const
{
    return projectReader(url);
}

pf::Document::ContentsReader mw_Document::projectReader(const QUrl& url)
{
    return [url, flags = registryFlags()](const std::atomic<bool>& cancelled,
                                          Error* error) -> std::unique_ptr<Contents> {
        const QString path = url.toLocalFile();
        const auto fail = [&](const QString& reason) {
            failed(tr("The document “%1” could not be opened."), path, reason, error);
            return nullptr;
        };
        if (!url.isLocalFile())
            return fail(tr("Only files on this computer can be opened."));
        if (const QString refusal = ds_FileRegistry::Instance().Refusal(url); !refusal.isEmpty())
            return fail(refusal);
        auto read = std::make_unique<ReadProject>();
        ds_FileRegistry::ReadStatus status = ds_FileRegistry::ReadStatus::kComplete;
        {
            const SXMLReadStatus::CancelScope stop(cancelled);
            read->model = ds_FileRegistry::Instance().MakeModel(url, flags, 2, QString(), &status, nullptr,
                                                                &read->parsed);
        }
        if (cancelled)
            return nullptr;
        if (!read->model)
            return fail(tr("It is not a project Plumewick can read, or it is damaged beyond reading."));
        read->model->MoveTextsToThread(QCoreApplication::instance()->thread());
        read->partial = status == ds_FileRegistry::ReadStatus::kPartial;
        return read;
    };
}

bool mw_Document::readFromContents(std::unique_ptr<Contents> contents, const QUrl& url, const QString&,
                                   Error*)
{
    auto* read = dynamic_cast<ReadProject*>(contents.get());
    if (!read || !read->model) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    const QString path = url.toLocalFile();
    if (read->parsed.document)
        col_ResourceRegistry::sharedResourceRegistry().keepParsedDocument(
            read->parsed.path, std::move(read->parsed.document), std::move(read->parsed.copies));
    setMwModel(std::move(read->model), path);
    setReadPartially(read->partial);
    mTemplateUrl = QUrl::fromLocalFile(path);
    return true;
}

bool mw_Document::readFromUrl(const QUrl& url, const QString& type, Error* error)
{
    const std::atomic<bool> never = false;
    std::unique_ptr<Contents> contents = contentsReader(url, type)(never, error);
    return contents && readFromContents(std::move(contents), url, type, error);
}

bool mw_Document::writeToUrl(const QUrl& url, const QString&, Error* error)
{
    const QString path = url.toLocalFile();
    const auto fail = [&](const QString& reason) {
        return failed(tr("The document “%1” could not be saved."), path, reason, error);
    };
    if (!mModel)
        return fail(tr("There is no project to save."));
    if (!url.isLocalFile())
        return fail(tr("Only files on this computer can be written."));
    if (shouldUpdateSearchTextOnSave())
        setSearchText(extractSearchText());
    // The writer tells why it failed: the file system's reason, or what the file could not hold.
    if (QString failure; !ds_FileRegistry::Instance().FormatModel(url, *mModel, registryFlags(), &failure))
        return fail(failure);
    return true;
}

bool mw_Document::writeCopyToUrl(const QUrl& url, uint32_t registryFlags)
{
    return mModel && ds_FileRegistry::Instance().FormatModel(url, *mModel, registryFlags);
}

QStringList mw_Document::writableTypesForSaveOperation(SaveOperation) const
{
    return {fileType().isEmpty() ? documentTypes().defaultType() : fileType()};
}

void mw_Document::didSaveToUrl(const QUrl& url, SaveOperation)
{
    setResourcePath(url.toLocalFile());
    mTemplateUrl = url;
}

void mw_Document::makeWindowControllers()
{
    if (const auto& factory = pf::service<WindowFactory>())
        factory(*this);
}

void mw_Document::prepareWindowControllers() const
{
    prepareWindowAhead();
}

void mw_Document::prepareWindowAhead()
{
    if (const auto& prepare = pf::service<WindowPreparation>())
        prepare();
}
