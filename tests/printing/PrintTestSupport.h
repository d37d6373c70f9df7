#pragma once

#include <memory>

#include <QBuffer>
#include <QPdfWriter>

#include "printing/PrintInfo.h"
#include "printing/mw_PrintOperation.h"
#include "printing/mw_PrintView.h"
#include "printing/prn_PrintSink.h"

namespace printtest {

// A PDF written at 72 dpi into memory, so device pixels are paper points.
class MemoryPdf
{
public:
    MemoryPdf()
    {
        mBuffer.open(QIODevice::WriteOnly);
        mWriter = std::make_unique<QPdfWriter>(&mBuffer);
        mWriter->setResolution(72);
        mSink = std::make_unique<prn_PrintSink>(*mWriter);
    }
    prn_PrintSink& sink() { return *mSink; }
    QByteArray finish()
    {
        mSink->end();
        return mBuffer.data();
    }

private:
    QBuffer mBuffer;
    std::unique_ptr<QPdfWriter> mWriter;
    std::unique_ptr<prn_PrintSink> mSink;
};

// Prints the view once through the page loop; the number of pages.
inline int printOnce(mw_PrintView& view, PrintInfo& info)
{
    MemoryPdf pdf;
    if (!pdf.sink().begin(info))
        return -1;
    const int pages = mw_PrintOperation::run(view, info, pdf.sink());
    pdf.finish();
    return pages;
}

} // namespace printtest
