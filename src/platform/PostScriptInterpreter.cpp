/*
 * Answers interpreter-style calls by queueing texts, capturing each document as paths or a bitmap,
 * and replaying the result to the driver callback of a configuration. psiint() creates the
 * execution that the other calls reach through the configuration, psexec() and psisys() queue
 * texts in it, psimon() works through the queue, and psifin() destroys it. A text of plain matrix
 * operators only changes the transformation later documents are mapped by; other texts are
 * captured as whole documents. A failed capture, or a non-zero driver answer during replay, ends
 * the run.
 */
#include "platform/PostScriptInterpreter.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTransform>

#include "platform/PostScript.h"

namespace pf {

// One interpreter life: the device driver, the current transformation from the document's user space
// to device space, and the texts waiting to run.
class PSExecution
{
public:
    explicit PSExecution(stPS_CONFIG* configuration) : mConfiguration(configuration) {}

    void hand(QByteArray text) { mPending.append(std::move(text)); }
    int32_t run();

private:
    // Applies a text made only of numbers, arrays and the four matrix operators; false for anything else.
    bool applySetup(const QByteArray& text);
    int32_t replay(const PostScript::Capture& capture);
    // Sends the clip a painted path is painted in; the driver's answer.
    int32_t sendClip(const PostScript::Capture& capture, int clip);

    // Not owned; it must outlive this object, which psifin() deletes.
    stPS_CONFIG* mConfiguration;
    // Starts as identity and is not reset between texts, so setup texts add up and apply to the
    // documents queued after them.
    QTransform mTransform;
    QList<QByteArray> mPending;
};

namespace {

// Negative although nothing went wrong: the queue is used up and more texts may be handed over.
constexpr int32_t kWaitingForInput = -1;
constexpr int32_t kEnded = 1;

// Keeps the pointer without copying, so the text must stay alive until psexec() has taken its
// copy.
bool openBuffer(FFsBuffer* buffer, const char* text, std::size_t length)
{
    if (!buffer || !text || length == 0)
        return false;
    buffer->text = text;
    buffer->length = length;
    return true;
}

int32_t deviceValue(double v)
{
    // Clamping before rounding makes a far-off coordinate land on plus or minus 2147483647 instead
    // of overflowing the conversion.
    constexpr double kLimit = std::numeric_limits<int32_t>::max();
    return int32_t(std::lround(std::clamp(v, -kLimit, kLimit)));
}

// Maps 0..1 onto 0..255, so 0.5 gives 127.5 and rounds to 128. Nothing is clamped here, so the
// input must already be in range.
uint16_t channel(double v)
{
    return uint16_t(std::lround(v * 255.0));
}

} // namespace

// Runs the text on a small operand stack and changes a copy of the transformation, stored only
// once the whole text is understood. A document rejected halfway therefore leaves mTransform as it
// was. An empty text, or one of comments only, counts as setup and changes nothing.
bool PSExecution::applySetup(const QByteArray& text)
{
    std::vector<double> numbers;
    constexpr std::size_t kNoArray = std::numeric_limits<std::size_t>::max();
    std::size_t arrayStart = kNoArray;
    std::vector<double> array;
    QTransform transform = mTransform;

    // Points at the deepest of the top n numbers, so operands read in written order; null when
    // there are too few, which makes the operator fall through to the refusal.
    const auto take = [&numbers](std::size_t n) -> const double* {
        return numbers.size() >= n ? numbers.data() + numbers.size() - n : nullptr;
    };
    qsizetype at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++at;
            continue;
        }
        if (c == '%') {
            while (at < text.size() && text[at] != '\n')
                ++at;
            continue;
        }
        if (c == '[' || c == ']') {
            if (c == '[') {
                if (arrayStart != kNoArray)
                    return false;
                arrayStart = numbers.size();
            } else {
                if (arrayStart == kNoArray)
                    return false;
                array.assign(numbers.begin() + qsizetype(arrayStart), numbers.end());
                numbers.resize(arrayStart);
                arrayStart = kNoArray;
            }
            ++at;
            continue;
        }
        qsizetype end = at;
        // strchr also matches the terminating zero, so a NUL byte ends a token; met at its start
        // it gives an empty token, which is refused below rather than looping forever.
        while (end < text.size() && !std::strchr(" \t\r\n[]%", text[end]))
            ++end;
        const QByteArray token = text.sliced(at, end - at);
        at = end;
        bool isNumber = false;
        const double value = token.toDouble(&isNumber);
        if (isNumber && std::isfinite(value)) {
            numbers.push_back(value);
            continue;
        }
        QTransform step;
        std::size_t used = 0;
        if (const double* n = take(2); token == "translate" && n) {
            step = QTransform::fromTranslate(n[0], n[1]);
            used = 2;
        } else if (const double* s = take(2); token == "scale" && s) {
            step = QTransform::fromScale(s[0], s[1]);
            used = 2;
        } else if (const double* r = take(1); token == "rotate" && r) {
            step.rotate(r[0]);
            used = 1;
        } else if (token == "concat" && array.size() == 6) {
            step = QTransform(array[0], array[1], array[2], array[3], array[4], array[5]);
            array.clear();
        } else {
            return false;
        }
        numbers.resize(numbers.size() - used);
        // The newest step goes on the left because Qt applies the left factor first, as PostScript
        // does with the latest operator. After "2 2 scale 10 0 translate" the point (1, 1) moves
        // to (11, 1) and then scales to (22, 2).
        transform = step * transform;
    }
    // Leftover operands or an unused array mean the text was more than setup, so it is left to be
    // captured as a document.
    if (arrayStart != kNoArray || !numbers.empty() || !array.empty())
        return false;
    mTransform = transform;
    return true;
}

