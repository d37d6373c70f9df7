// The PDF reader module: the only code that links the PDF libraries. It is loaded on demand by
// cf_PdfReader::Get() and links nothing of the tree, so that it shares no state with the program.
#include <QPainter>
#include <poppler-qt6.h>

#include "engine/graphics/cf_PdfReader.h"

namespace {

class PopplerDocument final : public cf_PdfDocument
{
public:
    explicit PopplerDocument(std::unique_ptr<Poppler::Document> document) : mDocument(std::move(document)) {}

    int PageCount() const override { return mDocument->numPages(); }

    QSizeF PageSize(int index) const override
    {
        const std::unique_ptr<Poppler::Page> page = Page(index);
        // The crop box with the page's rotation applied.
        return page ? page->pageSizeF() : QSizeF();
    }

    bool RenderToPainter(int index, QPainter* painter, double dpi) const override
    {
        const std::unique_ptr<Poppler::Page> page = Page(index);
        if (!page || !painter)
            return false;
        // The backend and hints stay set on the document that both renderers share, so each one
        // picks its backend anew and sets text antialiasing explicitly: off here, on in
        // RenderToImage.
        mDocument->setRenderBackend(Poppler::Document::QPainterBackend);
        mDocument->setRenderHint(Poppler::Document::Antialiasing);
        mDocument->setRenderHint(Poppler::Document::TextAntialiasing, false);
        return page->renderToPainter(painter, dpi, dpi);
    }

    QImage RenderToImage(int index, double dpi) const override
    {
        const std::unique_ptr<Poppler::Page> page = Page(index);
        if (!page)
            return {};
        mDocument->setRenderBackend(Poppler::Document::SplashBackend);
        mDocument->setRenderHint(Poppler::Document::Antialiasing);
        mDocument->setRenderHint(Poppler::Document::TextAntialiasing);
        // Without this hint the paper colour would be composed into the image behind the page's
        // content.
        mDocument->setRenderHint(Poppler::Document::IgnorePaperColor);
        return page->renderToImage(dpi, dpi);
    }

private:
    // Page lookups go through this check: indices count from 0, so a document of 3 pages accepts 0
    // to 2. Anything else gives null, which the callers turn into an empty size, false or a null
    // image.
    std::unique_ptr<Poppler::Page> Page(int index) const
    {
        if (index < 0 || index >= mDocument->numPages())
            return nullptr;
        return mDocument->page(index);
    }

    std::unique_ptr<Poppler::Document> mDocument;
};

class PopplerReader final : public cf_PdfReader
{
public:
    std::unique_ptr<cf_PdfDocument> Open(const QByteArray& data) const override
    {
        if (data.isEmpty())
            return nullptr;
        std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(data);
        // A document that still needs its password is refused just like data that cannot be
        // parsed; the caller sees null for both.
        if (!document || document->isLocked())
            return nullptr;
        return std::make_unique<PopplerDocument>(std::move(document));
    }
};

} // namespace

extern "C" Q_DECL_EXPORT const cf_PdfReader* pw_pdf_reader()
{
    // Built on the first call and kept by the module, so the caller gets a pointer it must not
    // delete.
    static const PopplerReader reader;
    return &reader;
}
