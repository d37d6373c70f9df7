/*
 * Checks that help anchors lead to pages in the help folder of the application bundle, and that
 * the help window can show such a page. The URL for an anchor is worked out from the folder's
 * pages, and the window then loads that URL.
 */
#include <gtest/gtest.h>

#include <QTextBrowser>

#include "app/mw_HelpWindow.h"
#include "app/mw_ShowHelp.h"
#include "platform/Bundle.h"
#include "support/TestSupport.h"

namespace {

// Joins the bundle's resources folder with the folder name its info dictionary gives, so the tests
// read the help that the bundle carries.
QString HelpFolder()
{
    const pf::Bundle& bundle = pf::Bundle::main();
    return bundle.resourcesPath() + u'/' + bundle.infoValue("CFBundleHelpBookName").toString();
}

} // namespace

TEST(Help, EveryAnchorTheProgramOpensIsInTheHelp)
{
    // An anchor missing from the pages would come back as the contents page without a fragment,
    // and so fail here.
    for (const char* anchor : {"2904", "2905", "2148", "2903", "2145", "2140", "2142"}) {
        const QUrl url = mw_ShowHelp::urlForAnchor(HelpFolder(), anchor);
        EXPECT_EQ(url.fragment(), anchor);
        EXPECT_TRUE(url.isLocalFile()) << anchor;
    }
    // An anchor no page holds opens the contents; a folder without pages opens nothing.
    const QUrl unknown = mw_ShowHelp::urlForAnchor(HelpFolder(), "42");
    EXPECT_FALSE(unknown.hasFragment());
    EXPECT_TRUE(unknown.path().endsWith("/index.html"));
    EXPECT_TRUE(mw_ShowHelp::urlForAnchor(pwtest::homeFolder() + "/no-help", "2904").isEmpty());
}

TEST(Help, WindowShowsThePageAtItsAnchor)
{
    mw_HelpWindow window;
    window.showUrl(mw_ShowHelp::urlForAnchor(HelpFolder(), "2905"));
    EXPECT_TRUE(window.isVisible());
    // Shows that the page itself was loaded, as an empty browser would also be visible.
    EXPECT_TRUE(window.browser()->toPlainText().contains("The Welcome window"));
    EXPECT_TRUE(window.grab().save(pwtest::outputPath("screenshots/help.png")));
}