namespace {

// The device form of a path: points mapped into device space, one command per point.
struct DevicePath
{
    std::vector<int32_t> points;
    std::vector<uint8_t> commands;

    DevicePath(const PostScript::Path& path, const QTransform& transform)
        : commands(path.commands.begin(), path.commands.end())
    {
        points.reserve(std::size_t(path.points.size()) * 2);
        for (const QPointF& point : path.points) {
            const QPointF mapped = transform.map(point);
            points.push_back(deviceValue(mapped.x()));
            points.push_back(deviceValue(mapped.y()));
        }
    }
    int32_t count() const { return int32_t(commands.size()); }

    // The record borrows the vectors' storage, so this object must outlive the driver call that
    // reads it.
    PSFILL fill(const PostScript::Path& path) const
    {
        return PSFILL{channel(path.red),
                      channel(path.green),
                      channel(path.blue),
                      uint8_t(path.paint == PostScript::Path::Paint::EvenOddFill),
                      count(),
                      points.data(),
                      commands.data()};
    }
};

} // namespace

// Clip 0 has an empty chain, so the driver gets a record with no paths, which stands for
// unclipped.
int32_t PSExecution::sendClip(const PostScript::Capture& capture, int clip)
{
    const QList<const PostScript::Path*> chain = PostScript::clipChain(capture, clip);
    std::vector<DevicePath> device;
    device.reserve(std::size_t(chain.size()));
    std::vector<PSFILL> records;
    for (const PostScript::Path* path : chain) {
        device.emplace_back(*path, mTransform);
        records.push_back(device.back().fill(*path));
    }
    PSCLIP record{int32_t(records.size()), records.data()};
    return mConfiguration->driver(kPSClip, &record, mConfiguration);
}

