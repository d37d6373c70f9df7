/*
 * Reads EPS files, finds the box each one paints in and draws them through the PostScript
 * interpreter. Opening a file strips a DOS binary header, keeps the PostScript bytes and takes the
 * box from the document's comments, or has the interpreter measure it. Drawing works from the
 * bytes alone: it finds the box again, fits it to the placement and runs the document behind a
 * short PostScript prologue that maps box to frame. For a screen, a document not yet converted is
 * handed to the drawing threads and a placeholder drawn. The interpreter must be configured first,
 * and its shared state is used under the batch lock.
 */
#include "engine/graphics/mw_EPS.h"

#include <array>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>

#include <QCryptographicHash>

#include "engine/core/CalclibPlacement.h"
#include "engine/core/EngineThread.h"
#include "engine/device/d_Quartz.h"
#include "engine/entry/TypeResult.h"
#include "engine/graphics/SProgressCallback.h"
#include "engine/graphics/StDrawlibDirectColor.h"
#include "engine/graphics/cf_Eps.h"
#include "engine/graphics/cf_PdfDrawing.h"
#include "engine/graphics/mw_PDF.h"
#include "foundation/cf_Failure.h"
#include "foundation/cf_FileManager.h"
#include "foundation/cf_UniformTypeId.h"
#include "foundation/ds_BufferedFile.h"
#include "platform/PostScript.h"

namespace {

constexpr quint32 kFileBufferSize = 4096;
// The DOS EPS binary header: magic, three offset and length pairs, checksum.
constexpr int kDosHeaderSize = 30;
// The value LittleEndian32 gives for a file that starts with the bytes C5 D0 D3 C6.
constexpr quint32 kDosMagic = 0xC6D3D0C5;
constexpr quint16 kNoChecksum = 0xFFFF;
constexpr int16_t kCannotStart = 2;
constexpr qsizetype kMaxPrologue = 512;

constexpr QByteArrayView kBoundingBoxComment = "%%BoundingBox:";
constexpr QByteArrayView kImageableAreaComment = "%ADO_ImageableArea:";
constexpr QByteArrayView kBeginDocument = "%%BeginDocument";
constexpr QByteArrayView kEndDocument = "%%EndDocument";

quint32 LittleEndian32(const uchar* bytes)
{
    // Each byte is widened before its shift: a plain uchar becomes an int, and a byte of 0x80 or
    // more moved up by 24 bits would reach the sign.
    return quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 | quint32(bytes[3]) << 24;
}

// The four numbers of a bounding-box value: llx lly urx ury.
// Far beyond any page, and within what the interpreter's measuring page holds.
constexpr double kMaxBoxPoints = 10000;

bool ParseBoxValue(QByteArrayView text, qsizetype at, QRectF* rect)
{
    // The value ends at the first byte that is neither a tab nor printable ASCII, normally the
    // line end. Words after the fourth are ignored, and fewer than four, as in "(atend)", are no
    // box.
    qsizetype end = at;
    while (end < text.size() &&
           (text[end] == ' ' || text[end] == '\t' || (text[end] >= 0x20 && text[end] < 0x7F)))
        ++end;
    const QList<QByteArray> words = text.sliced(at, end - at).toByteArray().simplified().split(' ');
    if (words.size() < 4)
        return false;
    std::array<double, 4> n{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        n[std::size_t(i)] = words[i].toDouble(&ok);
        // A box past any page (a damaged or hostile comment) is not taken: what is painted is measured.
        if (!ok || !std::isfinite(n[std::size_t(i)]) || std::abs(n[std::size_t(i)]) > kMaxBoxPoints)
            return false;
    }
    // Nor is a box of no width or height, which would draw the graphic as nothing.
    if (n[2] <= n[0] || n[3] == n[1])
        return false;
    // The two y values may come in either order, and the height is cut to whole points while the
    // width keeps its fraction: "10 20 110.5 70.8" gives x 10, y 20, width 100.5 and height 50.
    const double height = int16_t(std::trunc(std::clamp(std::abs(n[3] - n[1]), 0.0, 32767.0)));
    *rect = QRectF(n[0], std::min(n[1], n[3]), n[2] - n[0], height);
    return true;
}

QByteArray FormatNumber(double value)
{
    // Fixed notation with a decimal point, whatever the locale. The text becomes part of a
    // PostScript program, where "inf" or "nan" would be read as a name to execute, hence the 0.
    return QByteArray::number(std::isfinite(value) ? value : 0.0, 'f', 6);
}

// Whether drawing the EPS starts no interpreter: its capture, and its bounds when it has no bounding-box
// comment, are kept.
bool Converted(const QByteArray& data, bool commented)
{
    return (commented || pf::PostScript::hasBounds(data)) && pf::PostScript::hasCapture(data);
}

// Makes what drawing the EPS needs on the drawing threads; the screen is told when it has arrived. False
// when a conversion of it ended lately without leaving what drawing needs.
bool ConvertSoon(const QByteArray& data, bool commented)
{
    // The data may point into a record that goes with its document: the work keeps a copy of its own.
    const QByteArray owned(data.constData(), data.size());
    // Keyed by content, so that the same EPS placed many times is converted once; the prefix keeps
    // it apart from other work on the same threads. Whether it is commented follows from the data
    // and needs no place in the key.
    const QByteArray key = "eps:" + QCryptographicHash::hash(owned, QCryptographicHash::Sha256);
    return cf_PdfDrawing::DrawSoon(key, [owned, commented] {
        // Without bounds the graphic cannot be placed, so a failed measurement ends the work
        // before the capture is made.
        const bool measured = commented || pf::PostScript::measureBounds(owned).has_value();
        return measured && pf::PostScript::capture(owned).ok();
    });
}

} // namespace

