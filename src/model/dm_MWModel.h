#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QColor>
#include <QImage>
#include <QString>

#include "engine/catalogues/RGBColor.h"
#include "foundation/HORef.h"
#include "foundation/cf_AutoRef.h"
#include "foundation/cf_String.h"
#include "model/SMergeInfo.h"
#include "model/dm_PanelRenderer.h"
#include "model/mw_ExPropertyContainer.h"

class QThread;
class SPanel;
class ds_InStream;
class xml_Document;

// Unit of measure of documents: selects the blank panel code and the layout unit.
enum dm_Units : int
{
    kUnitsInches = 0,
    kUnitsMetric = 1,
};

// One project in memory: the description of its project type, its panels in order, the current
// panel, its merge fields, the disc-label guide settings and the folder its embedded resources are
// resolved from. Concrete project types derive from it and answer the capability hooks. Main thread
// only.
class dm_MWModel : public mw_ExPropertyContainer
{
public:
    // The fixed description of a project type.
    struct ModelSpec
    {
        uint8_t valid = 0;
        OSType modelType = 0;
        uint32_t mask = 0; // one bit per project type; panels keep its low 16 bits
        int32_t panelCode = 0;
        uint16_t panelCount = 0;
        uint16_t printingFlags = 0;
        uint8_t canOverlap = 0;
        int8_t supportsMerge = 0;
        int8_t supportsMultiplePages = 0;

        friend bool operator==(const ModelSpec&, const ModelSpec&) = default;
    };

    static constexpr char kSearchTextKey[] = "searchText";
    static constexpr char kCustomThumbnailDataKey[] = "customThumbnailData";

    ~dm_MWModel() override;
    dm_MWModel(const dm_MWModel&) = delete;
    dm_MWModel& operator=(const dm_MWModel&) = delete;

    // Panels. The current index is kept within the panels by RemovePanel only; insertion leaves it.
    virtual void InsertPanel(const HORef<SPanel>& panel, uint32_t index);
    virtual void RemovePanel(uint32_t index);
    virtual void AddPanel(const HORef<SPanel>& panel);
    // A blank panel like the current one (or panel 0), not added to the project.
    [[nodiscard]] virtual HORef<SPanel> BuildBlankPanel() const;
    // The panel at the index, or an empty handle past the end; read-only from a read-only model.
    [[nodiscard]] virtual HORef<SPanel> GetPanel(uint32_t index);
    [[nodiscard]] virtual HORef<const SPanel> GetPanel(uint32_t index) const;
    // The current panel.
    [[nodiscard]] virtual HORef<SPanel> GetPanel();
    [[nodiscard]] virtual HORef<const SPanel> GetPanel() const;
    virtual void SetPanel(const HORef<SPanel>& panel, uint32_t index);
    [[nodiscard]] virtual QString GetPanelNameIdAtIndex(uint32_t index) const;
    [[nodiscard]] virtual QString GetPanelIdAtIndex(uint32_t index) const;
    [[nodiscard]] virtual uint32_t GetCurrentPanelIndex() const { return mCurrentPanelIndex; }
    virtual void SetCurrentPanelIndex(uint32_t index);
    [[nodiscard]] virtual uint16_t GetDefaultPanelCount() const { return mModelSpec.panelCount; }
    // A project whose pages are the faces of one sheet (a folded card) keeps the count of its type.
    [[nodiscard]] virtual bool HasFixedPanelCount() const { return false; }
    // The panel rendered by the installed panel renderer at 72 dpi, fitted; empty when there is no
    // panel at the index or nothing was rendered. The fourth value is not used. Drawing lays the
    // panel's sites out (their bounds and redraw levels), so it takes a writable model.
    [[nodiscard]] virtual cf_AutoRef<QImage> BuildPanelThumbnail(uint32_t index, uint32_t width,
                                                                 uint32_t height, uint32_t unused,
                                                                 const QColor& background);
    // BuildPanelThumbnail's drawing made a part at a time (see dm_PanelRenderer::Drawing); null when there
    // is no panel at the index or the renderer draws only whole panels.
    [[nodiscard]] std::unique_ptr<dm_PanelRenderer::Drawing>
    StartPanelThumbnail(uint32_t index, uint32_t width, uint32_t height, const QColor& background);
    // A thumbnail drawn ahead, whole: BuildPanelThumbnail of the same panel, size and background gives it
    // instead of drawing again while `current` says nothing the panel draws has changed since.
    void KeepPanelThumbnail(uint32_t index, uint32_t width, uint32_t height, const QColor& background,
                            const QImage& image, std::function<bool()> current);
    void ForgetPanelThumbnails();

