#include "template-calendars.h"

#include <algorithm>

#include <QSizeF>

#include "engine/device/SCDraw.h"
#include "model/SPanel.h"
#include "model/dm_MWModelCalendar.h"
#include "model/mw_CalendarStyle.h"
#include "template-sites.h"

namespace templatecalendars {

namespace {

constexpr int kMargin = 128; // half an inch
constexpr int kRule = 4;     // a line a little over a point wide

// Places the page's cells: a rectangle from the top-left corner of the panel.
class Page
{
public:
    Page(SPanel& panel, const QVariantMap& suite)
        : mSuite(suite), mPanel(panel), mWidth(panel.GetPanelStruct().layoutWidth),
          mHeight(panel.GetPanelStruct().layoutHeight)
    {}

    [[nodiscard]] int width() const { return mWidth; }
    [[nodiscard]] int height() const { return mHeight; }

    // An element cell of the type and index, its text in the suite's style of the type.
    void cell(const char* type, int index, int left, int top, int width, int height)
    {
        pf::AttributedString words(QStringLiteral(" "));
        const QVariantMap style = mSuite.value(QLatin1String(type)).toMap();
        if (type != QLatin1String(dm_MWModelCalendar::kElementMiniMonthCell))
            mw_CalendarStyle::ApplyStyle(style, nullptr, words);
        HORef<SSite> site = templatesites::text(words, x(left, width), y(top, height), width, height);
        site->SetExPropertyWithOptions(QLatin1String(dm_MWModelCalendar::kElementTypeKey),
                                       QString::fromLatin1(type), mw_ExPropertyContainer::kSavedInDocument);
        site->SetExPropertyWithOptions(QLatin1String(dm_MWModelCalendar::kElementIndexKey), index,
                                       mw_ExPropertyContainer::kSavedInDocument);
        mPanel.GetSiteList().push_back(site);
    }

    void box(int left, int top, int width, int height, const RGBColor& colour)
    {
        mPanel.GetSiteList().push_back(templatesites::fill(x(left, width), y(top, height), width, height,
                                                           kFillStyleLinearGradient, colour, colour, 0));
    }

private:
    [[nodiscard]] int x(int left, int width) const { return left + width / 2 - mWidth / 2; }
    [[nodiscard]] int y(int top, int height) const { return top + height / 2 - mHeight / 2; }