mw_EPS::mw_EPS(const QUrl& url, SProgressCallback* progress)
{
    mProgress = progress;
    try {
        CF_FAIL_IF(!InitializePSIEngine());
        CF_FAIL_IF(!cf_Eps::IsEPSFile(url));
        mPath = url.toLocalFile();
        if (mProgress)
            mProgress->Begin(0, 1);
        // CacheFile leaves the image data as it was when reading fails, so the null check after it
        // is what turns an unreadable file into a failure.
        CacheFile(mPath);
        CF_FAIL_IF(mImageData.data.isNull());
        FindBounds();
        if (mProgress)
            mProgress->End();
    } catch (const cf_Failure& failure) {
        CReportError::ReportError(__FILE__, failure.line);
        // Thrown on after the report, so no half-made graphic comes into being.
        throw;
    }
}

mw_EPS::mw_EPS(const QVariantMap& dictionary)
{
    // Needed before FindBounds, which may have to run the interpreter on the kept data.
    InitializePSIEngine();
    if (TakeCacheData(dictionary, &IsSupportedImageData))
        FindBounds();
}

void mw_EPS::FindBounds()
{
    // Made while a document opens (on the UI thread): the interpreter runs only for a file that states
    // no bounds of its own.
    if (ParseBoundingBox(mImageData.data, &mSpecs.boundingBox))
        mSpecs.found = 1;
    else
        ParseBounds(mImageData.data, &mSpecs);
}

QVariantMap mw_EPS::CreateCacheData() const
{
    return MakeCacheData();
}

bool mw_EPS::IsSupportedImageData(const ImageData& data)
{
    return !data.IsEmpty() && (data.category == kEPSCategory || data.category == kEPSVectorCategory);
}

const QStringList* mw_EPS::GetSupportedUniformTypes()
{
    static const QStringList types{QString::fromLatin1(cf_UniformTypeId::kUTTypeEPS)};
    return &types;
}

bool mw_EPS::IsValidFile(const QUrl& url)
{
    return FileTypeIsIn(url, GetSupportedUniformTypes());
}

int16_t mw_EPS::UpdateGraphic(mw_Graphic*)
{
    return 0;
}

bool mw_EPS::InitializePSIEngine()
{
    // A static initialiser runs once, even when several threads arrive together, so each entry
    // point can call this without configuring the interpreter again.
    static const bool configured = [] {
        const QString directory =
            cf_FileManager::Instance().GetAppDirectoryString(cf_FileManager::kPostScriptResourcesDirectory);
        MW_PSI_Init_Screen(directory.toStdString());
        return true;
    }();
    return configured;
}

QByteArray mw_EPS::ReadPostScript(const QString& path)
{
    return CF_GUARDED(QByteArray(), [&] {
        CF_FAIL_IF(path.isEmpty());
        ds_BufferedFile file(path, kFileBufferSize);
        const quint64 fileLength = file.GetLength();
        CF_FAIL_IF(fileLength == 0);
        uchar head[kDosHeaderSize] = {};
        CF_FAIL_IF(!file.Read(head, kDosHeaderSize));
        quint64 offset = 0;
        quint64 length = fileLength;
        if (fileLength >= kDosHeaderSize && LittleEndian32(head) == kDosMagic) {
            // The last two bytes hold the exclusive-or of the 28 before them; 0xFFFF there states
            // that no checksum was made.
            const quint16 checksum = quint16(head[28] | head[29] << 8);
            quint16 computed = 0;
            for (int i = 0; i < 28; ++i)
                computed ^= head[i];
            CF_FAIL_IF(checksum != kNoChecksum && checksum != computed);
            // The first offset and length pair locates the PostScript; the other two pairs are not
            // used. The offset is compared with the file length before it is subtracted, since the
            // unsigned difference would wrap. In a file of 5000 bytes with offset 30, a length of
            // 4970 passes and 4971 fails.
            offset = LittleEndian32(head + 4);
            length = LittleEndian32(head + 8);
            // The header is outside input: its section must lie inside the file.
            CF_FAIL_IF(offset < kDosHeaderSize || length == 0 || offset > fileLength ||
                       length > fileLength - offset);
        }
        CF_FAIL_IF(length > std::numeric_limits<quint32>::max());
        file.SetMark(offset);
        QByteArray data = file.Read(quint32(length));
        // A short read is refused, because a truncated program could still run and paint part of
        // the graphic.
        CF_FAIL_IF(data.isNull() || quint64(data.size()) != length);
        return data;
    });
}

