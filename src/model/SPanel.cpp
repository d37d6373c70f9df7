/*
 * Keeps a panel's sites in drawing order, bottom first, with the record that holds its layout size
 * and its map to the destination. Groups share the same flat list: a group site is followed
 * directly by its members, nested ones included, and GroupEndChecked turns the stored counts back
 * into ranges for hit testing, grouping and releasing. Hit testing maps placements through the
 * record's source rectangle and destination rotangle, so both must be current by then. Redraw
 * levels are set by separate calls beforehand, and DrawFrom reads them to skip sites on screen.
 */
#include "model/SPanel.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include <QDeadlineTimer>
#include <QByteArray>

#include "engine/core/DaptypePlacement.h"
#include "engine/device/GContext.h"
#include "engine/device/d_Quartz.h"
#include "foundation/cf_Failure.h"
#include "model/CheckDapResult.h"
#include "model/SDapStruct.h"
#include "model/SSite.h"
#include "model/SSiteGroup.h"
#include "model/dm_MWModel.h"

// Width and height of each blank panel code, indexed by code - 7000, in 1/256 inch.
const std::array<uint16_t, SPanel::kBlankTableSize> SPanel::sBlankWidths = {
    2048,  2688,  2048,  3456,  2688,  4224,  // 7000
    512,   896,   2048,  2688,  2048,  1280,  // 7006
    896,   1280,  1024,  1536,  1408,  2176,  // 7012
    1184,  1344,  1536,  1536,  1632,  2304,  // 7018
    2528,  5312,  7936,  10560, 13184, 15808, // 7024
    18432, 21056, 23680, 26304, 2048,  2048,  // 7030
    2048,  2048,  2048,  2048,  2048,  2048,  // 7036
    2048,  672,   1024,  1024,  1024,  1024,  // 7042
    704,   880,   448,   880,   896,   896,   // 7048
    1024,  1024,  1280,  1536,  864,   725,   // 7054
    1088,  1088,  1088,  1088,  1152,  784,   // 7060
    1488,  2048,  1024,  1972,  2842,  1972,  // 7066
    3422,  2842,  4062,  500,   900,   1972,  // 7072
    2842,  1972,  1362,  900,   1200,  990,   // 7078
    1420,  1480,  2100,  1182,  1492,  1532,  // 7084
    1532,  1632,  2072,  2532,  5622,  8402,  // 7090
    11172, 13952, 16732, 19512, 22292, 25062, // 7096
    27842, 1972,  1972,  1972,  1972,  1972,  // 7102
    1972,  1972,  1972,  1972,  672,   1024,  // 7108
    1024,  1024,  1024,  704,   880,   448,   // 7114
    880,   896,   896,   1024,  1024,  1280,  // 7120
    1536,  864,   725,   1088,  1088,  1088,  // 7126
    1088,  1152,  784,   1488,  1972,  990,   // 7132
    0,     0,     0,     0,     0,     0,     // 7138
};
// Runs in step with the widths: entry 0 of both tables gives code 7000 a size of 2048 by 2688,
// which is 8 by 10.5 inches. An entry added to or moved in one table needs the same change in the
// other.
const std::array<uint16_t, SPanel::kBlankTableSize> SPanel::sBlankHeights = {
    2688,  2048,  3456,  2048,  4224,  2688,  // 7000
    896,   512,   2688,  2048,  1280,  2048,  // 7006
    1280,  896,   1536,  1024,  2176,  1408,  // 7012
    800,   992,   1088,  1056,  864,   928,   // 7018
    1024,  2048,  2048,  2048,  2048,  2048,  // 7024
    2048,  2048,  2048,  2048,  5312,  7936,  // 7030
    10560, 13184, 15808, 18432, 21056, 23680, // 7036
    26304, 256,   256,   341,   512,   853,   // 7042
    704,   138,   128,   170,   512,   555,   // 7048
    768,   555,   768,   1024,  597,   256,   // 7054
    256,   341,   512,   853,   1152,  469,   // 7060
    171,   1024,  2048,  2842,  1972,  3422,  // 7066
    1972,  4062,  2842,  900,   500,   2842,  // 7072
    1972,  1362,  1972,  1200,  900,   1420,  // 7078
    990,   2100,  1480,  802,   1012,  1092,  // 7084
    802,   862,   942,   1022,  1972,  1972,  // 7090
    1972,  1972,  1972,  1972,  1972,  1972,  // 7096
    1972,  5622,  8402,  11172, 13952, 16732, // 7102
    19512, 22292, 25062, 27842, 256,   256,   // 7108
    341,   512,   853,   704,   138,   128,   // 7114
    170,   512,   555,   768,   555,   768,   // 7120
    1024,  597,   256,   256,   341,   512,   // 7126
    853,   1152,  469,   171,   990,   1972,  // 7132
    0,     0,     0,     0,     0,     0,     // 7138
};