int32_t PSExecution::replay(const PostScript::Capture& capture)
{
    if (!capture.raster.isNull()) {
        // Maps bitmap pixels to user space first, then to device space.
        const QTransform m = capture.rasterTransform() * mTransform;
        PSIMAGE record{&capture.raster, {m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()}};
        return mConfiguration->driver(kPSImage, &record, mConfiguration) == 0 ? kWaitingForInput : kEnded;
    }
    // A stroke has one width, so uneven scaling is averaged: scaling by 2 and 8 has determinant 16
    // and widens lines by 4. The absolute value keeps mirrored transformations valid.
    const double widthScale = std::sqrt(std::abs(mTransform.determinant()));
    // Matches the driver's state at the start, since a completed replay leaves it unclipped; a
    // clip is then sent only when it changes.
    int clip = 0;
    for (const PostScript::Path& path : capture.paths) {
        if (path.clip != clip) {
            clip = path.clip;
            if (sendClip(capture, clip) != 0)
                return kEnded;
        }
        const DevicePath device(path, mTransform);
        int32_t answer = 0;
        if (path.paint == PostScript::Path::Paint::Stroke) {
            PSSTROKE record{deviceValue(path.lineWidth * widthScale),
                            channel(path.red),
                            channel(path.green),
                            channel(path.blue),
                            device.count(),
                            device.points.data(),
                            device.commands.data()};
            answer = mConfiguration->driver(kPSStroke, &record, mConfiguration);
        } else {
            PSFILL record = device.fill(path);
            answer = mConfiguration->driver(kPSFill, &record, mConfiguration);
        }
        if (answer != 0)
            return kEnded;
    }
    // What follows this document is painted unclipped.
    if (clip != 0 && sendClip(capture, 0) != 0)
        return kEnded;
    return kWaitingForInput;
}

// Takes texts in the order they were queued. When a document fails or the driver stops it, the
// texts behind it stay queued for a later call.
int32_t PSExecution::run()
{
    while (!mPending.isEmpty()) {
        const QByteArray text = mPending.takeFirst();
        if (applySetup(text))
            continue;
        const PostScript::Capture capture = PostScript::capture(text);
        if (!capture.ok())
            return kEnded;
        // Without a driver the document is still captured, so its failure is still reported.
        if (mConfiguration->driver && replay(capture) != kWaitingForInput)
            return kEnded;
    }
    return kWaitingForInput;
}

int32_t psiint(stPS_CONFIG* configuration, int32_t, const int32_t*)
{
    if (!configuration || configuration->execution)
        return -1;
    // Set before the driver is called, so the driver already finds the execution in the
    // configuration.
    configuration->execution = new PSExecution(configuration);
    if (configuration->driver) {
        PSDEVDESC description;
        PSDVOPEN open{&description};
        configuration->driver(kPSDeviceOpen, &open, configuration);
    }
    return 0;
}

int32_t psimon(stPS_CONFIG* configuration)
{
    if (!configuration || !configuration->execution)
        return kEnded;
    return configuration->execution->run();
}

int32_t psifin(stPS_CONFIG* configuration)
{
    if (!configuration || !configuration->execution)
        return -1;
    // The driver is closed while the execution still exists; clearing the pointer afterwards lets
    // psiint() be called again.
    if (configuration->driver)
        configuration->driver(kPSDeviceClose, nullptr, configuration);
    delete configuration->execution;
    configuration->execution = nullptr;
    return 0;
}

int32_t psisys(stPS_CONFIG* configuration, int argc, const char* const* argv)
{
    if (!configuration || !configuration->execution || argc < 1 || !argv)
        return -1;
    // The start-up file belongs to the interpreter, which brings its own.
    for (int i = 1; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        configuration->execution->hand(file.readAll());
    }
    // The negative answer is the good one here: every queued text ran to its end.
    return psimon(configuration) < 0 ? 0 : -1;
}

FFsBuffer* FFsBufBind(FFsBuffer* buffer)
{
    if (!buffer)
        return nullptr;
    *buffer = FFsBuffer{};
    buffer->open = &openBuffer;
    return buffer;
}

// The object borrows the stream's text and starts with no flags; psexec() refuses it until
// kExecutable is set.
int32_t ps_file(FFsBuffer* stream, PSObject* object)
{
    if (!stream || !object || !stream->text || stream->length == 0)
        return -1;
    *object = PSObject{0, stream->text, stream->length};
    return 0;
}

// Only queues a copy of the text; nothing runs, and no PostScript error can show, until psimon()
// is called.
int32_t psexec(PSExecution* execution, const PSObject& object)
{
    if (!execution || !(object.flags & PSObject::kExecutable) || !object.text)
        return -1;
    execution->hand(QByteArray(object.text, qsizetype(object.length)));
    return 0;
}

} // namespace pf