void mw_EPS::CacheFile(const QString& path)
{
    const QByteArray data = ReadPostScript(path);
    if (data.isNull())
        return;
    mImageData.data = data;
    mImageData.category = kEPSCategory;
}

bool mw_EPS::ParseBoundingBox(const QByteArray& data, QRectF* rect)
{
    const bool found = CF_GUARDED(false, [&] {
        CF_FAIL_IF(!rect || data.isEmpty());
        const QByteArrayView text(data);
        // Documents embedded in this one state boxes of their own; only comments at depth 0
        // describe the whole.
        int depth = 0;
        std::optional<qsizetype> imageable;
        for (qsizetype at = text.indexOf('%'); at >= 0; at = text.indexOf('%', at + 1)) {
            const QByteArrayView rest = text.sliced(at);
            if (rest.startsWith(kBeginDocument)) {
                ++depth;
                // Leaves the position on the keyword's last character, so that the search goes on
                // right behind it.
                at += kBeginDocument.size() - 1;
            } else if (rest.startsWith(kEndDocument)) {
                --depth;
                at += kEndDocument.size() - 1;
            } else if (depth == 0 && rest.startsWith(kBoundingBoxComment)) {
                // The first bounding-box comment at depth 0 decides. If its value cannot be used,
                // the search fails at once instead of falling back to the imageable area, and the
                // callers turn to measuring.
                CF_FAIL_IF(!ParseBoxValue(text, at + kBoundingBoxComment.size(), rect));
                return true;
            } else if (depth == 0 && !imageable && rest.startsWith(kImageableAreaComment)) {
                // Only remembered, because a bounding-box comment further on takes precedence; the
                // first imageable area counts.
                imageable = at + kImageableAreaComment.size();
            }
        }
        CF_FAIL_IF(!imageable || !ParseBoxValue(text, *imageable, rect));
        return true;
    });
    // On failure the caller gets an empty rectangle, not the one it passed in.
    if (!found && rect)
        *rect = QRectF();
    return found;
}

bool mw_EPS::ParseBounds(const QByteArray& data, EPSSpecs* specs)
{
    const bool found = CF_GUARDED(false, [&] {
        CF_FAIL_IF(data.isNull() || !specs || !InitializePSIEngine());
        // Draw mode and observations belong to the interpreter, not to a document, so the lock
        // covers everything from setting them to reading the bounds.
        const std::lock_guard batch(psiBatchLock());
        if (ParseBoundingBox(data, &specs->boundingBox))
            specs->found = 1;
        // The document is run for its bounds alone. DrawEPSGraphic does not set the mode itself,
        // so it has to be on again afterwards.
        PSI_SetDrawMode(false);
        // Otherwise the bounds would take in what an earlier document painted.
        PSI_ResetObservations();
        QByteArray prologue;
        if (specs->skew != 0) {
            const double c = Calclib::Cos(Calclib::Angle(specs->skew)) / 16384.0;
            const double s = Calclib::Sin(Calclib::Angle(specs->skew)) / 16384.0;
            // The shear is the tangent of the skew: at 45 degrees sine and cosine are equal, it is
            // 1, and each point moves right by its own y. Where the cosine is 0 the largest float
            // stands in for infinity.
            const double shear = c == 0 ? 3.4028235e38 : s / c;
            prologue = "[ 1 0 " + FormatNumber(shear) + " 1 0 0 ] concat ";
        }
        CF_FAIL_IF(data.isEmpty());
        PSI_Process_Batch(prologue.constData(), std::size_t(prologue.size()), data.constData(),
                          std::size_t(data.size()), nullptr, nullptr, 0, 0);
        specs->observedBounds = Rect2CGRect(PSI_GetObservedBounds());
        // A box stated by the document is kept; the measured one replaces it only when there is
        // none, though it is recorded either way.
        if (!specs->found) {
            specs->boundingBox = specs->observedBounds;
            specs->found = 1;
        }
        PSI_SetDrawMode(true);
        return specs->found != 0;
    });
    PSI_SetDrawMode(true);
    return found;
}

