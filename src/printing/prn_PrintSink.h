#pragma once

#include <memory>

#include <QPainter>

class PrintInfo;
class QPagedPaintDevice;

// The open output of a print job: a paged device (a printer, a PDF writer, the preview's printer)
// laid out as the print info's paper with the whole sheet addressable, and the painter on it. Pages
// of several print operations can follow one another in one sink (a saved merge keeps one file).
class prn_PrintSink
{
public:
    // The device is not owned.
    explicit prn_PrintSink(QPagedPaintDevice& device);
    // Takes the device (a printer, a PDF writer).
    explicit prn_PrintSink(std::unique_ptr<QPagedPaintDevice> device);
    ~prn_PrintSink();
    prn_PrintSink(const prn_PrintSink&) = delete;
    prn_PrintSink& operator=(const prn_PrintSink&) = delete;

    // A printer (or PDF file) for the print info's job: a named printer, or the output file of a
    // save job. Null for a printer that does not exist.
    [[nodiscard]] static std::unique_ptr<prn_PrintSink> forPrintInfo(const PrintInfo& info);

    // Sets the paper and opens the painter; false when the device cannot be painted on.
    bool begin(const PrintInfo& info);
    // A new sheet, except before the first page of the job.
    bool startPage();
    [[nodiscard]] QPainter& painter() { return mPainter; }
    [[nodiscard]] bool isActive() const { return mPainter.isActive(); }
    // Device pixels per point, across and down.
    [[nodiscard]] QPointF deviceScale() const;
    [[nodiscard]] int pagesPrinted() const { return mPages; }
    // Closes the job; false when the device reported a failure.
    bool end();
    // Drops the job: a printer's job is not sent, when the printer can still take it back.
    void abort();

private:
    std::unique_ptr<QPagedPaintDevice> mOwnedDevice;
    QPagedPaintDevice& mDevice;
    QPainter mPainter;
    int mPages = 0;
};
