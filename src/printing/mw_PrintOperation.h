#pragma once

#include <functional>

class PrintInfo;
class mw_PrintView;
class prn_PrintSink;

// Our page loop: the pages the view has (or the paginator's tiles), within the chosen range and page
// set, each placed on the paper where the view says, scaled from the view's bounds to its frame,
// clipped to the page and drawn by the view. Main thread only; runs to the end before returning.
class mw_PrintOperation
{
public:
    // Whether page p (1-based) is printed with this range and page set.
    [[nodiscard]] static bool pageIsSelected(PrintInfo& info, int page);
    static constexpr int kFailed = -1;
    static constexpr int kCancelled = -2;
    // No page of the view lies in the chosen range and page set; nothing was drawn.
    static constexpr int kNothingToPrint = -3;
    // Asked before each page with the pages printed so far and the pages to print; false stops.
    using PageStarting = std::function<bool(int printed, int pages)>;

    // Prints into an open sink; the number of pages printed, kFailed when the device failed,
    // kCancelled when pageStarting stopped it, or kNothingToPrint.
    static int run(mw_PrintView& view, PrintInfo& info, prn_PrintSink& sink,
                   const PageStarting& pageStarting = {});
};
