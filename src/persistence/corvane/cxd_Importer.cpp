/*
 * Builds a native model from a sibling document. Create reads the document's type and picks the
 * factory that makes the importer; ConstructModel puts a new model in mModel, has DoImport fill
 * it, and gives it away. The helpers follow the document's own tree, from the layers of a face to
 * the sites of each layer, and hand each site to cxd_SiteImporter. Those that use mModel do not
 * check it, so they may run only while ConstructModel is at work.
 */
#include "persistence/corvane/cxd_Importer.h"

#include <QCoreApplication>

#include "foundation/cf_Failure.h"
#include "foundation/cf_GraphicCollectionsInfo.h"
#include "model/LabelSpecFormat.h"
#include "model/SPanel.h"
#include "model/SSite.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "persistence/corvane/cxd_ImporterFactories.h"
#include "persistence/corvane/cxd_LayerType.h"
#include "persistence/corvane/cxd_PropertyId.h"
#include "persistence/corvane/cxd_SiteImporter.h"
#include "persistence/corvane/cxd_XmlId.h"
#include "persistence/ds_ImportNotes.h"
#include "platform/Bundle.h"

namespace {

// The registry's creation values; the project constructors do not read them.
constexpr long kCreationValue = 2;

} // namespace

cxd_Importer::cxd_Importer(std::unique_ptr<cxd_Document> document, MW_Doc_Type docType, OSType modelType)
    : mDocument(std::move(document)), mDocType(docType), mModelType(modelType)
{}

cxd_Importer::~cxd_Importer() = default;

std::unique_ptr<cxd_Importer> cxd_Importer::Create(std::unique_ptr<cxd_Document> document)
{
    return CF_GUARDED(std::unique_ptr<cxd_Importer>(), [&] {
        CF_FAIL_IF(!document);
        // The type has to be read before the document is moved into the factory's importer.
        const MW_Doc_Type docType = cxd_DocType::GetDocumentType(*document);
        CF_FAIL_IF(docType.type == kDocTypeNone);
        return cxd_ImporterFactories::Find(docType).Create(std::move(document));
    });
}

QString cxd_Importer::GetGraphicsFolder() const
{
    return mGraphicsFolder.isNull() ? cf_GraphicCollectionsInfo::GraphicsPath(pf::Bundle::main())
                                    : mGraphicsFolder;
}

std::unique_ptr<dm_MWModel> cxd_Importer::ConstructModel()
{
    return CF_GUARDED(std::unique_ptr<dm_MWModel>(), [&] {
        CF_FAIL_IF(!mDocument);
        // The model sits in the member during the import because the helpers reach it there.
        mModel = dm_MWModelRegistry::TheRegistry().MakeModel(mModelType, kCreationValue, QString());
        CF_FAIL_IF(!mModel);
        CF_FAIL_IF(!DoImport());
        // A member is not moved implicitly on return, so the move is spelled out; mModel is null
        // afterwards.
        return std::move(mModel);
    });
}

// Gives false when the document has no search text. The option passed with the text keeps it in
// the saved document.
bool cxd_Importer::ImportSearchText(dm_MWModel& model, const cxd_Document& document)
{
    return CF_GUARDED(false, [&] {
        const cxd_Node node = document.GetSearchText();
        CF_FAIL_IF(node.IsEmpty());
        const cf_AutoRef<QString> text = node.GetStringValue();
        CF_FAIL_IF(!text);
        model.SetExPropertyWithOptions(QString::fromLatin1(dm_MWModel::kSearchTextKey), *text,
                                       mw_ExPropertyContainer::kSavedInDocument);
        return true;
    });
}

bool cxd_Importer::ImportSearchTextAndPanels()
{
    return CF_GUARDED(false, [&] {
        // The result is not used: a document without search text still gets its panels, whereas
        // failed panels fail the import.
        ImportSearchText(*mModel, *mDocument);
        CF_FAIL_IF(!ImportPanels(mDocument->GetDocHeader(0)));
        return true;
    });
}

// A missing panel is made on demand, but just one per call whatever the index, so indices should
// be asked for in order from 0.
HORef<SPanel> cxd_Importer::PanelAtIndex(uint32_t index)
{
    return CF_GUARDED(HORef<SPanel>(), [&] {
        if (HORef<SPanel> panel = mModel->GetPanel(index))
            return panel;
        HORef<SPanel> panel = mModel->BuildBlankPanel();
        CF_FAIL_IF(!panel);
        mModel->AddPanel(panel);
        return panel;
    });
}

int cxd_Importer::DocumentUnits(const cxd_PersistentObject& header)
{
    return CF_GUARDED(0, [&] {
        const int units = header.GetProperty(cxd_PropertyId::kDocumentunitsId).GetInt32Value();
        // Every length is divided by the units: none, or a negative count, makes no document.
        CF_FAIL_IF(units <= 0);
        return units;
    });
}

// The four values fill FaceGrid by position, so their order here must follow its fields: across,
// down, horizontal space, vertical space.
cxd_Importer::FaceGrid cxd_Importer::ReadFaceGrid(const cxd_PersistentObject& header)
{
    const auto property = [&](int id) { return header.GetProperty(id).GetInt32Value(); };
    return {property(cxd_PropertyId::kNumfaceacrossId), property(cxd_PropertyId::kNumfacedownId),
            property(cxd_PropertyId::kHorizontalfacespaceId), property(cxd_PropertyId::kVerticalfacespaceId)};
}

