/*
 * Writes a greeting card's own fields and then what the base writer adds. Format opens the project
 * element, puts card type, current face, face version and layout fields under it, and hands the
 * model on. The card type is stored as a name, and the two static functions convert between name
 * and number for writer and reader alike.
 */
#include "persistence/SXMLGreetingDocFormatter.h"

#include <array>

#include "foundation/cf_Failure.h"
#include "model/dm_MWModelGreeting.h"
#include "persistence/SXMLPanelFormatter.h"
#include "persistence/SXMLSiteFormatter.h"
#include "persistence/xml_Key.h"

namespace {

// The position is the card type's number, so 3 is "kWideTopCard"; another order would change the
// number read back from a stored name.
constexpr std::array<const char*, 6> kCardTypeNames{"kTallSideCard", "kTallTopCard",  "kWideSideCard",
                                                    "kWideTopCard",  "kTallHalfCard", "kWideHalfCard"};
constexpr char kUnknownCardType[] = "Unknown";

} // namespace

SXMLGreetingDocFormatter::SXMLGreetingDocFormatter(xml_Document* document, const char* documentName)
    : SXMLDocFormatter(document,
                       new SXMLPanelFormatter(document, new SXMLSiteFormatter(document), documentName))
{}

SXMLGreetingDocFormatter::~SXMLGreetingDocFormatter() = default;

QString SXMLGreetingDocFormatter::CardTypeName(int cardType)
{
    // Both -1 and 6 lie outside the table and give "Unknown", which CardTypeOfName turns into 0 on
    // reading.
    return QString::fromLatin1(
        cardType >= 0 && cardType < int(kCardTypeNames.size()) ? kCardTypeNames[cardType] : kUnknownCardType);
}

int SXMLGreetingDocFormatter::CardTypeOfName(const QString& name)
{
    for (std::size_t i = 0; i < kCardTypeNames.size(); ++i)
        if (name == QLatin1String(kCardTypeNames[i]))
            return int(i);
    return 0;
}

void SXMLGreetingDocFormatter::PutCardType(int cardType, const xml_Node& node) const
{
    AddTextValueNode(xml_Key::kCardTypeTag, CardTypeName(cardType), node);
}

void SXMLGreetingDocFormatter::Format(const dm_MWModelGreeting& model)
{
    CF_GUARDED_VOID([&] {
        const xml_Node project = BeginProject(xml_Key::kGreetingDocumenTag, model);
        CF_FAIL_IF(project.isEmpty());
        PutCardType(uint8_t(model.GetCardType()), project);
        AddIntNode(xml_Key::kCurrentFaceTag, uint8_t(model.GetCurrentCardFace()), project);
        AddIntNode(xml_Key::kFaceVersionTag, kFaceVersion, project);
        PutLayoutFields(model, project);
        SXMLDocFormatter::Format(model);
    });
}
