/*
 * Checks how a body text site takes in its text, gives it back and reacts to changes. Text can
 * arrive as rich text, RTF data or a plain string, and the tests fix which form wins and what
 * survives a round trip. With the site in a document, a text change must be one undo step; with a
 * new placement, the site must keep skewing off and bring its overflow mark up to date.
 */
#include <gtest/gtest.h>

#include <QTextCharFormat>

#include "DocumentTestSupport.h"
#include "document/mw_Panel.h"
#include "document/mw_SiteBodyText.h"
#include "model/SSiteBodyText.h"
#include "platform/UndoManager.h"

namespace {

using namespace mw_SiteKeys;

// Builds the site through the general factory, as a text box of 1024 by 256. The result is null if
// the factory refuses or returns another kind of site.
std::shared_ptr<mw_SiteBodyText> newText(const QVariantMap& extra)
{
    Placement record = mw_Placement::defaultRecord();
    record.length = 1024;
    record.breadth = 256;
    mw_SiteParameters parameters{mw_Site::kBodyText, 0, mw_Placement::create(record), extra};
    return std::dynamic_pointer_cast<mw_SiteBodyText>(mw_Site::siteWithParameters(parameters));
}

// Differs from the default attributes in weight, so a comparison can tell whether attributes were
// kept or reset.
pf::AttributedString bold(const QString& text)
{
    QTextCharFormat format = SSiteBodyText::DefaultAttributes();
    format.setFontWeight(QFont::Bold);
    return pf::AttributedString(text, format);
}

TEST(SiteBodyText, TheFirstTextFormOfTheRightTypeIsUsed)
{
    // Rich text beats plain text when both are given. A value of the wrong type under the rich
    // text key is passed over rather than refusing the site, and with no form at all the text is
    // empty.
    const struct
    {
        QVariantMap extra;
        QString expected;
    } cases[] = {
        {{{QLatin1StringView(kSitePropertyTextKey), QStringLiteral("plain")},
          {QLatin1StringView(kSitePropertyFormattedTextKey),
           QVariant::fromValue(bold(QStringLiteral("rich")))}},
         QStringLiteral("rich")},
        {{{QLatin1StringView(kSitePropertyFormattedTextKey), QStringLiteral("a string, not rich text")},
          {QLatin1StringView(kSitePropertyTextKey), QStringLiteral("plain")}},
         QStringLiteral("plain")},
        {{{QLatin1StringView(kSitePropertyRTFDataKey),
           SSiteBodyText::RTFDataFromAttributedString(bold(QStringLiteral("from rtf")))}},
         QStringLiteral("from rtf")},
        {{}, QStringLiteral("")},
    };
    for (const auto& c : cases) {
        const auto site = newText(c.extra);
        ASSERT_TRUE(site);
        EXPECT_EQ(site->text(), c.expected);
    }
}

TEST(SiteBodyText, ArchiveAndRtfFormsRoundTrip)
{
    const auto site = newText({});
    site->setFormattedText(bold(QStringLiteral("Happy birthday")));
    const pf::AttributedString before = site->formattedText();
    site->setKeyedDataText(site->keyedDataText());
    EXPECT_EQ(site->formattedText(), before) << "characters and attributes";
    // After RTF just the characters are compared, while the keyed form above has to keep the
    // attributes too.
    site->setRtfText(site->rtfText());
    EXPECT_EQ(site->text(), QStringLiteral("Happy birthday"));
    EXPECT_EQ(site->contentType(), 6);
    EXPECT_EQ(site->siteValueDescription(), QStringLiteral("Happy birthday"));
}

TEST(SiteBodyText, EveryFormIsOneEditTextStepAndNeverSkews)
{
    auto document = doctest::sampleDocument(1, 0);
    const auto site = newText({{QLatin1StringView(kSitePropertyFormattedTextKey),
                                QVariant::fromValue(bold(QStringLiteral("before")))}});
    ASSERT_TRUE(document->panels()[0]->insertSite(site, 0));
    pf::UndoManager& undo = *document->undoManager();
    // Clears away the insertion, so that the step named and undone below is the text change.
    undo.closeEventGroup();
    undo.removeAllActions();
    const pf::AttributedString before = site->formattedText();

    site->setText(QStringLiteral("after"));
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Edit Text"));
    undo.closeEventGroup();
    undo.undo();
    EXPECT_EQ(site->formattedText(), before) << "attributes come back too";

    EXPECT_FALSE(site->placement()->canSkew());
    // The replacement explicitly allows skewing; the site has to switch it off again when it takes
    // the placement.
    auto replacement = site->placement()->clone();
    replacement->setCanSkew(true);
    site->setPlacement(replacement);
    EXPECT_FALSE(site->placement()->canSkew());
}

TEST(SiteBodyText, OverflowMarkFollowsTextAndPlacement)
{
    const auto site = newText({{QLatin1StringView(kSitePropertyTextKey), QStringLiteral("fits")}});
    EXPECT_FALSE(site->isOverflow());
    EXPECT_FALSE(site->placement()->overflow());
    // 400 wide letters cannot fit into 40 by 20. The mark is read from the site and from its
    // placement, which must agree.
    site->setText(QString(400, u'w'));
    auto tiny = site->placement()->clone();
    tiny->setSize(QSizeF(40, 20));
    site->setPlacement(tiny);
    EXPECT_TRUE(site->isOverflow());
    EXPECT_TRUE(site->placement()->overflow());
}

} // namespace
