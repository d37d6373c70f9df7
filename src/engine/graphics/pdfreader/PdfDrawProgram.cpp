// Draws the first page of a PDF for the program, in a process of its own: a hostile PDF can crash or
// stall only this process, which the program starts with a time and a memory limit. The PDF comes on
// standard input; standard output gets the page's size and its drawing as a recorded picture.
#include <cstdio>

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPicture>

#include "engine/graphics/cf_PdfDrawingFormat.h"
#include "engine/graphics/cf_PdfReader.h"

extern "C" const cf_PdfReader* pw_pdf_reader();

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fonts for the page's text need the application object.
    QGuiApplication application(argc, argv);

    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return cf_PdfDrawingFormat::kExitNoInput;
    const QByteArray pdf = input.read(cf_PdfDrawingFormat::kMaxPdfBytes + 1);
    if (pdf.isEmpty() || pdf.size() > cf_PdfDrawingFormat::kMaxPdfBytes)
        return cf_PdfDrawingFormat::kExitNoInput;

    const std::unique_ptr<cf_PdfDocument> document = pw_pdf_reader()->Open(pdf);
    if (!document || document->PageCount() < 1)
        return cf_PdfDrawingFormat::kExitNoPage;
    const QSizeF size = document->PageSize(0);
    QPicture picture;
    QPainter recorder(&picture);
    const bool drawn = document->RenderToPainter(0, &recorder, cf_PdfDrawingFormat::kPointsPerInch);
    recorder.end();
    if (!drawn)
        return cf_PdfDrawingFormat::kExitNoPage;

    QBuffer recorded;
    recorded.open(QIODevice::WriteOnly);
    if (!picture.save(&recorded))
        return cf_PdfDrawingFormat::kExitNoPage;
    QFile output;
    if (!output.open(stdout, QIODevice::WriteOnly))
        return cf_PdfDrawingFormat::kExitNoOutput;
    QDataStream stream(&output);
    stream.setVersion(cf_PdfDrawingFormat::kStreamVersion);
    stream << cf_PdfDrawingFormat::kMagic << size << recorded.data();
    output.flush();
    return stream.status() == QDataStream::Ok ? 0 : cf_PdfDrawingFormat::kExitNoOutput;
}
