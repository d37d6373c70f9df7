#include <gtest/gtest.h>

#include <cstring>

#include <QLocale>
#include <QPainter>

#include "support/ScopedLocale.h"
#include "foundation/ErrorLogCapture.h"
#include "model/SPanel.h"
#include "model/SSiteBodyText.h"
#include "model/dm_EnginePanelRenderer.h"
#include "model/dm_MWModelCalendar.h"
#include "model/dm_MWModelRegistry.h"
#include "model/mw_CalendarStyle.h"
#include "support/TestSupport.h"

// Whole calendar pages in each layout, styled from the bundled style suites and drawn for February 2024
// (a leap month beginning on a Thursday).
namespace {

using Calendar = dm_MWModelCalendar;

// A letter page in layout units (1/256 inch), centred on the origin; content keeps half an inch clear.
constexpr int kPageWidth = 2176;
constexpr int kPageHeight = 2816;
constexpr int kLeft = -kPageWidth / 2 + 128;
constexpr int kTop = -kPageHeight / 2 + 128;
constexpr int kContentWidth = kPageWidth - 256;
constexpr int kBottom = kPageHeight / 2 - 128;

enum class Layout
{
    Yearly,
    Monthly,
    Weekly
};

struct Box
{
    int x; // left
    int y; // top
    int width;
    int height;
};

class CalendarPage
{
public:
    CalendarPage(Layout layout, const QString& suiteName)
        : mCalendar(dm_MWModelRegistry::ConstructModelSpecForType(dm_MWModelRegistry::FourCharCode("MWCL")),
                    2, QString())
    {
        SPanel::PanelStruct& record = mCalendar.GetPanel()->GetPanelStruct();
        record.layoutWidth = kPageWidth;
        record.layoutHeight = kPageHeight;
        mCalendar.GetPanel()->GetSiteList().clear();
        mCalendar.SetStyleSuite(mw_CalendarStyle::DefaultStyleForStyleName(suiteName));
        switch (layout) {
        case Layout::Yearly:
            BuildYearly();
            break;
        case Layout::Monthly:
            BuildMonthly();
            break;
        case Layout::Weekly:
            BuildWeekly();
            break;
        }
        mCalendar.ChangeCalendarDate(QDateTime(QDate(2024, 2, 1), QTime(12, 0)), false);
    }

    [[nodiscard]] QImage Draw()
    {
        return dm_EnginePanelRenderer::Instance().DrawPanel(mCalendar.GetPanel(), kPageWidth * 72 / 256,
                                                            kPageHeight * 72 / 256, Qt::white, 72.0f, true);
    }

private:
    // A text cell in its type's style, holding a placeholder until the date fills it.
    void Cell(const char* type, int index, Box box)
    {
        auto* site = new SSiteBodyText();
        Placement placement;
        placement.type = Placement::kRectangle;
        placement.length = uint16_t(box.width);
        placement.breadth = uint16_t(box.height);
        placement.pivot = {int16_t(box.x + box.width / 2), int16_t(box.y + box.height / 2)};
        site->SetPlacement(placement);
        if (std::strcmp(type, Calendar::kElementMiniMonthCell) != 0) {
            pf::AttributedString text(QStringLiteral(" "));
            mw_CalendarStyle::ApplyStyle(mCalendar.GetStyleSuiteForElementType(QString::fromLatin1(type)),
                                         nullptr, text);
            site->SetAttributedText(text);
        }
        site->SetExPropertyWithOptions(QString::fromLatin1(Calendar::kElementTypeKey),
                                       QString::fromLatin1(type), mw_ExPropertyContainer::kSavedInDocument);
        site->SetExPropertyWithOptions(QString::fromLatin1(Calendar::kElementIndexKey), index,
                                       mw_ExPropertyContainer::kSavedInDocument);
        mCalendar.GetPanel()->GetSiteList().push_back(HORef<SSite>(site));
    }

