#pragma once

#include <memory>

#include <QByteArray>
#include <QImage>
#include <QSizeF>

class QPainter;

// An open PDF document of the PDF reader module.
class cf_PdfDocument
{
public:
    virtual ~cf_PdfDocument() = default;

    virtual int PageCount() const = 0;
    // The page's visible box with its rotation applied, in points; empty for no such page.
    virtual QSizeF PageSize(int index) const = 0;
    // Draws the page as vectors, one pixel per point at `dpi` 72, y downwards.
    virtual bool RenderToPainter(int index, QPainter* painter, double dpi) const = 0;
    // The page as pixels on a transparent background, text and lines antialiased; null on failure.
    virtual QImage RenderToImage(int index, double dpi) const = 0;
};

// The PDF reader lives in a module of its own, loaded the first time a PDF is read, so that a launch
// that never meets a PDF does not load the PDF libraries.
class cf_PdfReader
{
public:
    virtual ~cf_PdfReader() = default;

    // An unlocked document, or null when the data is no PDF the reader can open.
    virtual std::unique_ptr<cf_PdfDocument> Open(const QByteArray& data) const = 0;

    // The module's reader, loaded on first use; null (an error reported) when the module cannot load.
    static const cf_PdfReader* Get();
};

// The module exports this function under the name "pw_pdf_reader".
using cf_PdfReaderEntry = const cf_PdfReader* (*)();
