#pragma once

#include <cstdint>
#include <deque>

#include <QByteArray>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include "foundation/HORef.h"
#include "persistence/legacy/ds_Stream.h"

class SSite;
class SSiteBodyText;
struct SiteStruct;

// Reads one legacy site record from a document stream into a site of the model: a basic-shape or fill
// site, a body-text site (from a "message" record, whose text follows the face's records), a graphic
// site or a group site.
class SSiteParser
{
public:
    // What a message record says of its text, kept until the text is read.
    struct LegacyMessageAttributes
    {
        uint32_t textLength = 0;
        uint32_t pointSize = 0; // twentieths of a point
        QByteArray fontName;    // Mac Roman
    };

    // Record versions from which a record carries more.
    static constexpr uint16_t kDoubledVersion = 5;
    static constexpr uint16_t kGraphicRecordVersion = 6;
    static constexpr uint16_t kCropVersion = 257;
    static constexpr uint16_t kGradientVersion = 259;

    explicit SSiteParser(ds_InStream& stream) : mStream(stream) {}
    SSiteParser(const SSiteParser&) = delete;
    SSiteParser& operator=(const SSiteParser&) = delete;
    virtual ~SSiteParser();

    // A new site, or none for a record that gives none.
    virtual HORef<SSite> Parse(uint16_t siteRecordVersion);
    // Reads the text of a body-text site made from a message record; other sites read nothing.
    virtual void ParseMessageText(SSite& site, bool flag);
    // Trims the modifiers and alignment to what the site's kind supports.
    virtual void VerifySiteAttributes(SSite& site);
    virtual HORef<SSite> ParseBasicShapeSite(uint16_t flags, const Placement& placement,
                                             const Unrectangle& crop, uint16_t version);
    virtual HORef<SSite> ParseGraphicSite(uint16_t flags, const Placement& placement, const Unrectangle& crop,
                                          uint16_t version);
    virtual HORef<SSite> ParseMessageSite(uint16_t flags, const Placement& placement, const Unrectangle& crop,
                                          uint16_t version);
    virtual HORef<SSite> ParseGroupSite(uint16_t flags, const Placement& placement, const Unrectangle& crop,
                                        uint16_t version);

    void SetScale(uint16_t scale) { mScale = scale == 0 ? 1 : scale; }
    [[nodiscard]] uint16_t GetScale() const { return mScale; }

    // The font a legacy font name stands for.
    [[nodiscard]] static QByteArray MapFontName(const QByteArray& name);

private:
    // The reference type field of a graphic record: decimal digits in version 257 (one digit for
    // graphics), a u16 after it, none before.
    uint16_t ReadReferenceType(uint16_t version, bool oneDigit);
    // The record's flags (the kind kept as made), placement and crop given to a new site.
    static void SetCommonFields(SSite& site, uint16_t flags, uint16_t kept, const Placement& placement,
                                const Unrectangle& crop);
    // Gives a body-text site its text in the attributes of the record, then fits the frame to it.
    void ApplyMessageText(SSiteBodyText& site, const QByteArray& text,
                          const LegacyMessageAttributes& attributes);
    // The paragraph and character formats of a message text; false for an alignment the text cannot take.
    static bool ConstructBodyTextAttributes(const SiteStruct& record,
                                            const LegacyMessageAttributes& attributes,
                                            QTextCharFormat& characters, QTextBlockFormat& paragraphs);
    // Fits the frame to the text, then sizes it to the text's height by its vertical placement.
    static void AestheticlyAdjustBodyText(SSiteBodyText& site);

    ds_InStream& mStream;
    uint16_t mScale = 1;
    std::deque<LegacyMessageAttributes> mMessageAttributes;
};

// The site reader under label sheets.
class SLabelSiteParser : public SSiteParser
{
public:
    using SSiteParser::SSiteParser;
    void ParseMessageText(SSite& site, bool flag) override;
};
