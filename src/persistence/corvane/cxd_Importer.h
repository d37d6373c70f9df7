#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>

#include <QString>

#include "foundation/HORef.h"
#include "foundation/cf_String.h"
#include "persistence/corvane/cxd_DocType.h"
#include "persistence/corvane/cxd_Document.h"

class dm_MWModel;
class SPanel;
struct LabelSpecFormat;

// Converts a document of the sibling product into a new native project: the importer chosen by the
// document's type builds the project of its type and walks canvases, faces and layers down to the
// sites, which it hands to the site importers. One importer serves one conversion; it owns the
// document, and the project until it hands it over.
class cxd_Importer
{
public:
    // The importer for the document's type, owning the document; none when the document has no type.
    [[nodiscard]] static std::unique_ptr<cxd_Importer> Create(std::unique_ptr<cxd_Document> document);
    virtual ~cxd_Importer();
    cxd_Importer(const cxd_Importer&) = delete;
    cxd_Importer& operator=(const cxd_Importer&) = delete;

    // The project, or none when the conversion failed. Called once.
    [[nodiscard]] std::unique_ptr<dm_MWModel> ConstructModel();

    // The folder of the clip art that documents link to; the bundle's graphics folder unless set.
    void SetGraphicsFolder(const QString& folder) { mGraphicsFolder = folder; }
    [[nodiscard]] QString GetGraphicsFolder() const;

    [[nodiscard]] const MW_Doc_Type& GetDocType() const { return mDocType; }
    [[nodiscard]] OSType GetModelType() const { return mModelType; }

    // rounding(target × value ÷ source) in the result type, saturated at its limits (NaN gives 0).
    template <class Result>
    [[nodiscard]] static Result ConvertToUnit(double value, double sourceUnits, double targetUnits,
                                              double (*rounding)(double))
    {
        const double converted = rounding(targetUnits * value / sourceUnits);
        if (std::isnan(converted))
            return Result(0);
        if (converted <= double(std::numeric_limits<Result>::lowest()))
            return std::numeric_limits<Result>::lowest();
        if (converted >= double(std::numeric_limits<Result>::max()))
            return std::numeric_limits<Result>::max();
        return Result(converted);
    }

    // Layout units per inch of the native project.
    static constexpr double kLayoutUnits = 256.0;

protected:
    cxd_Importer(std::unique_ptr<cxd_Document> document, MW_Doc_Type docType, OSType modelType);

    virtual bool DoImport() = 0;
    virtual int ModelScale() { return 1; }
    virtual bool ImportSearchText(dm_MWModel& model, const cxd_Document& document);
    virtual bool ImportFaceLayers(const cxd_PersistentObject& face, const cxd_PersistentObject& canvas,
                                  const HORef<SPanel>& panel, int units);
    virtual bool ImportLayerSites(const cxd_PersistentObject& layer, const cxd_PersistentObject& face,
                                  const cxd_PersistentObject& canvas, const HORef<SPanel>& panel, int units);
    virtual bool ImportSite(const cxd_PersistentObject& site, const cxd_PersistentObject& layer,
                            const cxd_PersistentObject& face, const cxd_PersistentObject& canvas,
                            const HORef<SPanel>& panel, int units);
    virtual bool ShouldImportFace(const cxd_PersistentObject&) { return true; }

    // Shared steps of the importers.
    // The search text, then the document header's panels.
    bool ImportSearchTextAndPanels();
    // The project's panel at the index, or a new blank one appended; none when it cannot be had.
    HORef<SPanel> PanelAtIndex(uint32_t index);
    // The document units per inch of the header; 0 (reported) when they are not above 0.
    static int DocumentUnits(const cxd_PersistentObject& header);
    // Sets a panel's size from lengths in document units, rounded to nearest.
    static void SetPanelSize(SPanel& panel, int32_t width, int32_t height, int units);
    // A length in document units as layout units, rounded to nearest.
    static int32_t LayoutLength(int32_t value, int units);
    // The header's sheet of faces: how many across and down, and the distance between their origins.
    struct FaceGrid
    {
        int32_t across = 0;
        int32_t down = 0;
        int32_t horizontalSpace = 0;
        int32_t verticalSpace = 0;
    };
    static FaceGrid ReadFaceGrid(const cxd_PersistentObject& header);
    // What the header says of its sheet: the units, the grid of faces and the canvas that holds them.
    struct Sheet
    {
        int units = 0;
        FaceGrid grid;
        cxd_PersistentObject canvas;
    };
    // None (reported) when the header is empty, its units are not above 0 or it has no canvas.
    static std::optional<Sheet> ReadSheet(const cxd_PersistentObject& header);
    static int32_t Int32Property(const cxd_PersistentObject& object, int id);
    // A face's margins on its sheet, in document units.
    struct FaceMargins
    {
        int32_t top = 0;
        int32_t bottom = 0;
        int32_t left = 0;
        int32_t right = 0;
    };
    // Sizes the panel for a face of the size (document units) and lays it out on the sheet's grid with
    // the margins.
    static void LayOutFace(SPanel& panel, const Sheet& sheet, int32_t width, int32_t height,
                           const FaceMargins& margins);

    // The panels below the document header; the unsupported importer has none.
    virtual bool ImportPanels(const cxd_PersistentObject&) { return false; }

    std::unique_ptr<cxd_Document> mDocument;
    MW_Doc_Type mDocType;
    std::unique_ptr<dm_MWModel> mModel;
    OSType mModelType = 0;
    QString mGraphicsFolder;
};