void mw_EPS::RecalcEPSPlacement(Placement* placement, QRectF* frame, const QRectF& boundingBox, uint8_t flip)
{
    const auto side = [](double v) {
        // Whole points without a sign: 612.7 becomes 612 and -200.5 becomes 200. The clamp comes
        // first because a value outside the 16-bit range must not reach the cast.
        return uint16_t(std::abs(int16_t(std::trunc(std::clamp(v, -32767.0, 32767.0)))));
    };
    *placement = FitPlacement(*placement, side(boundingBox.width()), side(boundingBox.height()), flip);
    Rect bounds;
    Calclib::BoundPlacement(&bounds, *placement);
    *frame = Rect2CGRect(bounds);
}

int16_t mw_EPS::DrawEPSGraphic(const QByteArray& data, const Placement& placement, uint8_t flip, const void*,
                               PSIInterruptFunction interrupt)
{
    PW_ASSERT_ENGINE_THREAD();
    StDrawlibDirectColor directColor(true);
    return CF_GUARDED(kCannotStart, [&]() -> int16_t {
        CF_FAIL_IF(!InitializePSIEngine() || data.isNull());
        const QByteArray retained = data;
        QRectF box;
        const bool commented = ParseBoundingBox(retained, &box);
        if (cf_PdfDrawing::DrawingForScreen() && !Converted(retained, commented)) {
            // A screen never waits for the interpreter: a placeholder stands in until the conversion
            // made elsewhere arrives. One that failed or was stopped lately draws as failed.
            CF_FAIL_IF(!ConvertSoon(retained, commented));
            // Counts as drawn: DrawSoon has marked the screen's scope as awaiting, which leads to
            // another drawing once the conversion is there. The box is empty here when the
            // document states none.
            mw_PDF::DrawPlaceholder(d_Quartz::theContext, box.size(), placement, flip);
            return 0;
        }
        if (!commented) {
            // Without a bounding-box comment the interpreter measures what the document paints.
            const std::optional<QRectF> measured = pf::PostScript::measureBounds(retained);
            CF_FAIL_IF(!measured);
            box = *measured;
        }
        // Reached by a stated box less than one point high, whose height was cut to 0; no scale
        // could be worked out from it.
        CF_FAIL_IF(box.width() == 0 || box.height() == 0);
        Placement fitted = placement;
        QRectF frame;
        RecalcEPSPlacement(&fitted, &frame, box, flip);
        // The fit replaces the whole placement, so the angle and skew are taken from the caller
        // again before the mapping uses them.
        fitted.baselineAngle = placement.baselineAngle;
        fitted.skew = placement.skew;
        const FrameMapping m = MapBoxToFrame(box, frame, fitted, -1.0);
        QByteArray prologue;
        // PostScript applies the last operator to a point first: the box middle goes to the
        // origin, then come scale, skew and rotation, then the move to the frame middle. With box
        // middle 100, scaleX 0.5, frame middle 300 and no skew or rotation, x 200 becomes 100,
        // then 50, then 350.
        prologue += FormatNumber(m.frameMiddle.x()) + ' ' + FormatNumber(m.frameMiddle.y()) + " translate ";
        prologue += FormatNumber(m.rotationDegrees) + " rotate ";
        prologue += "[1 0 " + FormatNumber(-m.skewCos) + ' ' + FormatNumber(m.skewSin) + " 0 0] concat ";
        prologue += FormatNumber(m.scaleX) + ' ' + FormatNumber(m.scaleY) + " scale ";
        prologue += FormatNumber(-m.boxMiddle.x()) + ' ' + FormatNumber(-m.boxMiddle.y()) + " translate \n ";
        // Fixed notation can make very large numbers long, so an oversized prologue is refused and
        // the interpreter not started.
        CF_FAIL_IF(prologue.size() > kMaxPrologue || retained.isEmpty());
        // ParseBounds holds the same lock, so a measurement cannot switch drawing off or reset the
        // observations in the middle of this run.
        const std::lock_guard batch(psiBatchLock());
        PSI_ResetObservations();
        return PSI_Process_Batch(prologue.constData(), std::size_t(prologue.size()), retained.constData(),
                                 std::size_t(retained.size()), interrupt, nullptr, 0, 0);
    });
}

int16_t mw_EPS::DrawGraphic(const DapGraphic& graphic, const void* path, PSIInterruptFunction interrupt)
{
    // Wraps the record's bytes without copying them, so they must stay in place during the call;
    // ConvertSoon makes its own copy for work that outlasts it.
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(graphic.graphicData.data()),
                                                    qsizetype(graphic.graphicData.size()));
    // An empty record is passed as a null array, which DrawEPSGraphic refuses with kCannotStart.
    // The record's cell serves as the flip value.
    return DrawEPSGraphic(graphic.graphicData.empty() ? QByteArray() : data, graphic.placement, graphic.cell,
                          path, interrupt);
}