    QVariantMap mSuite;
    SPanel& mPanel;
    int mWidth;
    int mHeight;
};

// Month and year over the weekday names and six weeks of day cells, ruled like a wall calendar.
void monthly(Page& page, int top, const Colours& colours)
{
    const int width = page.width() - 2 * kMargin;
    page.cell(dm_MWModelCalendar::kElementMonthHeadingCell, 0, kMargin, top, width, 200);
    page.cell(dm_MWModelCalendar::kElementYearHeadingCell, 0, kMargin, top + 200, width, 130);
    const int headings = top + 350;
    const int column = width / 7;
    for (int d = 0; d < 7; ++d)
        page.cell(dm_MWModelCalendar::kElementWeekdayHeadingCell, d, kMargin + d * column, headings, column,
                  70);
    const int grid = headings + 80;
    const int row = (page.height() - kMargin - grid) / 6;
    page.box(kMargin - kRule / 2, grid - kRule / 2, 7 * column + kRule, 6 * row + kRule, colours.rule);
    for (int i = 0; i < 42; ++i) {
        const int left = kMargin + (i % 7) * column;
        const int cellTop = grid + (i / 7) * row;
        page.box(left + kRule / 2, cellTop + kRule / 2, column - kRule, row - kRule, colours.cells);
        page.cell(dm_MWModelCalendar::kElementDayNumberCell, i, left + 16, cellTop + 12, column - 32, 100);
    }
}

// The room a mini month of the suite takes, in layout units: its heading, the weekday names and six
// weeks of two-digit days, each line a little over its size with the table's padding.
QSizeF miniMonthNeeds(const QVariantMap& suite)
{
    const QVariantMap styles = suite.value(QLatin1String(dm_MWModelCalendar::kElementMiniMonthCell)).toMap();
    const auto size = [&styles](const char* key) {
        return styles.value(QLatin1String(key)).toMap().value(QStringLiteral("kFontSizeKey")).toDouble();
    };
    const double day = size("kDaynumberStyleKey");
    const double points =
        1.3 * (size("kMonthHeadingStyleKey") + size("kWeekdayHeadingStyleKey") + 6 * day) + 8 * 3;
    const double across = 7 * (1.4 * day + 4);
    constexpr double kUnitsPerPoint = 256.0 / 72.0;
    return {across * kUnitsPerPoint, points * kUnitsPerPoint};
}

// The year over the twelve months: three across and four down, or four or six across when the page
// leaves the months too little height for the suite's mini months.
void yearly(Page& page, int top, const QVariantMap& suite, const Colours& colours)
{
    constexpr int kGap = 16; // between a month's box and the next
    constexpr int kPad = 16; // between a month's box and its table
    const int width = page.width() - 2 * kMargin;
    page.cell(dm_MWModelCalendar::kElementYearHeadingCell, 0, kMargin, top, width, 180);
    const int grid = top + 200;
    const int height = page.height() - kMargin - grid;
    const QSizeF needs = miniMonthNeeds(suite);
    int across = 3;
    double best = 0;
    for (const int columns : {3, 4, 6}) {
        const double room = std::min((width / columns - kGap - 2 * kPad) / needs.width(),
                                     (height / (12 / columns) - kGap - 2 * kPad) / needs.height());
        if (room > best + 0.05 && best < 1.0) {
            best = room;
            across = columns;
        }
    }
    const int column = width / across;
    const int row = height / (12 / across);
    for (int m = 0; m < 12; ++m) {
        const int left = kMargin + (m % across) * column;
        const int cellTop = grid + (m / across) * row;
        page.box(left + kGap / 2, cellTop + kGap / 2, column - kGap, row - kGap, colours.cells);
        page.cell(dm_MWModelCalendar::kElementMiniMonthCell, m, left + kGap / 2 + kPad,
                  cellTop + kGap / 2 + kPad, column - kGap - 2 * kPad, row - kGap - 2 * kPad);
    }
}

// Month and year over seven ruled rows, each a weekday's name and its day. The rows hold the month's
// second week, the first that lies wholly in the month.
void weekly(Page& page, int top, const Colours& colours)
{
    const int width = page.width() - 2 * kMargin;
    page.cell(dm_MWModelCalendar::kElementMonthHeadingCell, 0, kMargin, top, width * 2 / 3, 160);
    page.cell(dm_MWModelCalendar::kElementYearHeadingCell, 0, kMargin + width * 2 / 3, top, width / 3, 160);
    const int rows = top + 200;
    const int row = (page.height() - kMargin - rows) / 7;
    for (int d = 0; d < 7; ++d) {
        const int rowTop = rows + d * row;
        page.box(kMargin, rowTop + kRule, width, row - kRule, colours.cells);
        page.box(kMargin, rowTop + row - kRule, width, kRule, colours.rule);
        page.cell(dm_MWModelCalendar::kElementWeekdayHeadingCell, d, kMargin + 16, rowTop + 24, width / 2,
                  80);
        page.cell(dm_MWModelCalendar::kElementDayNumberCell, 7 + d, kMargin + width - 16 - 256, rowTop + 24,
                  256, 110);
    }
}

} // namespace

QString suiteName(Layout layout, const QString& style)
{
    static const char* const kLayouts[] = {"yearly", "monthly", "weekly"};
    return QLatin1String(kLayouts[int(layout)]) + QLatin1Char('.') + style;
}

bool layOut(dm_MWModelCalendar& calendar, SPanel& panel, Layout layout, const QString& style, int top,
            const Colours& colours)
{
    const QVariantMap suite = mw_CalendarStyle::DefaultStyleForStyleName(suiteName(layout, style));
    if (suite.isEmpty())
        return false;
    calendar.SetCalendarType(layout == Layout::Yearly    ? dm_MWModelCalendar::kCalendarYearly
                             : layout == Layout::Monthly ? dm_MWModelCalendar::kCalendarMonthly
                                                         : dm_MWModelCalendar::kCalendarWeekly);
    calendar.SetStyleSuite(suite);
    Page page(panel, suite);
    switch (layout) {
    case Layout::Yearly:
        yearly(page, top, suite, colours);
        break;
    case Layout::Monthly:
        monthly(page, top, colours);
        break;
    case Layout::Weekly:
        weekly(page, top, colours);
        break;
    }
    return true;
}

} // namespace templatecalendars