namespace {

constexpr uint16_t kFillOffset = 128; // half an inch
// Largest extent of the source rectangle. Halved around zero, 32767 runs from -16383 to 16384, so
// both edges still fit in int16_t.
constexpr int32_t kMaxExtent = 0x7FFF;
constexpr qreal kGuideLineWidth = 2;

// Shared edges count as inside, so two equal rectangles contain each other.
bool Contains(const Rect& outer, const Rect& inner)
{
    return outer.left <= inner.left && outer.right >= inner.right && outer.top <= inner.top &&
           outer.bottom >= inner.bottom;
}

bool IsGroup(const SSite& site)
{
    return site.Kind() == SSite::kGroupKind;
}

// Restores the context's graphics state on every path out.
class GStateScope
{
public:
    explicit GStateScope(GContext& context) : mContext(context) { mContext.saveGState(); }
    ~GStateScope() { mContext.restoreGState(); }
    GStateScope(const GStateScope&) = delete;
    GStateScope& operator=(const GStateScope&) = delete;

private:
    GContext& mContext;
};

} // namespace

bool SPanel::IsBlankPanelCode(int code)
{
    return code >= kFirstBlankPanelCode && code <= kLastBlankPanelCode;
}

SPanel::SPanel(uint16_t mask, BlankPanelCode code, uint16_t printingFlags)
{
    CF_GUARDED_VOID([&] {
        mPanelStruct.panelCode = code;
        mPanelStruct.mask = mask;
        mPanelStruct.printingFlags = printingFlags;
        std::strcpy(mPanelStruct.layoutName, kBlankLayoutName);
        // An unknown code keeps a zero size.
        CF_FAIL_IF(!IsBlankPanelCode(code));
        // The range check above must come first, because the code is used as a bare index here.
        // Code 7012 reads entry 12, 896 by 1280, or 3.5 by 5 inches.
        mPanelStruct.layoutWidth = sBlankWidths[std::size_t(code - kFirstBlankPanelCode)];
        mPanelStruct.layoutHeight = sBlankHeights[std::size_t(code - kFirstBlankPanelCode)];
    });
    // Stands outside the guarded block so that a panel with an unknown code gets its source
    // rectangle as well.
    UpdateSourceMap(0);
}

SPanel::SPanel(const PanelStruct& record, SiteList sites) : mPanelStruct(record), mSiteList(std::move(sites))
{
    UpdateSourceMap(0);
}

// Deep copy of the site list: each site is cloned and empty holders are dropped, while the model
// pointer is shared. The property container base starts out fresh instead of being copied. The
// destination map comes along with the record, but the source rectangle is rebuilt without a
// margin.
SPanel::SPanel(const SPanel& other, bool)
    : mw_ExPropertyContainer(), mModel(other.mModel), mPanelStruct(other.mPanelStruct)
{
    UpdateSourceMap(0);
    for (const HORef<SSite>& site : other.mSiteList)
        if (site)
            mSiteList.push_back(site->Clone());
}

SPanel::~SPanel() = default;

HORef<SPanel> SPanel::CloneAsBlank() const
{
    return HORef<SPanel>(new SPanel(mPanelStruct, SiteList()));
}

