/*
 * Checks the conversions between the engine's font units and the values shown, in both directions,
 * through one table of function pointers.
 */
#include <gtest/gtest.h>

#include "engine/effectobjects/vt_FontSizeTrans.h"
#include "engine/effectobjects/vt_FontWidthTrans.h"

namespace {

TEST(FontTransformersTest, ConvertTheEnginesFontUnits)
{
    const struct
    {
        QVariant (*convert)(const QVariant&);
        QVariant in;
        // Worked values: 250 / 20 = 12.5 drops to 12, 4000 * 20 = 80000 wraps to 80000 - 65536 =
        // 14464, 0.3 * 1024 = 307.2 goes up to 308, and 70000 wraps to 4464 before the division by
        // 1024.
        double out;
    } cases[] = {
        {vt_FontSizeTrans::transformedValue, 250, 12},
        {vt_FontSizeTrans::reverseTransformedValue, 12, 240},
        {vt_FontSizeTrans::reverseTransformedValue, 4000, 14464}, // kept to 16 bits
        {vt_FontWidthTrans::transformedValue, 512, 0.5},
        {vt_FontWidthTrans::reverseTransformedValue, 0.5, 512},
        {vt_FontWidthTrans::reverseTransformedValue, 0.3, 308},
        {vt_FontWidthTrans::transformedValue, 70000, 4464 / 1024.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.toString().toStdString());
        const QVariant out = c.convert(c.in);
        EXPECT_DOUBLE_EQ(out.toDouble(), c.out);
    }
    for (const auto convert :
         {vt_FontSizeTrans::transformedValue, vt_FontSizeTrans::reverseTransformedValue,
          vt_FontWidthTrans::transformedValue, vt_FontWidthTrans::reverseTransformedValue}) {
        // An invalid variant stays invalid and text comes back unchanged, so neither turns into a
        // number.
        EXPECT_FALSE(convert(QVariant()).isValid());
        EXPECT_EQ(convert(QVariant("12pt")), QVariant("12pt"));
    }
}

} // namespace
