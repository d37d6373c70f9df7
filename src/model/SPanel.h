#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <vector>

#include <QString>

#include "engine/core/APoint.h"
#include "engine/core/Mapping.h"
#include "engine/core/Rect.h"
#include "engine/core/Rotangle.h"
#include "foundation/HOConstRefList.h"
#include "foundation/HORef.h"
#include "model/LabelSpecFormat.h"
#include "model/SMergeInfo.h"
#include "model/mw_ExPropertyContainer.h"

class QDeadlineTimer;
class SSite;
class dm_MWModel;

// One page or face of a project. Owns the project's sites in z-order (bottom first; a group is
// followed by its members), knows its size and label-sheet record, and maps its layout coordinates
// to where it is drawn. Main thread only.
class SPanel : public mw_ExPropertyContainer
{
public:
    // Built-in panel sizes: 7000 to 7068 in inches, code + 69 their metric counterparts.
    using BlankPanelCode = int16_t;
    static constexpr BlankPanelCode kFirstBlankPanelCode = 7000;
    static constexpr BlankPanelCode kLastBlankPanelCode = 7137;
    static constexpr BlankPanelCode kMetricCodeOffset = 69;
    static constexpr std::size_t kBlankTableSize = 144;
    static const std::array<uint16_t, kBlankTableSize> sBlankWidths;
    static const std::array<uint16_t, kBlankTableSize> sBlankHeights;

    // Draw flag of a print pass.
    static constexpr uint16_t kPrintPass = 0x0100;
    static constexpr uint16_t kScreenDrawFlags = 0x00A0;
    static constexpr uint16_t kPrintDrawFlags = 0x01A0;

    static constexpr char kBlankLayoutName[] = "Blank";

    // The panel's fixed record, copied whole between panels.
    struct PanelStruct
    {
        uint16_t layoutWidth = 0; // 1/256 inch
        uint16_t layoutHeight = 0;
        BlankPanelCode panelCode = 0;
        uint16_t mask = 0;
        char layoutName[64] = {}; // NUL-terminated, at most 63 characters
        LabelSpecFormat labelSpec;
        Rect sourceRect;
        Rotangle destRotangle;
        uint16_t printingSize = 0;
        uint16_t printingFlags = 0;
    };

    using SiteList = std::list<HORef<SSite>>;

    // The sites of a read-only panel, each as a read-only handle.
    using ConstSiteList = HOConstRefList<SSite>;

    // A blank panel of the code's size named "Blank".
    SPanel(uint16_t mask, BlankPanelCode code, uint16_t printingFlags);
    // Shares the given site handles.
    SPanel(const PanelStruct& record, SiteList sites);
    // The other panel's record and project with clones of its sites; properties are not copied.
    SPanel(const SPanel& other, bool unused);
    SPanel& operator=(const SPanel&) = delete;
    ~SPanel() override;

    // Same record, no sites, no project, no properties.
    [[nodiscard]] HORef<SPanel> CloneAsBlank() const;

    [[nodiscard]] dm_MWModel* GetModel() { return mModel; }
    [[nodiscard]] const dm_MWModel* GetModel() const { return mModel; }
    void SetModel(dm_MWModel* model) { mModel = model; }
    [[nodiscard]] const PanelStruct& GetPanelStruct() const { return mPanelStruct; }
    [[nodiscard]] PanelStruct& GetPanelStruct() { return mPanelStruct; }
    [[nodiscard]] Mapping GetMapping() const { return {mPanelStruct.sourceRect, mPanelStruct.destRotangle}; }

    // The z-ordered sites; the document layer and readers edit the list directly. A read-only panel
    // gives them read-only.
    [[nodiscard]] SiteList& GetSiteList() { return mSiteList; }
    [[nodiscard]] ConstSiteList GetSiteList() const { return ConstSiteList(mSiteList); }

    // Mapping.
    void UpdateSourceMap(int16_t margin);
    void SetRotangleMap(const Rect& dest, int16_t margin, uint8_t quarterTurns, uint8_t mirror);
    void SetDestMap(const Rect& dest, uint8_t quarterTurns, uint8_t mirror);
    void SetDestSize(int16_t right, int16_t bottom);
    void GetRotangleMap(Rect& source, Rotangle& dest) const;

    // Scales the alterable sites, then stores the size; the source rectangle is left as it is.
    void SetSourceSize(uint16_t newWidth, uint16_t newHeight, uint8_t proportional);

    void SetLabelSpec(const LabelSpecFormat& spec) { mPanelStruct.labelSpec = spec; }
    // Cut to 63 bytes on a character boundary.
    void SetLayoutName(const QString& name);
    [[nodiscard]] QString GetLayoutName() const;
    [[nodiscard]] uint16_t CalcMessageRecords() const { return 1; }
    void ChangeMessageRecord(uint16_t) {}
    [[nodiscard]] bool OnlyAllLabels() const { return false; }

    // Inserts by the site's insertion hints and clears them; the end of the list for an empty handle.
    SiteList::iterator PutSiteAtEnd(const HORef<SSite>& site, const SMergeValues* values);
    // Moves a new fill off identical fills below it.
    void CheckForConsecutiveFills(SSite& site);
    // Appends the plain site pointers in list order; they live as long as the sites do.
    void LoadSiteListArray(std::vector<SSite*>& sites);
    // The topmost site below start that the point (destination coordinates) hits; groups are hit as
    // one item. The end of the list means none.
    SiteList::iterator QuerySiteAtCoords(APoint point, SiteList::iterator start);
    void RecalcAllSiteBounds(const SMergeValues* values);
    void SetDoLevelFromRect(const Rect& rect);
    void SetDolevelFromSite(SiteList::iterator position);
    void SetMonochrome();
    void ClearMonochrome();
    // True when every site is monochrome, so for an empty panel.
    [[nodiscard]] bool IsMonochrome() const;
    [[nodiscard]] virtual QString ExtractSearchText() const;

    // Groups. A group's members follow it; a nested group counts with its own members.
    // The position just past the group's members; a member count that runs past the list end or
    // cuts through a nested group is refused (reported) and the group taken as empty.
    [[nodiscard]] SiteList::iterator GroupEnd(SiteList::iterator group);
    // Gathers the sites [first, last) under the group, which is inserted before first; the range
    // must hold whole groups only. False (reported) when it cannot be gathered.
    bool GatherGroup(const HORef<SSite>& group, SiteList::iterator first, SiteList::iterator last);
    // Dissolves the group: its direct members leave it (nested groups keep theirs), the group site
    // is removed. Returns the position of its first former member.
    SiteList::iterator ReleaseGroup(SiteList::iterator group);

    // Drawing on the current context.
    void Draw(uint16_t drawFlags, const SMergeValues* values);
    // Draws the sites from the `first` on, one at least, until `deadline` has passed, then the disc
    // guides once the last site is drawn, so that a large page can be drawn a part at a time. The index
    // of the next site to draw: the site count once the page is whole.
    std::size_t DrawFrom(uint16_t drawFlags, const SMergeValues* values, std::size_t first,
                         const QDeadlineTimer& deadline);
    void DrawDiscGuides() const;

    [[nodiscard]] static bool IsBlankPanelCode(int code);

private:
    SiteList::iterator GroupEndChecked(SiteList::iterator group, SiteList::iterator limit);

    dm_MWModel* mModel = nullptr;
    PanelStruct mPanelStruct;
    SiteList mSiteList;
};