// Centres the layout, widened by the margin on both sides, on the origin. Right and bottom are
// derived from left and top rather than halved on their own, so odd sizes keep their full extent:
// width 725 without margin gives -362 to 363.
void SPanel::UpdateSourceMap(int16_t margin)
{
    const int32_t w = std::min<int32_t>(int32_t(mPanelStruct.layoutWidth) + 2 * margin, kMaxExtent);
    const int32_t h = std::min<int32_t>(int32_t(mPanelStruct.layoutHeight) + 2 * margin, kMaxExtent);
    Rect& source = mPanelStruct.sourceRect;
    source.top = int16_t(-h / 2);
    source.left = int16_t(-w / 2);
    source.bottom = int16_t(source.top + h);
    source.right = int16_t(source.left + w);
}

void SPanel::SetRotangleMap(const Rect& dest, int16_t margin, uint8_t quarterTurns, uint8_t mirror)
{
    UpdateSourceMap(margin);
    SetDestMap(dest, quarterTurns, mirror);
}

void SPanel::SetDestMap(const Rect& dest, uint8_t quarterTurns, uint8_t mirror)
{
    mPanelStruct.destRotangle = Rotangle{dest, quarterTurns, mirror};
}

// These are edge coordinates. They equal a width and height just when the rectangle's left and top
// are zero; turns and mirror stay as they were.
void SPanel::SetDestSize(int16_t right, int16_t bottom)
{
    mPanelStruct.destRotangle.rect.right = right;
    mPanelStruct.destRotangle.rect.bottom = bottom;
}

void SPanel::GetRotangleMap(Rect& source, Rotangle& dest) const
{
    source = mPanelStruct.sourceRect;
    dest = mPanelStruct.destRotangle;
}

void SPanel::SetSourceSize(uint16_t newWidth, uint16_t newHeight, uint8_t proportional)
{
    // The sites are scaled first because they need the old layout size as well as the new one. The
    // source rectangle is not touched here and keeps the former size until the source map is
    // updated.
    for (const HORef<SSite>& site : mSiteList)
        site->ScalePlacement(mPanelStruct.layoutWidth, mPanelStruct.layoutHeight, newWidth, newHeight,
                             proportional);
    mPanelStruct.layoutWidth = newWidth;
    mPanelStruct.layoutHeight = newHeight;
}