    // The year over four rows of three mini months.
    void BuildYearly()
    {
        Cell(Calendar::kElementYearHeadingCell, 0, {kLeft, kTop, kContentWidth, 320});
        const int top = kTop + 400;
        const int width = kContentWidth / 3;
        const int height = (kBottom - top) / 4;
        for (int month = 0; month < 12; ++month)
            Cell(Calendar::kElementMiniMonthCell, month,
                 {kLeft + month % 3 * width + 24, top + month / 3 * height + 24, width - 48, height - 48});
    }

    // Month and year over the weekday names and six weeks of day cells.
    void BuildMonthly()
    {
        Cell(Calendar::kElementMonthHeadingCell, 0, {kLeft, kTop, kContentWidth, 240});
        Cell(Calendar::kElementYearHeadingCell, 0, {kLeft, kTop + 240, kContentWidth, 160});
        const int column = kContentWidth / 7;
        const int weekdays = kTop + 480;
        for (int day = 0; day < 7; ++day)
            Cell(Calendar::kElementWeekdayHeadingCell, day, {kLeft + day * column, weekdays, column, 80});
        const int top = weekdays + 120;
        const int row = (kBottom - top) / 6;
        for (int i = 0; i < 42; ++i)
            Cell(Calendar::kElementDayNumberCell, i,
                 {kLeft + i % 7 * column + 16, top + i / 7 * row + 16, column - 32, row - 32});
    }

    // Month and year over the seven days of the month's second week, one row each.
    void BuildWeekly()
    {
        Cell(Calendar::kElementMonthHeadingCell, 0, {kLeft, kTop, kContentWidth, 200});
        Cell(Calendar::kElementYearHeadingCell, 0, {kLeft, kTop + 200, kContentWidth, 160});
        const int top = kTop + 440;
        const int row = (kBottom - top) / 7;
        for (int day = 0; day < 7; ++day) {
            Cell(Calendar::kElementWeekdayHeadingCell, day,
                 {kLeft, top + day * row + 24, kContentWidth / 2, 80});
            Cell(Calendar::kElementDayNumberCell, 7 + day,
                 {kLeft + kContentWidth / 2, top + day * row + 24, kContentWidth / 2, row - 48});
        }
    }

    Calendar mCalendar;
};

class CalendarPages : public ::testing::Test
{
private:
    pwtest::ScopedUsEnglishLocale mLocale;
};

constexpr std::pair<Layout, const char*> kLayouts[] = {
    {Layout::Yearly, "yearly"}, {Layout::Monthly, "monthly"}, {Layout::Weekly, "weekly"}};

} // namespace

TEST_F(CalendarPages, EachLayoutInItsClassicStyle)
{
    ErrorLogCapture log;
    for (const auto& [layout, name] : kLayouts) {
        SCOPED_TRACE(name);
        const QImage image =
            CalendarPage(layout, QStringLiteral("%1.classic").arg(QLatin1StringView(name))).Draw();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(pwtest::matchesGoldenImage(
            image, QStringLiteral("model/calendar-%1.png").arg(QLatin1StringView(name)), 60, 60));
    }
    EXPECT_EQ(log.count(), 0u);
}

// Every named suite of every layout, side by side, for a person to look at.
TEST_F(CalendarPages, StyleSheetOfEveryNamedSuite)
{
    ErrorLogCapture log;
    const QVariantMap defaults = mw_CalendarStyle::DefaultStyleSuite();
    QList<QList<QImage>> rows;
    int columns = 0;
    for (const auto& [layout, name] : kLayouts) {
        QList<QImage> row;
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            if (it.key().startsWith(QLatin1StringView(name) + u'.'))
                row.append(
                    CalendarPage(layout, it.key()).Draw().scaledToWidth(306, Qt::SmoothTransformation));
        columns = std::max(columns, int(row.size()));
        rows.append(row);
    }
    QImage sheet(columns * 316, int(rows.size()) * 406, QImage::Format_RGB32);
    sheet.fill(QColor(200, 200, 200));
    QPainter painter(&sheet);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            painter.drawImage(c * 316 + 5, r * 406 + 5, rows[r][c]);
    painter.end();
    EXPECT_TRUE(sheet.save(pwtest::outputPath(QStringLiteral("model/calendar-styles.png"))));
    EXPECT_EQ(log.count(), 0u);
}
