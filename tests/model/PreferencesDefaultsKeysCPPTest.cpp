#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/ErrorLogCapture.h"
#include "foundation/PreferencesDefaultsKeysCPP.h"
#include "platform/UserDefaults.h"

namespace {

using Prefs = PreferencesDefaultsKeysCPP;

QVariantMap Colour(double red, double green, double blue)
{
    return {{"red", red}, {"green", green}, {"blue", blue}};
}

class Preferences : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    pf::UserDefaults defaults{folder.filePath("defaults.ini")};
};

} // namespace

TEST_F(Preferences, DesignerModeBundleTrueWinsElseTheUserDefault)
{
    const struct
    {
        QVariant bundle;
        QVariant user;
        bool designer;
    } cases[] = {
        {QVariant(), QVariant(), false}, {true, false, true},      {false, true, true},
        {false, false, false},           {QVariant(), true, true}, {QVariant(), false, false},
    };
    for (const auto& c : cases) {
        QVariantMap info;
        if (c.bundle.isValid())
            info.insert(Prefs::kResDesignerMode, c.bundle);
        if (c.user.isValid())
            defaults.setValue(Prefs::kResDesignerMode, c.user);
        else
            defaults.remove(Prefs::kResDesignerMode);
        EXPECT_EQ(Prefs::GetDesignerMode(defaults, info), c.designer)
            << c.bundle.toString().toStdString() << "/" << c.user.toString().toStdString();
    }
}

TEST_F(Preferences, BackgroundColoursFromUserDefaultsElseBundleElseWhite)
{
    ErrorLogCapture log;
    const QColor white = QColor::fromRgbF(1, 1, 1, 1);
    const QVariantMap bundle{
        {Prefs::kBackgroundColorInfoKey,
         QVariantMap{{"blankDocumentThumbnail", Colour(0, 0, 1)}, {"broken", QVariantMap{{"red", 1}}}}}};

    EXPECT_EQ(*Prefs::GetBackgroundColorForKey("blankDocumentThumbnail", defaults, bundle),
              QColor(0, 0, 255));
    EXPECT_EQ(*Prefs::GetBackgroundColorForKey("missing", defaults, bundle), white);
    EXPECT_EQ(log.take(), 0u) << "a key absent from the dictionary is not reported";

    EXPECT_EQ(*Prefs::GetBackgroundColorForKey("broken", defaults, bundle), white);
    EXPECT_GE(log.take(), 1u);
    EXPECT_EQ(*Prefs::GetBackgroundColorForKey(QString(), defaults, bundle), white);
    EXPECT_EQ(log.take(), 1u);
    EXPECT_EQ(*Prefs::GetBackgroundColorForKey("blankDocumentThumbnail", defaults, QVariantMap()), white);
    EXPECT_EQ(log.take(), 1u);

    defaults.setValue(Prefs::kBackgroundColorInfoKey,
                      QVariantMap{{"defaultDocumentThumbnail", Colour(0, 1, 0)}});
    EXPECT_EQ(*Prefs::GetBackgroundColorForKey("defaultDocumentThumbnail", defaults, bundle),
              QColor(0, 255, 0));
    EXPECT_EQ(*Prefs::GetBackgroundColorForKey("blankDocumentThumbnail", defaults, bundle), white)
        << "the user's dictionary hides the bundle's";
    EXPECT_EQ(log.take(), 0u);

    // The application's bundle holds both thumbnail colours.
    EXPECT_TRUE(
        Prefs::GetBackgroundColorForKey(Prefs::kBlankDocumentThumbnailBackgroundColorKey).get().isValid());
    EXPECT_EQ(log.take(), 0u);
}
