/*
 * Maps the panels of a folded card to its faces and back, and passes loading and saving to the
 * form templates. The panel count decides the mapping: IndexToFace and FaceToIndex both read it
 * afresh, and the current-face and panel-id methods go through them. Panel names also need a card
 * type from 0 to 5, which picks the row of the name table.
 */
#include "model/dm_MWModelGreeting.h"

#include "foundation/CReportError.h"
#include "model/dm_LegacyForm.h"
#include "model/dm_NativeForm.h"

namespace {

QString resId(const char* type, const char* face)
{
    return QStringLiteral("kGreetingCard%1%2ResId").arg(QLatin1String(type), QLatin1String(face));
}

// The order must follow the dm_CardFace values, with inside back before inside front, because the
// face number indexes this array.
std::array<QString, 4> faceIds(const char* type)
{
    return {resId(type, "Front"), resId(type, "InsideBack"), resId(type, "InsideFront"), resId(type, "Back")};
}

} // namespace

// Rows are indexed by card type, so type 0 with the front face gives
// "kGreetingCardTallSideFrontResId".
const std::array<std::array<QString, 4>, dm_MWModelGreeting::kCardTypeCount>
    dm_MWModelGreeting::sGreetingCardResIdsMap{faceIds("TallSide"),     faceIds("TallTop"),
                                               faceIds("WideSide"),     faceIds("WideTop"),
                                               faceIds("TallHalfCard"), faceIds("WideHalfCard")};

void dm_MWModelGreeting::Parse(xml_Document* document, const QString& resourcePath, uint8_t)
{
    SetResourcePath(resourcePath);
    dm_NativeForm<dm_MWModelGreeting>::Parse(document, *this);
}

void dm_MWModelGreeting::Format(xml_Document* document, const char* documentName, uint8_t) const
{
    dm_NativeForm<dm_MWModelGreeting>::Format(document, documentName, *this);
}

// Inside faces need four panels, while a back exists from two.
bool dm_MWModelGreeting::HasFace(int face) const
{
    const uint32_t n = GetPanelCount();
    switch (face) {
    case kFrontFace:
        return n > 0;
    case kInsideBackFace:
    case kInsideFrontFace:
        return n > 3;
    case kBackFace:
        return n > 1;
    default:
        return false;
    }
}

// On a two-panel card index 1 is the back; with four panels it is the inside front and the back is
// index 3.
int dm_MWModelGreeting::IndexToFace(int32_t index) const
{
    const uint32_t n = GetPanelCount();
    if (n == 0)
        return kNoFace;
    switch (index) {
    case 0:
        return kFrontFace;
    case 1:
        return n == 2 ? kBackFace : kInsideFrontFace;
    case 2:
        return kInsideBackFace;
    case 3:
        return kBackFace;
    default:
        CReportError::ReportError(__FILE__, __LINE__);
        return kNoFace;
    }
}

int32_t dm_MWModelGreeting::FaceToIndex(int face) const
{
    if (!HasFace(face))
        return -1;
    switch (face) {
    case kFrontFace:
        return 0;
    case kInsideFrontFace:
        return 1;
    case kInsideBackFace:
        return 2;
    // Only the back gets here, as HasFace has already turned away unknown faces.
    default:
        return GetPanelCount() == 2 ? 1 : 3;
    }
}

int dm_MWModelGreeting::GetCurrentCardFace() const
{
    return IndexToFace(int32_t(GetCurrentPanelIndex()));
}

// A face the card lacks gives index -1 and leaves the current panel unchanged, without a report.
void dm_MWModelGreeting::SetCurrentCardFace(int face)
{
    const int32_t index = FaceToIndex(face);
    if (index >= 0)
        SetCurrentPanelIndex(uint32_t(index));
}

QString dm_MWModelGreeting::GetPanelNameIdAtIndex(uint32_t index) const
{
    const int face = IndexToFace(int32_t(index));
    // An unset card type is -1 and would index outside the table, so it is reported and the base
    // class names the panel.
    if (mCardType >= 0 && mCardType < kCardTypeCount && face != kNoFace)
        return sGreetingCardResIdsMap[std::size_t(mCardType)][std::size_t(face)];
    CReportError::ReportError(__FILE__, __LINE__);
    return dm_MWModelSign::GetPanelNameIdAtIndex(index);
}

// The second panel of a two-panel card is the back, so it asks the base for position 3, not 1.
QString dm_MWModelGreeting::GetPanelIdAtIndex(uint32_t index) const
{
    // Positions by face, whatever the fold: front 0, inside front 1, inside back 2, back 3.
    switch (IndexToFace(int32_t(index))) {
    case kFrontFace:
        return dm_MWModelSign::GetPanelIdAtIndex(0);
    case kInsideFrontFace:
        return dm_MWModelSign::GetPanelIdAtIndex(1);
    case kInsideBackFace:
        return dm_MWModelSign::GetPanelIdAtIndex(2);
    case kBackFace:
        return dm_MWModelSign::GetPanelIdAtIndex(3);
    default:
        CReportError::ReportError(__FILE__, __LINE__);
        return dm_MWModelSign::GetPanelIdAtIndex(index);
    }
}

void dm_MWModelGreeting::Parse(ds_InStream& stream, const QString& resourcePath, uint8_t)
{
    SetResourcePath(resourcePath);
    dm_LegacyForm<dm_MWModelGreeting>::Parse(stream, *this);
}
