/*
 * Checks the value transformers that stand between stored values and what controls show, in both
 * directions. A table of inputs and expected results covers the arithmetic; further tests cover
 * selection markers, refused types, unknown units and registration by name. The unit transformers
 * read their unit from preferences, so the fixture keeps two separate sets, one for inches and one
 * for centimetres.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QColor>
#include <QPointF>
#include <QTemporaryDir>

#include "../foundation/ErrorLogCapture.h"
#include "app/PreferencesDefaultsKeys.h"
#include "app/mw_ValueTransformerRegistry.h"
#include "app/vt_ColorPropertyListTransformer.h"
#include "app/vt_LayoutToPhysicalUnits.h"
#include "app/vt_PlacementAngleToDegree.h"
#include "app/vt_PointToInchTransformer.h"
#include "app/vt_SiteToStatusText.h"
#include "app/vt_ZoomSliderTrans.h"
#include "document/mw_Placement.h"
#include "document/mw_SiteBodyText.h"
#include "platform/UserDefaults.h"

namespace {

enum Direction
{
    Forward,
    Reverse
};

// Lets one table row name its direction, so forward and reverse cases share a loop.
QVariant apply(const pf::ValueTransformer& transformer, Direction direction, const QVariant& value)
{
    return direction == Forward ? transformer.transformedValue(value)
                                : transformer.reverseTransformedValue(value);
}

QVariantMap colorList(double red, double green, double blue, double alpha)
{
    return {{QStringLiteral("red"), red},
            {QStringLiteral("green"), green},
            {QStringLiteral("blue"), blue},
            {QStringLiteral("alpha"), alpha}};
}

// Preferences in a file of their own, with the given measurement unit.
struct UnitPreferences
{
    // The body runs after all members are built, so keys can be used here although it is declared
    // further down.
    explicit UnitPreferences(int unit) { keys.setMeasurementUnit(unit); }
    QTemporaryDir folder;
    pf::UserDefaults defaults{folder.filePath(QStringLiteral("defaults.ini"))};
    QVariantMap bundle;
    PreferencesDefaultsKeys keys{defaults, bundle};
};

// The preferences are declared before the transformers that are constructed from their keys. Unit
// 0 means inches and 1 centimetres.
class ValueTransformers : public ::testing::Test
{
protected:
    UnitPreferences inchPreferences{0};
    UnitPreferences centimetrePreferences{1};
    vt_LayoutToPhysicalUnits inches{inchPreferences.keys};
    vt_LayoutToPhysicalUnits centimetres{centimetrePreferences.keys};
    vt_PointToInchTransformer points;
    vt_ZoomSliderTrans zoom;
    vt_ColorPropertyListTransformer color;
    vt_PlacementAngleToDegree angle;
    vt_PlacementAngleToDegreeNegate negatedAngle;
    vt_PlacementSkewToDegree skew;
    vt_SiteToStatusText statusText;
};

} // namespace

// The zoom slider has two straight halves: 0 to 50 covers 5 to 100 percent and 50 to 100 covers
// 100 to 1600. Slider 25 gives 5 + 25 * 95 / 50 = 52.5, cut to 52; slider 75 gives 100 + 25 * 30 =
// 850. Forward, 400 percent gives 50 + 300 / 30 = 60.
TEST_F(ValueTransformers, ForwardAndReverseValues)
{
    // Lengths use 256 units to the inch, so 1 centimetre is 256 / 2.54 = 100.79 and rounds to 101.
    // Points use 72 to the inch: 144 points are 2 inches, and text holding a number is accepted
    // with spaces around it.
    const struct
    {
        const char* label;
        // A reference, so the rows use the fixture's transformers and their preferences.
        const pf::ValueTransformer& transformer;
        Direction direction;
        // Angles take 65536 units for a full turn and run the other way round: 49152 units are 270
        // degrees, shown as -270 + 360 = 90. In reverse, -90 degrees becomes 65536 + 16384 =
        // 81920, which is not brought back below a full turn.
        QVariant input;
        // The expected type matters as much as the number: zoom gives an int, angles a float. In a
        // colour list, missing green and blue count as 0 and missing alpha as opaque, so red alone
        // equals Qt::red.
        QVariant expected;
    } cases[] = {
        {"zoom 5", zoom, Forward, 5, 0.0},
        {"zoom 50", zoom, Forward, 50, 45 * 50 / 95.0},
        {"zoom 100", zoom, Forward, 100, 50.0},
        {"zoom 400", zoom, Forward, 400, 60.0},
        {"zoom 1600", zoom, Forward, 1600, 100.0},
        {"slider 0", zoom, Reverse, 0.0, 5},
        {"slider 25 truncates 52.5", zoom, Reverse, 25.0, 52},
        {"slider 50", zoom, Reverse, 50.0, 100},
        {"slider 75", zoom, Reverse, 75.0, 850},
        {"slider 100", zoom, Reverse, 100.0, 1600},
        {"256 units in inches", inches, Forward, 256, 1.0},
        {"1.5 inches", inches, Reverse, 1.5, 384},
        {"half a unit rounds away from zero", inches, Reverse, 1.5 / 256, 2},
        {"minus half a unit rounds away from zero", inches, Reverse, -1.5 / 256, -2},
        {"256 units in centimetres", centimetres, Forward, 256, 2.54},
        {"1 centimetre rounds 100.79", centimetres, Reverse, 1.0, 101},
        {"numeric text", points, Forward, QStringLiteral(" 144 "), 2.0},
        {"144 points", points, Forward, 144, 2.0},
        {"1.5 inches to points", points, Reverse, 1.5, 108.0},
        {"angle 0 shows 0", angle, Forward, 0, 0.0f},
        {"angle 32768 shows -180", angle, Forward, 32768, -180.0f},
        {"angle 16384 shows -90", angle, Forward, 16384, -90.0f},
        {"angle 49152 shows 90", angle, Forward, 49152, 90.0f},
        {"-90 degrees is not reduced", angle, Reverse, -90.0, 81920.0f},
        {"90 degrees", angle, Reverse, 90.0, 49152.0f},
        {"negated angle 0 shows 0", negatedAngle, Forward, 0, 0.0f},
        {"negated angle 16384", negatedAngle, Forward, 16384, 90.0f},
        {"negated 90 degrees", negatedAngle, Reverse, 90.0, -49152.0f},
        {"skew 16384", skew, Forward, 16384, -90.0f},
        {"skew -90 degrees", skew, Reverse, -90.0, 81920.0f},
        {"colour list", color, Forward, colorList(1, 0.5, 0, 0.25), QColor::fromRgbF(1, 0.5, 0, 0.25)},
        {"missing channels", color, Forward, QVariantMap{{QStringLiteral("red"), 1.0}}, QColor(Qt::red)},
        {"colour", color, Reverse, QColor(Qt::blue), colorList(0, 0, 1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QVariant result = apply(c.transformer, c.direction, c.input);
        ASSERT_EQ(result.metaType(), c.expected.metaType()) << result.typeName();
        if (c.expected.typeId() == QMetaType::Double || c.expected.typeId() == QMetaType::Float) {
            EXPECT_NEAR(result.toDouble(), c.expected.toDouble(), 1e-9);
            // EXPECT_NEAR takes -0.0 for 0.0, so the sign is compared separately; an angle of 0
            // simply negated would fail here.
            EXPECT_EQ(std::signbit(result.toDouble()), std::signbit(c.expected.toDouble())) << "no -0 shown";
        } else {
            EXPECT_EQ(result, c.expected);
        }
    }
}

TEST_F(ValueTransformers, NoValueAndMarkersPassThroughWrongTypesAreReported)
{
    const pf::ValueTransformer* all[] = {&inches, &points, &zoom, &color, &angle, &negatedAngle, &statusText};
    // An empty value and the three selection markers are states of a selection, not data, so they
    // must come back unchanged.
    const QVariant passing[] = {QVariant(), pf::markerValue(pf::SelectionMarker::NoSelection),
                                pf::markerValue(pf::SelectionMarker::NotApplicable),
                                pf::markerValue(pf::SelectionMarker::MultipleValues)};
    for (const pf::ValueTransformer* transformer : all) {
        for (const QVariant& value : passing) {
            EXPECT_EQ(transformer->transformedValue(value), value);
            // The status text works one way, so its reverse is skipped.
            if (transformer->allowsReverseTransformation()) {
                EXPECT_EQ(transformer->reverseTransformedValue(value), value);
            }
        }
    }

    ErrorLogCapture log;
    // A valid object pointer of the wrong class, to show that the class itself is checked.
    QObject notASite;
    // Angles leave anything but a number alone, unreported.
    EXPECT_EQ(angle.transformedValue(QStringLiteral("text")), QVariant(QStringLiteral("text")));
    EXPECT_EQ(log.take(), 0u);

    const struct
    {
        const char* label;
        const pf::ValueTransformer& transformer;
        Direction direction;
        QVariant input;
    } refused[] = {
        {"a point is no number", points, Forward, QPointF(1, 2)},
        {"a list is no zoom", zoom, Reverse, QVariantList{1}},
        {"a colour is no colour list", color, Forward, QColor(Qt::red)},
        {"a colour list is no colour", color, Reverse, colorList(1, 0, 0, 1)},
        {"not a site", statusText, Forward, QVariant::fromValue(&notASite)},
    };
    // Each refusal gives an invalid value and exactly one report; take() also resets the count for
    // the next row.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(apply(c.transformer, c.direction, c.input).isValid());
        EXPECT_EQ(log.take(), 1u);
    }
}

TEST_F(ValueTransformers, AnUnknownMeasurementUnitIsReportedAndGivesZero)
{
    // The transformer was built with unit 0, so this also shows that the unit is read at each
    // conversion. The setting is made before the log starts, which leaves two reports for the two
    // conversions.
    inchPreferences.keys.setMeasurementUnit(2);
    ErrorLogCapture log;
    // The zero keeps the type of a normal result: a double forward, an int in reverse.
    EXPECT_EQ(inches.transformedValue(256), QVariant(0.0));
    EXPECT_EQ(inches.reverseTransformedValue(1.0), QVariant(0));
    EXPECT_EQ(log.take(), 2u);
    inchPreferences.keys.setMeasurementUnit(0);
    // The unit is valid again, but 1e300 * 256 is far beyond any int, so the result is 0 with one
    // report.
    EXPECT_EQ(inches.reverseTransformedValue(1e300), QVariant(0)) << "no integer form";
    EXPECT_EQ(log.take(), 1u);
}

TEST_F(ValueTransformers, StatusTextNamesTheKindAndValueOfTheSite)
{
    Placement record = mw_Placement::defaultRecord();
    mw_SiteParameters parameters{mw_Site::kBodyText, 0, mw_Placement::create(record), {}};
    // The cast gives null if the factory makes another kind of site, and the assertion then stops
    // the test before site is used.
    const auto site = std::dynamic_pointer_cast<mw_SiteBodyText>(mw_Site::siteWithParameters(parameters));
    ASSERT_TRUE(site);
    // The %1 must come through untouched; joining the parts with QString::arg() could replace it.
    site->setText(QStringLiteral("Happy %1 birthday"));
    // Wrapped as a plain QObject pointer, so the transformer has to find out the site's class by
    // itself.
    EXPECT_EQ(statusText.transformedValue(QVariant::fromValue<QObject*>(site.get())),
              QVariant(site->siteTypeDescription() + QStringLiteral(": Happy %1 birthday")));
    EXPECT_FALSE(statusText.allowsReverseTransformation());
}

TEST(ValueTransformerRegistry, RegistersTheFiveNamedTransformers)
{
    mw_ValueTransformerRegistry::registerValueTransformers();
    // The returned pointer object is gone after this line, so the raw pointer relies on the
    // registry still holding the transformer.
    const auto named = [](const char* name) {
        return pf::ValueTransformer::valueTransformerForName(QLatin1String(name)).get();
    };
    // dynamic_cast turns null into null, so a name that was not registered fails in the same way
    // as one with the wrong class.
    EXPECT_TRUE(dynamic_cast<const vt_SiteToStatusText*>(named(kSiteToStatusTextTransformer)));
    EXPECT_TRUE(dynamic_cast<const vt_LayoutToPhysicalUnits*>(named(kLayoutToPhysicalUnitsTransformer)));
    EXPECT_TRUE(dynamic_cast<const vt_PointToInchTransformer*>(named(kPointToInchTransformer)));
    EXPECT_TRUE(dynamic_cast<const vt_ZoomSliderTrans*>(named(kZoomToSlideTransformer)));
    EXPECT_TRUE(dynamic_cast<const vt_ColorPropertyListTransformer*>(named(kColorPropertyListTransformer)));
    // The angle transformer is used directly in these tests and has no registered name.
    EXPECT_FALSE(named("vt_PlacementAngleToDegree"));
}