std::optional<cxd_Importer::Sheet> cxd_Importer::ReadSheet(const cxd_PersistentObject& header)
{
    return CF_GUARDED(std::optional<Sheet>(), [&] {
        CF_FAIL_IF(header.IsEmpty());
        Sheet sheet;
        sheet.units = DocumentUnits(header);
        // DocumentUnits turns its own failure into 0 and does not stop its caller, so the value is
        // tested again before it can become a divisor.
        CF_FAIL_IF(sheet.units <= 0);
        sheet.grid = ReadFaceGrid(header);
        // The first object under the header is taken as the canvas whatever its tag;
        // ImportFaceLayers checks the type of the canvas it is given.
        sheet.canvas = header.GetAggregations().GetObjectWithTagAtIndex("*", 0);
        CF_FAIL_IF(sheet.canvas.IsEmpty());
        return std::optional<Sheet>(std::move(sheet));
    });
}

int32_t cxd_Importer::Int32Property(const cxd_PersistentObject& object, int id)
{
    return object.GetProperty(id).GetInt32Value();
}

void cxd_Importer::LayOutFace(SPanel& panel, const Sheet& sheet, int32_t width, int32_t height,
                              const FaceMargins& margins)
{
    const int units = sheet.units;
    // Works on a copy, so the fields not set below keep the panel's present values when the spec
    // is written back.
    LabelSpecFormat spec = panel.GetPanelStruct().labelSpec;
    spec.numberAcross = uint16_t(sheet.grid.across);
    spec.numberDown = uint16_t(sheet.grid.down);
    // The spec gets the gap left after the face, not the full step: a space of 300 and a width of
    // 250 leave 50 document units. Subtracting before converting means the gap is rounded once.
    spec.horizPitch = uint16_t(LayoutLength(sheet.grid.horizontalSpace - width, units));
    spec.vertPitch = uint16_t(LayoutLength(sheet.grid.verticalSpace - height, units));
    spec.topMargin = uint16_t(LayoutLength(margins.top, units));
    spec.bottomMargin = uint16_t(LayoutLength(margins.bottom, units));
    spec.leftMargin = uint16_t(LayoutLength(margins.left, units));
    spec.rightMargin = uint16_t(LayoutLength(margins.right, units));
    SetPanelSize(panel, width, height, units);
    panel.SetLabelSpec(spec);
}

// Rounds to the nearest whole unit, halves away from zero. The result is signed, and LayOutFace
// narrows it to 16 bits.
int32_t cxd_Importer::LayoutLength(int32_t value, int units)
{
    return ConvertToUnit<int32_t>(value, units, kLayoutUnits, std::round);
}

void cxd_Importer::SetPanelSize(SPanel& panel, int32_t width, int32_t height, int units)
{
    SPanel::PanelStruct& record = panel.GetPanelStruct();
    record.layoutWidth = ConvertToUnit<uint16_t>(width, units, kLayoutUnits, std::round);
    record.layoutHeight = ConvertToUnit<uint16_t>(height, units, kLayoutUnits, std::round);
    // Called once, after both sizes have been written into the panel's own record through the
    // reference.
    panel.UpdateSourceMap(0);
}

bool cxd_Importer::ImportFaceLayers(const cxd_PersistentObject& face, const cxd_PersistentObject& canvas,
                                    const HORef<SPanel>& panel, int units)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(!face.IsType(cxd_XmlId::kFaceTag) || !canvas.IsType(cxd_XmlId::kCanvasTag));
        const cxd_PersistentObjectList layers = face.GetAggregations();
        const int count = layers.GetChildCount();
        for (int i = 0; i < count; ++i) {
            const cxd_PersistentObject layer = layers.GetObjectWithTagAtIndex("*", i);
            const int type = cxd_LayerType::GetLayerType(layer);
            // Locked and unlocked sites layers are imported alike; other kinds of layer are passed
            // over without failing the face.
            if (type != cxd_LayerType::kSitesLayer && type != cxd_LayerType::kLockedSitesLayer)
                continue;
            // One failed layer fails the whole face and leaves the later layers unread.
            CF_FAIL_IF(!ImportLayerSites(layer, face, canvas, panel, units));
        }
        return true;
    });
}

bool cxd_Importer::ImportLayerSites(const cxd_PersistentObject& layer, const cxd_PersistentObject& face,
                                    const cxd_PersistentObject& canvas, const HORef<SPanel>& panel, int units)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(!layer.IsType(cxd_XmlId::kLayerTag));
        const cxd_PersistentObjectList sites = layer.GetAggregations();
        const int count = sites.GetChildCount();
        for (int i = 0; i < count; ++i) {
            const cxd_PersistentObject site = sites.GetObjectWithTagAtIndex("*", i);
            CF_FAIL_IF(site.IsEmpty());
            // The result is dropped, so a site that fails to import does not stop the ones after
            // it; an empty site object, by contrast, fails the layer.
            ImportSite(site, layer, face, canvas, panel, units);
        }
        return true;
    });
}

bool cxd_Importer::ImportSite(const cxd_PersistentObject& site, const cxd_PersistentObject& layer,
                              const cxd_PersistentObject& face, const cxd_PersistentObject& canvas,
                              const HORef<SPanel>& panel, int units)
{
    return bool(cxd_SiteImporter::ImportWithImporterOfKind(site, layer, face, canvas, panel, units,
                                                           *mDocument, *mModel, GetGraphicsFolder()));
}
