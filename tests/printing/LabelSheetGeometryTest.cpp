#include <gtest/gtest.h>

#include <cmath>

#include "printing/mw_PresetDocSettingsRegistry.h"

namespace {

// The published geometry of the label products each sheet stands for: label size, the margin above the
// first row and beside the first column, and the pitch from label to label (edge to the same edge).
struct Product
{
    const char* name; // the start of the sheet's name
    int across;
    int down;
    double width;
    double height;
    double top;
    double left;
    double horizontalPitch;
    double verticalPitch;
    double unitMm; // 25.4 for inches, 1 for millimetres
};

constexpr double kIn = 25.4;
constexpr double kMm = 1;

const Product kProducts[] = {
    {"Address labels, 1 x 2-5/8 in", 3, 10, 2.625, 1, 0.5, 0.1875, 2.75, 1, kIn},
    {"Address labels, 1 x 4 in", 2, 10, 4, 1, 0.5, 0.15625, 4.1875, 1, kIn},
    {"Address labels, 1-1/3 x 4 in", 2, 7, 4, 4.0 / 3, 5.0 / 6, 0.15625, 4.1875, 4.0 / 3, kIn},
    {"Address labels, 1-1/2 x 4 in", 2, 6, 4, 1.5, 1, 0.15625, 4.1875, 1.5, kIn},
    {"Shipping labels, 2 x 4 in", 2, 5, 4, 2, 0.5, 0.15625, 4.1875, 2, kIn},
    {"Return labels, 1/2 x 1-3/4 in", 4, 20, 1.75, 0.5, 0.5, 0.28125, 2.0625, 0.5, kIn},
    {"Shipping labels, 3-1/3 x 4 in", 2, 3, 4, 10.0 / 3, 0.5, 0.15625, 4.1875, 10.0 / 3, kIn},
    {"Shipping labels, 5 x 4 in", 2, 2, 4, 5, 0.5, 0.15625, 4.1875, 5, kIn},
    {"Shipping labels, 5-1/2 x 8-1/2 in", 1, 2, 8.5, 5.5, 0, 0, 8.5, 5.5, kIn},
    {"Full-sheet label, 8-1/2 x 11 in", 1, 1, 8.5, 11, 0, 0, 8.5, 11, kIn},
    {"File folder labels, 2/3 x 3-7/16 in", 2, 15, 3.4375, 2.0 / 3, 0.5, 0.53125, 4, 2.0 / 3, kIn},
    {"Round labels, 1-1/2 in", 4, 5, 1.5, 1.5, 0.75, 0.5, 2, 2, kIn},
    {"Round labels, 2 in", 3, 4, 2, 2, 0.625, 0.625, 2.625, 31.0 / 12, kIn},
    {"Round labels, 2-1/2 in", 3, 3, 2.5, 2.5, 1.25, 0.3125, 2.6875, 3, kIn},
    {"Square labels, 1-1/2 x 1-1/2 in", 4, 5, 1.5, 1.5, 0.75, 0.5, 2, 2, kIn},
    {"Square labels, 2 x 2 in", 3, 4, 2, 2, 0.625, 0.625, 2.625, 31.0 / 12, kIn},
    {"Name badges, 2-1/3 x 3-3/8 in", 2, 4, 3.375, 7.0 / 3, 7.0 / 12, 0.6875, 3.75, 2.5, kIn},
    {"Name badges, 3 x 4 in", 2, 3, 4, 3, 1, 0.1875, 4.125, 3, kIn},
    {"CD labels, 4-5/8 in", 1, 2, 4.625, 4.625, 0.6875, 1.9375, 4.625, 5, kIn},
    {"Business cards, 2 x 3-1/2 in (10", 2, 5, 3.5, 2, 0.5, 0.75, 3.5, 2, kIn},
    {"Business cards, 2 x 3-1/2 in (8", 2, 4, 3.5, 2, 0.75, 0.5, 4, 2.5, kIn},
    {"Postcards, 4-1/4 x 5-1/2 in", 2, 2, 4.25, 5.5, 0, 0, 4.25, 5.5, kIn},
    {"Postcards, 4 x 6 in", 1, 2, 6, 4, 1.25, 1.25, 6, 4.5, kIn},
    {"Postcards, 5-1/2 x 8-1/2 in", 1, 2, 8.5, 5.5, 0, 0, 8.5, 5.5, kIn},
    {"Address labels, 63.5 x 38.1 mm", 3, 7, 63.5, 38.1, 15.15, 7.25, 66.04, 38.1, kMm},
    {"Address labels, 63.5 x 33.9 mm", 3, 8, 63.5, 33.9, 12.9, 7.25, 66.04, 33.9, kMm},
    {"Address labels, 99.1 x 38.1 mm", 2, 7, 99.1, 38.1, 15.15, 4.65, 101.6, 38.1, kMm},
    {"Address labels, 99.1 x 33.9 mm", 2, 8, 99.1, 33.9, 12.9, 4.65, 101.6, 33.9, kMm},
    {"Address labels, 99.1 x 57 mm", 2, 5, 99.1, 57, 6, 4.65, 101.6, 57, kMm},
    {"Return labels, 38.1 x 21.2 mm", 5, 13, 38.1, 21.2, 10.7, 4.75, 40.64, 21.2, kMm},
    {"Labels, 52.5 x 29.7 mm", 4, 10, 52.5, 29.7, 0, 0, 52.5, 29.7, kMm},
    {"Parcel labels, 99.1 x 67.7 mm", 2, 4, 99.1, 67.7, 13.1, 4.65, 101.6, 67.7, kMm},
    {"Shipping labels, 99.1 x 93.1 mm", 2, 3, 99.1, 93.1, 8.85, 4.65, 101.6, 93.1, kMm},
    {"Shipping labels, 99.1 x 139 mm", 2, 2, 99.1, 139, 7.05, 5, 101.5, 139, kMm},
    {"Shipping labels, 210 x 148.5 mm", 1, 2, 210, 148.5, 0, 0, 210, 148.5, kMm},
    {"Full-sheet label, 210 x 297 mm", 1, 1, 210, 297, 0, 0, 210, 297, kMm},
    {"Round labels, 40 mm", 4, 6, 40, 40, 13.5, 16, 46, 46, kMm},
    {"Name badges, 80 x 50 mm", 2, 5, 80, 50, 13, 18, 95, 55, kMm},
    {"CD labels, 117 mm", 1, 2, 117, 117, 22, 46.5, 117, 137, kMm},
    {"Business cards, 85 x 54 mm", 2, 5, 85, 54, 13.5, 15, 95, 54, kMm},
    {"Postcards, 105 x 148.5 mm", 2, 2, 105, 148.5, 0, 0, 105, 148.5, kMm},
    {"Postcards, 148.5 x 210 mm", 1, 2, 210, 148.5, 0, 0, 210, 148.5, kMm},
};

constexpr double kUnitsPerMm = 256 / 25.4;
constexpr double kToleranceMm = 0.5;

const Product* productOf(const QString& name)
{
    for (const Product& product : kProducts)
        if (name.startsWith(QLatin1String(product.name)))
            return &product;
    return nullptr;
}

} // namespace