void SPanel::SetLayoutName(const QString& name)
{
    QByteArray bytes = name.toUtf8();
    constexpr qsizetype kMaxBytes = sizeof(mPanelStruct.layoutName) - 1;
    if (bytes.size() > kMaxBytes) {
        // Looks at the first byte to be dropped. If it is a UTF-8 continuation byte, the limit
        // splits a character, and cut moves back to that character's lead byte, so the whole
        // character goes. When the limit already falls between two characters, cut stays put.
        qsizetype cut = kMaxBytes;
        // Never leave half a character behind.
        while (cut > 0 && (uchar(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        bytes.truncate(cut);
    }
    // Clearing the whole field removes the rest of a longer earlier name and supplies the
    // terminator, since at most one byte less than the field is copied.
    std::memset(mPanelStruct.layoutName, 0, sizeof(mPanelStruct.layoutName));
    std::memcpy(mPanelStruct.layoutName, bytes.constData(), std::size_t(bytes.size()));
}

QString SPanel::GetLayoutName() const
{
    // The length is bounded by the field, so a record whose name fills it without a terminator is
    // still read within its limits.
    return QString::fromUtf8(mPanelStruct.layoutName,
                             qstrnlen(mPanelStruct.layoutName, sizeof(mPanelStruct.layoutName)));
}

// Inserts on top unless the site carries a hint; containment wins when both hints are set. Returns
// the position of the new entry, or end() for an empty holder.
SPanel::SiteList::iterator SPanel::PutSiteAtEnd(const HORef<SSite>& site, const SMergeValues* values)
{
    if (!site)
        return mSiteList.end();
    SiteStruct& record = site->GetSiteStruct();
    auto position = mSiteList.end();
    if (record.internalStatus & SSite::kInsertByContainment) {
        // The new site's bounds must be fresh before the search compares them; the other sites are
        // taken with the bounds they last got. The site lands before the first one that does not
        // contain it. With a background and a photo that contain it and a text that does not, it
        // goes between photo and text.
        site->CalcBoundingRect(GetMapping(), values);
        position = std::find_if(mSiteList.begin(), mSiteList.end(), [&](const HORef<SSite>& existing) {
            return !Contains(existing->GetSiteStruct().bounds, record.bounds);
        });
    } else if (record.internalStatus & SSite::kInsertAtBottom) {
        position = mSiteList.begin();
    }
    // The hints serve one insertion. Left set, they would steer the site again the next time it is
    // put into a list.
    record.internalStatus &= uint16_t(~SSite::kInsertionHints);
    return mSiteList.insert(position, site);
}

void SPanel::CheckForConsecutiveFills(SSite& site)
{
    if (site.Kind() != SSite::kFillKind)
        return;
    const Placement& placement = site.GetSiteStruct().placement;
    // A working copy that moves on with each match, so that new fills cascade. With equal-sized
    // fills at (0,0) and (128,128) in that list order, a fill at (0,0) moves to (128,128), matches
    // again and ends at (256,256). The site itself is skipped and may therefore already be in the
    // list.
    APoint pivot = placement.pivot;
    for (const HORef<SSite>& existing : mSiteList) {
        if (existing.get() == &site || existing->Kind() != SSite::kFillKind)
            continue;
        const Placement& other = existing->GetSiteStruct().placement;
        if (other.length == placement.length && other.breadth == placement.breadth && other.pivot == pivot) {
            pivot.x = int16_t(pivot.x + kFillOffset);
            pivot.y = int16_t(pivot.y + kFillOffset);
        }
    }
    site.SetPivot(pivot);
}

// Appends borrowed pointers without clearing the vector; they stay valid as long as something
// still holds the sites.
void SPanel::LoadSiteListArray(std::vector<SSite*>& sites)
{
    for (const HORef<SSite>& site : mSiteList)
        sites.push_back(site.get());
}

// Walks upward from the bottom and stops before start, keeping the last hit, which is the topmost
// match below start. Passing end() searches the whole panel, and passing an earlier hit finds the
// next site beneath it. The result is end() when nothing is hit.
SPanel::SiteList::iterator SPanel::QuerySiteAtCoords(APoint point, SiteList::iterator start)
{
    return CF_GUARDED(mSiteList.end(), [&] {
        auto hit = mSiteList.end();
        auto it = mSiteList.begin();
        while (it != start && it != mSiteList.end()) {
            const SSite& site = **it;
            // A copy, because the mapping rewrites it into destination coordinates, the ones the
            // point is given in.
            Placement placement = site.GetSiteStruct().placement;
            SDapStruct::RotangleMapPlacement(&placement, mPanelStruct.sourceRect, mPanelStruct.destRotangle);
            int16_t inside = 0;
            CheckDapResult(DaptypePointInPlacement(&inside, &placement, point.x, point.y));
            if (inside && !site.IsHidden())
                hit = it;
            if (IsGroup(site)) {
                // Members are never tested on their own; stop at start even inside a group.
                const auto end = GroupEnd(it);
                for (++it; it != end && it != start; ++it) {
                }
            } else {
                ++it;
            }
        }
        return hit;
    });
}

void SPanel::RecalcAllSiteBounds(const SMergeValues* values)
{
    const Mapping mapping = GetMapping();
    for (const HORef<SSite>& site : mSiteList)
        site->CalcBoundingRect(mapping, values);
}

void SPanel::SetDoLevelFromRect(const Rect& rect)
{
    for (const HORef<SSite>& site : mSiteList)
        site->IntersectRect(rect);
}

void SPanel::SetDolevelFromSite(SiteList::iterator position)
{
    if (position == mSiteList.end())
        return;
    // Copied by value, since the loop begins with this same site and calls a method on it that
    // could change its record. Sites before the position lie beneath it and are left alone.
    const Rect bounds = (*position)->GetSiteStruct().bounds;
    for (auto it = position; it != mSiteList.end(); ++it)
        (*it)->IntersectRect(bounds);
}

void SPanel::SetMonochrome()
{
    for (const HORef<SSite>& site : mSiteList)
        site->SetMonochrome();
}

void SPanel::ClearMonochrome()
{
    for (const HORef<SSite>& site : mSiteList)
        site->ClearMonochrome();
}

bool SPanel::IsMonochrome() const
{
    // An empty panel counts as monochrome.
    return std::all_of(mSiteList.begin(), mSiteList.end(),
                       [](const HORef<SSite>& site) { return site->IsMonochrome(); });
}

QString SPanel::ExtractSearchText() const
{
    // Every non-empty text is followed by a space, the last one too: "Jazz" and "Live" give "Jazz
    // Live ".
    QString text("");
    for (const HORef<SSite>& site : mSiteList) {
        const QString siteText = site->GetSearchText();
        if (!siteText.isEmpty())
            text += siteText + QLatin1Char(' ');
    }
    return text;
}

SPanel::SiteList::iterator SPanel::GroupEnd(SiteList::iterator group)
{
    return GroupEndChecked(group, mSiteList.end());
}

// Returns the position after the group's last member, nested members included, without going past
// limit. A group whose counts do not fit the list is treated as having no members: the result is
// then the position right after the group site.
SPanel::SiteList::iterator SPanel::GroupEndChecked(SiteList::iterator group, SiteList::iterator limit)
{
    const auto afterGroup = std::next(group);
    return CF_GUARDED(afterGroup, [&] {
        // Open groups as (the site count at which each ends, the group); a nested group must end
        // within the group around it, and no group may reappear among its own members.
        struct Open
        {
            std::size_t endsAt;
            const SSite* site;
        };
        std::vector<Open> open;
        const auto* outer = dynamic_cast<const SSiteGroup*>(group->get());
        CF_FAIL_IF(!outer);
        // Ends are absolute positions in the count of sites consumed. For G(4), A, H(2), B, C, G
        // ends at 4; H is the second site consumed and ends at 2 + 2 = 4, so both close after C.
        open.push_back({outer->GroupCount(), outer});
        std::size_t consumed = 0;
        auto it = afterGroup;
        while (!open.empty()) {
            // Finished groups are closed before another site is read. This lets several groups end
            // at the same count, and lets a group with a count of zero end at once.
            if (open.back().endsAt == consumed) {
                open.pop_back();
                continue;
            }
            CF_FAIL_IF(it == limit);
            const SSite* member = it->get();
            CF_FAIL_IF(
                std::any_of(open.begin(), open.end(), [&](const Open& o) { return o.site == member; }));
            ++it;
            ++consumed;
            if (IsGroup(*member)) {
                const auto* inner = dynamic_cast<const SSiteGroup*>(member);
                CF_FAIL_IF(!inner);
                const std::size_t endsAt = consumed + inner->GroupCount();
                // An inner group may end together with the outer one but not later: in a group of
                // 3, a second member that claims 2 members would end at 4 and fails.
                CF_FAIL_IF(endsAt > open.back().endsAt);
                open.push_back({endsAt, inner});
            }
        }
        return it;
    });
}

// Turns the range from first up to last into the members of a group that is not yet in the panel.
// The checks all come before the first change, so a refused range leaves counts, flags and list as
// they were.
bool SPanel::GatherGroup(const HORef<SSite>& group, SiteList::iterator first, SiteList::iterator last)
{
    return CF_GUARDED(false, [&] {
        auto* groupSite = dynamic_cast<SSiteGroup*>(group.get());
        CF_FAIL_IF(!groupSite || first == last);
        const auto count = std::size_t(std::distance(first, last));
        // The group stores its count in 16 bits.
        CF_FAIL_IF(count > 0xFFFF);
        CF_FAIL_IF(std::any_of(mSiteList.begin(), mSiteList.end(),
                               [&](const HORef<SSite>& site) { return site.get() == groupSite; }));
        // Whole groups only, and no site that already belongs to a group around the range.
        for (auto it = first; it != last;) {
            CF_FAIL_IF((*it)->IsMemberOfGroup());
            if (IsGroup(**it)) {
                const auto end = GroupEndChecked(it, last);
                // An end right after a group that claims members means its range could not be
                // resolved, for instance because it runs past last. A group with a count of zero
                // ends there legitimately.
                CF_FAIL_IF(end == std::next(it) && dynamic_cast<SSiteGroup&>(**it).GroupCount() != 0);
                it = end;
            } else {
                ++it;
            }
        }
        // The count covers every site in the range, members of nested groups as well, which is how
        // GroupEndChecked reads it.
        groupSite->SetGroupCount(uint16_t(count));
        groupSite->SetMemberOfGroup(false);
        for (auto it = first; it != last; ++it)
            (*it)->SetMemberOfGroup(true);
        // Inserting directly before first puts the group site right in front of its members, the
        // layout the count relies on.
        mSiteList.insert(first, group);
        return true;
    });
}

SPanel::SiteList::iterator SPanel::ReleaseGroup(SiteList::iterator group)
{
    return CF_GUARDED(mSiteList.end(), [&] {
        CF_FAIL_IF(group == mSiteList.end() || !dynamic_cast<SSiteGroup*>(group->get()));
        const auto end = GroupEnd(group);
        for (auto it = std::next(group); it != end;) {
            (*it)->SetMemberOfGroup(false);
            // Steps over nested groups whole, so their members stay marked. Releasing G from G(4),
            // A, H(2), B, C clears A and H, while B and C still belong to H.
            it = IsGroup(**it) ? GroupEnd(it) : std::next(it);
        }
        // Removes the group site alone; the result points to what was its first member, if it had
        // one.
        return mSiteList.erase(group);
    });
}

void SPanel::Draw(uint16_t drawFlags, const SMergeValues* values)
{
    DrawFrom(drawFlags, values, 0, QDeadlineTimer(QDeadlineTimer::Forever));
}

// Draws from index first and returns the index to resume at, or the number of sites once the list
// is done.
std::size_t SPanel::DrawFrom(uint16_t drawFlags, const SMergeValues* values, std::size_t first,
                             const QDeadlineTimer& deadline)
{
    const bool printPass = (drawFlags & kPrintPass) != 0;
    const Mapping mapping = GetMapping();
    // Covers the whole loop and is undone on every way out, including the early return and a
    // rethrow.
    const SMergeInfo::DrawingScope merge(mModel ? mModel->MergeInfo() : nullptr);
    std::size_t next = std::min(first, mSiteList.size());
    for (auto it = std::next(mSiteList.begin(), std::ptrdiff_t(next)); it != mSiteList.end(); ++it) {
        // The deadline is not consulted before the first site, so each call advances by at least
        // one while sites remain, even if time is already up.
        if (next > first && deadline.hasExpired())
            return next;
        ++next;
        const HORef<SSite>& site = *it;
        if (site->GetSiteStruct().doLevel == 0 && !printPass)
            continue;
        try {
            site->Draw(mapping, drawFlags, values);
        } catch (...) {
            CReportError::ReportError(__FILE__, __LINE__, 0ul);
            // A print pass must not go on with a page that lacks a site.
            if (printPass)
                throw;
        }
    }
    // Reached once the list is finished, so the guides lie over the sites and a slice cut short by
    // the deadline leaves them to a later call.
    if (mModel && mModel->GetOverlay() && !printPass)
        DrawDiscGuides();
    return next;
}

void SPanel::DrawDiscGuides() const
{
    GContext* context = d_Quartz::theContext;
    if (!mModel || !mModel->GetOverlay() || !context)
        return;
    // Saved before colour and line width change, so what is drawn afterwards keeps its own
    // settings.
    GStateScope state(*context);
    CF_GUARDED_VOID([&] {
        const RGBColor guide = mModel->GetGuideColor();
        context->setStrokeColor(
            QColor::fromRgbF(guide.red / 65535.0f, guide.green / 65535.0f, guide.blue / 65535.0f, 1.0f));
        context->setLineWidth(kGuideLineWidth);
        const QPointF centre(mPanelStruct.layoutWidth * 0.5, mPanelStruct.layoutHeight * 0.5);
        for (const float diameter : {mModel->GetGuideDiameterInner(), mModel->GetGuideDiameterOuter()}) {
            // Diameters are in inches and the layout in 1/256 inch: a diameter of 5 gives a radius
            // of 640 units around the layout's centre.
            const qreal radius = qreal(diameter) * 256 * 0.5;
            context->beginPath();
            context->addEllipseInRect(
                QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius));
            context->drawPath(GContext::DrawingMode::Stroke);
        }
    });
}
