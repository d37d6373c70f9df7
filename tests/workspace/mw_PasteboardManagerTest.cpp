/*
 * Tests how a pasteboard's contents are turned into a paste action and how that action is
 * delivered. A manager maps types to action names, a preferred order decides between several
 * offered types, and paste() sends the chosen action along a chain of responders. The
 * application's shared manager is only read here; the test that changes registrations uses a
 * manager of its own, so the tests do not affect each other.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QMimeData>

#include "foundation/ErrorLogCapture.h"
#include "platform/Responder.h"
#include "workspace/mw_PasteboardManager.h"
#include "workspace/mw_PasteboardTypes.h"

namespace {

using namespace mw_PasteboardTypes;

const QString kSiteList = QLatin1StringView(kSiteListPBoardType);

// The launch table picks the best type a pasteboard offers, in the order site list, RTF, string, TIFF.
TEST(PasteboardManager, LaunchTableChoosesTheBestOfferedType)
{
    const mw_PasteboardManager& manager = mw_PasteboardManager::applicationManager();
    // Five types are registered but the order below has four, so one registered type has no place
    // in the choice.
    EXPECT_EQ(manager.registeredPasteboardTypes().size(), 5);
    EXPECT_EQ(manager.derivedPreferredTypeOrder(),
              QStringList({kSiteList, QStringLiteral("text/rtf"), QStringLiteral("text/plain"),
                           QStringLiteral("image/tiff")}));

    struct Case
    {
        const char* name;
        std::function<void(QMimeData&)> fill;
        const char* action;
    };
    // The first two cases also offer plain text, to show that the richer type wins. RTF is
    // recognised under application/rtf although the order lists text/rtf, and a Qt image without
    // TIFF data still leads to the TIFF action.
    const Case cases[] = {
        {"site list and text",
         [](QMimeData& d) {
             d.setData(kSiteList, "x");
             d.setText("t");
         },
         "pasteSiteListPboardType:"},
        {"RTF under its other name",
         [](QMimeData& d) {
             d.setData("application/rtf", "{\\rtf1 a}");
             d.setText("a");
         },
         "pasteRTFPboardType:"},
        {"text only", [](QMimeData& d) { d.setText("plain"); }, "pasteStringPboardType:"},
        {"picture only", [](QMimeData& d) { d.setImageData(QImage(4, 4, QImage::Format_RGB32)); },
         "pasteTIFFPboardType:"},
        {"RTFD only (never chosen)", [](QMimeData& d) { d.setData(kRTFDPboardType, "x"); }, ""},
        {"nothing we read", [](QMimeData& d) { d.setData("application/x-other", "x"); }, ""},
    };
    for (const Case& c : cases) {
        QMimeData data;
        c.fill(data);
        EXPECT_EQ(manager.actionForAvailablePasteboardType(&data), QString::fromLatin1(c.action)) << c.name;
    }
}

// Works on an empty manager and builds on each step in turn: the later expectations depend on
// which types are registered by then.
TEST(PasteboardManager, RegistrationAndPreferredOrder)
{
    mw_PasteboardManager manager;
    EXPECT_TRUE(manager.registeredPasteboardTypes().isEmpty());
    EXPECT_TRUE(manager.derivedPreferredTypeOrder().isEmpty());

    manager.registerAction(QStringLiteral("first:"), QStringLiteral("text/plain"));
    manager.registerAction(QStringLiteral("second:"), QStringLiteral("text/plain"));
    EXPECT_EQ(manager.actionForPasteboardType(QStringLiteral("text/plain")), QStringLiteral("second:"))
        << "a second registration replaces the first";
    manager.registerAction(QStringLiteral("list:"), kSiteList);
    manager.setPasteboardTypePreferredOrder(
        {kSiteList, QStringLiteral("text/rtf"), QStringLiteral("text/plain")});
    EXPECT_EQ(manager.derivedPreferredTypeOrder(), QStringList({kSiteList, QStringLiteral("text/plain")}))
        << "unregistered preferred types are left out";
    // The preferred order is not set again: the list is derived from the current registrations, so
    // the removed type drops out by itself.
    manager.unregisterActionPasteboardType(kSiteList);
    EXPECT_EQ(manager.derivedPreferredTypeOrder(), QStringList({QStringLiteral("text/plain")}));
    EXPECT_TRUE(manager.actionForPasteboardType(kSiteList).isEmpty());

    // Three calls with something missing: no action, no type, and no pasteboard. Each is logged
    // once, and the two failed registrations leave the table as it was.
    ErrorLogCapture log;
    manager.registerAction({}, QStringLiteral("image/tiff"));
    manager.registerAction(QStringLiteral("x:"), {});
    EXPECT_EQ(manager.registeredPasteboardTypes(), QStringList({QStringLiteral("text/plain")}));
    EXPECT_TRUE(manager.actionForAvailablePasteboardType(nullptr).isEmpty());
    EXPECT_EQ(log.count(), 3u) << "missing arguments are reported";
}

// Paste sends the chosen action with the pasteboard to the first link of the chain that answers it.
TEST(PasteboardManager, PasteReachesTheFirstResponderThatAnswers)
{
    // Only the window has an action, so a paste that starts at the view has to travel one link
    // along the chain.
    pf::Responder view;
    pf::Responder window;
    view.setNextResponder(&window);
    const QMimeData* received = nullptr;
    window.addAction(QStringLiteral("pasteStringPboardType:"), [&](const QVariant& argument) {
        received = argument.value<mw_PasteboardArgument>().pasteboard;
    });
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    EXPECT_TRUE(mw_PasteboardManager::applicationManager().paste(view, &text));
    // The handler gets the caller's own pasteboard pointer, not a copy.
    EXPECT_EQ(received, &text);

    // The type is known to the manager and an action is chosen, but neither responder has it, so
    // paste() reports false.
    QMimeData list;
    list.setData(kSiteList, "x");
    EXPECT_FALSE(mw_PasteboardManager::applicationManager().paste(view, &list))
        << "nobody answers the site list";
}

} // namespace