// Every sheet the program offers stands for label products people buy: each of its cells lies within
// half a millimetre of the product's label, and the sheet fills its paper.
TEST(LabelSheetGeometry, EveryCellLiesOnTheProductsLabel)
{
    int sheets = 0;
    for (const char* type : {"MWLB", "MWBC", "MWPC"}) {
        for (const QVariant& entry :
             mw_PresetDocSettingsRegistry::sharedRegistry().presetForOSFileType(QString::fromLatin1(type))) {
            const QVariantMap sheet = entry.toMap();
            const QString name = sheet.value(QStringLiteral("name")).toString();
            SCOPED_TRACE(name.toStdString());
            const Product* product = productOf(name);
            ASSERT_TRUE(product) << "a sheet no product stands for";
            ++sheets;
            const auto value = [&](const char* key) { return sheet.value(QLatin1String(key)).toInt(); };
            ASSERT_EQ(value("numberAcross"), product->across);
            ASSERT_EQ(value("numberDown"), product->down);
            const auto mm = [](int units) { return units / kUnitsPerMm; };
            EXPECT_NEAR(mm(value("width")), product->width * product->unitMm, kToleranceMm);
            EXPECT_NEAR(mm(value("height")), product->height * product->unitMm, kToleranceMm);
            for (int column = 0; column < product->across; ++column) {
                const int x = value("leftMargin") + column * (value("width") + value("horizontalPitch"));
                EXPECT_NEAR(mm(x), (product->left + column * product->horizontalPitch) * product->unitMm,
                            kToleranceMm)
                    << "column " << column;
            }
            for (int row = 0; row < product->down; ++row) {
                const int y = value("topMargin") + row * (value("height") + value("verticalPitch"));
                EXPECT_NEAR(mm(y), (product->top + row * product->verticalPitch) * product->unitMm,
                            kToleranceMm)
                    << "row " << row;
            }
            const bool a4 = product->unitMm == kMm;
            const int sheetWidth = value("leftMargin") + product->across * value("width") +
                                   (product->across - 1) * value("horizontalPitch") + value("rightMargin");
            const int sheetHeight = value("topMargin") + product->down * value("height") +
                                    (product->down - 1) * value("verticalPitch") + value("bottomMargin");
            EXPECT_EQ(sheetWidth, a4 ? 2116 : 2176);
            EXPECT_EQ(sheetHeight, a4 ? 2993 : 2816);
        }
    }
    EXPECT_EQ(sheets, int(std::size(kProducts)));
}

// The 2 in round and square products publish their vertical pitch as 2-7/12 in (above) and, rounded, as
// 2.59 in: every row lies within half a millimetre of both.
TEST(LabelSheetGeometry, TwoInchSheetsLieWithinBothPublishedPitches)
{
    int checked = 0;
    for (const QVariant& entry :
         mw_PresetDocSettingsRegistry::sharedRegistry().presetForOSFileType(QStringLiteral("MWLB"))) {
        const QVariantMap sheet = entry.toMap();
        const QString name = sheet.value(QStringLiteral("name")).toString();
        if (!name.startsWith(QLatin1String("Round labels, 2 in")) &&
            !name.startsWith(QLatin1String("Square labels, 2 x 2 in")))
            continue;
        ++checked;
        const auto value = [&](const char* key) { return sheet.value(QLatin1String(key)).toInt(); };
        for (int row = 0; row < value("numberDown"); ++row) {
            const int y = value("topMargin") + row * (value("height") + value("verticalPitch"));
            EXPECT_NEAR(y / kUnitsPerMm, (0.625 + row * 2.59) * kIn, kToleranceMm) << name.toStdString();
        }
    }
    EXPECT_EQ(checked, 2);
}