    [[nodiscard]] virtual uint8_t GetReadOnly() const { return mReadOnly; }
    virtual void SetReadOnly(uint8_t readOnly) { mReadOnly = readOnly; }
    [[nodiscard]] virtual uint8_t GetOverlay() const { return mOverlay; }
    // Only project types that can overlap show the disc guides.
    virtual void SetOverlay(uint8_t overlay);
    [[nodiscard]] virtual RGBColor GetGuideColor() const { return mGuideColor; }
    virtual void SetGuideColor(RGBColor color) { mGuideColor = color; }
    // Guide diameters in inches.
    [[nodiscard]] virtual float GetGuideDiameterOuter() const { return mGuideDiameterOuter; }
    virtual void SetGuideDiameterOuter(float diameter) { mGuideDiameterOuter = diameter; }
    [[nodiscard]] virtual float GetGuideDiameterInner() const { return mGuideDiameterInner; }
    virtual void SetGuideDiameterInner(float diameter) { mGuideDiameterInner = diameter; }
    [[nodiscard]] virtual uint16_t GetMultiWidth() const { return mMultiWidth; }
    virtual void SetMultiWidth(uint16_t width) { mMultiWidth = width; }
    [[nodiscard]] virtual uint16_t GetMultiHeight() const { return mMultiHeight; }
    virtual void SetMultiHeight(uint16_t height) { mMultiHeight = height; }
    [[nodiscard]] virtual SMergeInfo* MergeInfo() { return &mMergeInfo; }
    [[nodiscard]] const SMergeInfo* MergeInfo() const { return &mMergeInfo; }

    [[nodiscard]] virtual OSType GetModelType() const { return mModelSpec.modelType; }
    [[nodiscard]] virtual uint32_t GetMask() const { return mModelSpec.mask; }
    [[nodiscard]] virtual uint16_t GetDefaultPrintingFlags() const { return mModelSpec.printingFlags; }
    // Of panel 0; a project without panels answers its type's flags and size 0.
    [[nodiscard]] virtual uint16_t GetPrintingFlags() const;
    [[nodiscard]] virtual uint16_t GetPrintingSize() const;

    // The native document: reads the project from it (after setting the resource path) or appends the
    // project's element to it. Project types without a document form report and do nothing. The flag
    // is not used.
    virtual void Parse(xml_Document* document, const QString& resourcePath, uint8_t flag);
    virtual void Format(xml_Document* document, const char* documentName, uint8_t flag) const;
    // The legacy binary document: reads the project from the record stream (after setting the resource
    // path). Project types without a legacy reader report and do nothing. The flag is not used.
    virtual void Parse(ds_InStream& stream, const QString& resourcePath, uint8_t flag);

    // Hooks around reading the panels.
    virtual void PresetPanels() {}
    virtual void FinalizePanels() { HandResourcePathToSites(); }

    // The blank panel code of panel n: the type's code + n, moved to its metric twin in metric units.
    [[nodiscard]] virtual int16_t GetPanelType(uint16_t n) const;
    [[nodiscard]] virtual bool CanStretch() const { return true; }
    [[nodiscard]] virtual bool CanPublish() const { return false; }
    [[nodiscard]] virtual bool CanOverlap() const { return mModelSpec.canOverlap != 0; }
    [[nodiscard]] virtual bool HasSentiments() const { return false; }
    [[nodiscard]] virtual bool UsesPrintMargins() const { return true; }
    [[nodiscard]] virtual bool UsesLabelInfo() const { return false; }
    // The panels' search texts, each followed by a space, trimmed at both ends.
    [[nodiscard]] virtual QString ExtractSearchText() const;
    virtual void OnResourcePathChanged() { HandResourcePathToSites(); }

    [[nodiscard]] const ModelSpec& GetModelSpec() const { return mModelSpec; }
    [[nodiscard]] uint32_t GetPanelCount() const { return uint32_t(mPanels.size()); }
    // New slots hold empty handles.
    void SetPanelCount(uint32_t count);
    // A path equal to the stored one changes nothing; another is handed to every site.
    void SetResourcePath(const QString& path);
    // The stored path, or the empty string.
    [[nodiscard]] QString GetResourcePath() const;
    // Gives the sites' text documents to the thread. Called on the thread that made them: a model
    // read on a worker is given to the main thread before the worker ends, or its texts could not
    // be changed there (Qt makes a document's frames as its children, in its own thread only).
    void MoveTextsToThread(QThread* thread);

    static void SetDocUnits(dm_Units units) { sDocUnits = units; }
    [[nodiscard]] static dm_Units GetDocUnits() { return sDocUnits; }
    [[nodiscard]] static int16_t BlankPanelType();
    // Layout units per inch, or per centimetre in metric units.
    [[nodiscard]] static double GetLayoutUnit();

protected:
    // Copies the ModelSpec, keeps the two creation values uninterpreted and makes the type's blank panels.
    dm_MWModel(const ModelSpec& spec, long creationValue, const QString& creationText);

private:
    struct KeptThumbnail
    {
        HORef<SPanel> panel;
        uint32_t width;
        uint32_t height;
        QColor background;
        QImage image;
        std::function<bool()> current;
    };

    void HandResourcePathToSites();

    static dm_Units sDocUnits;

    ModelSpec mModelSpec;
    long mCreationValue = 0;
    cf_AutoRef<QString> mCreationText;
    cf_AutoRef<QString> mResourcePath;
    uint8_t mReadOnly = 0;
    uint16_t mMultiWidth = 0;
    uint16_t mMultiHeight = 0;
    std::vector<HORef<SPanel>> mPanels;
    uint32_t mCurrentPanelIndex = 0;
    SMergeInfo mMergeInfo;
    uint8_t mOverlay = 0;
    RGBColor mGuideColor{};
    float mGuideDiameterOuter = 4.5f;
    float mGuideDiameterInner = 1.6f;
    std::vector<KeptThumbnail> mKeptThumbnails;
};
