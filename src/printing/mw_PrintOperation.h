#pragma once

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
    // Prints into an open sink; the number of pages printed, or -1 when the device failed.
    static int run(mw_PrintView& view, PrintInfo& info, prn_PrintSink& sink);
};
