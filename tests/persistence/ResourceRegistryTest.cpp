#include <gtest/gtest.h>

#include <array>
#include <set>
#include <thread>

#include <sys/stat.h>

#include "foundation/ErrorLogCapture.h"
#include "foundation/cf_crc2CPP.h"
#include "engine/graphics/mw_CGImage.h"
#include "persistence/ResourceFixture.h"
#include "persistence/SXMLGraphicDocParser.h"
#include "persistence/xml_DOMImpl.h"
#include "persistence/xml_Document.h"
#include "platform/Jpeg2000.h"

namespace {

QString infoValue(const QVariantMap& info, const char* key)
{
    return info.value(QString::fromLatin1(key)).toString();
}

uint32_t crc32(const QByteArray& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= uint8_t(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

// The bytes followed by four more that give them the wanted CRC-32. The CRC of the appended word is
// affine in its 32 bits, so the word solves a linear system over GF(2).
QByteArray withCrc(const QByteArray& bytes, uint32_t wanted)
{
    auto crcWith = [&](uint32_t word) {
        QByteArray data = bytes;
        for (int i = 0; i < 4; ++i)
            data.append(char(word >> (8 * i)));
        return crc32(data);
    };
    const uint32_t base = crcWith(0);
    std::array<uint32_t, 32> columns{};
    for (int bit = 0; bit < 32; ++bit)
        columns[std::size_t(bit)] = crcWith(1u << bit) ^ base;
    // Gaussian elimination on rows: row r holds bit r of every column, plus the target bit.
    std::array<uint64_t, 32> rows{};
    const uint32_t target = wanted ^ base;
    for (int r = 0; r < 32; ++r) {
        uint64_t row = uint64_t((target >> r) & 1) << 32;
        for (int c = 0; c < 32; ++c)
            row |= uint64_t((columns[std::size_t(c)] >> r) & 1) << c;
        rows[std::size_t(r)] = row;
    }
    for (int c = 0; c < 32; ++c) {
        int pivot = c;
        while (pivot < 32 && !((rows[std::size_t(pivot)] >> c) & 1))
            ++pivot;
        if (pivot == 32)
            return {};
        std::swap(rows[std::size_t(c)], rows[std::size_t(pivot)]);
        for (int r = 0; r < 32; ++r)
            if (r != c && ((rows[std::size_t(r)] >> c) & 1))
                rows[std::size_t(r)] ^= rows[std::size_t(c)];
    }
    uint32_t word = 0;
    for (int c = 0; c < 32; ++c)
        word |= uint32_t((rows[std::size_t(c)] >> 32) & 1) << c;
    QByteArray data = bytes;
    for (int i = 0; i < 4; ++i)
        data.append(char(word >> (8 * i)));
    return data;
}

class ResourceRegistryTest : public ResourceFixture
{
protected:
    QStringList copies() const { return QDir(temporaryFolder()).entryList(QDir::Files); }

    static QString copyId(int n)
    {
        return QStringLiteral("0B000000-0000-4000-8000-%1").arg(n, 12, 10, QChar(u'0'));
    }

    // A document of `count` copies of two pictures, red and blue in turn, each copy its own entry; then a
    // second entry for copy 1 (red: the first counts) and one past the count (blue).
    QUrl copiesDocument(int count)
    {
        const QByteArray red =
            pwtest::readFile(writePicture(QStringLiteral("red.png"), Qt::red, {8, 8}, "PNG"));
        const QByteArray blue =
            pwtest::readFile(writePicture(QStringLiteral("blue.png"), Qt::blue, {8, 8}, "PNG"));
        QByteArray entries;
        const auto entry = [&](const QString& identifier, const QByteArray& bytes) {
            entries += "<Data><ResID>" + identifier.toLatin1() +
                       "</ResID><Category>2</Category><DataBase64>" + bytes.toBase64() +
                       "</DataBase64><Path>copy.png?ResID=" + identifier.toLatin1() + "</Path></Data>";
        };
        for (int n = 0; n < count; ++n)
            entry(copyId(n), n % 2 ? blue : red);
        entry(copyId(1), red);
        entry(copyId(count), blue);
        return QUrl::fromLocalFile(write(
            QStringLiteral("copies.plwx"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><MWDocument modelType=\"MWSN\"><Resource><GraphicData>"
            "<DataCount>" +
                QByteArray::number(count + 1) + "</DataCount>" + entries +
                "</GraphicData></Resource></MWDocument>"));
    }

    // The centre colour of copy n as the document's reader finds it; invalid when there is none.
    static QColor colourOf(const QUrl& doc, int n)
    {
        const QUrl reference = QUrl::fromLocalFile(QStringLiteral("/elsewhere/copy.png?ResID=") + copyId(n));
        QImage image;
        image.loadFromData(mw_Graphic::GetImageData(
                               col_ResourceRegistry::sharedResourceRegistry().imageForURL(reference, doc))
                               .data);
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    }
};

// A file is copied once per content: placed again, or under another name, it gets the first copy; a
// different content with the same CRC gets its own.
TEST_F(ResourceRegistryTest, OneCopyPerContent)
{
    const QString red = writePicture(QStringLiteral("red.png"), Qt::red, {16, 16}, "PNG");
    const QString twin = write(QStringLiteral("twin.png"), pwtest::readFile(red));
    const QVariantMap first = takeIn(red);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(takeIn(red), first);
    EXPECT_EQ(takeIn(twin), first);
    EXPECT_EQ(infoValue(first, col_ResourceRegistry::kSitePropertyOriginalPathKey), red);
    const QString copy = infoValue(first, col_ResourceRegistry::kSitePropertyGraphicPathKey);
    EXPECT_EQ(QFileInfo(copy).fileName(),
              infoValue(first, col_ResourceRegistry::kSitePropertyGraphicUUIDKey) + QStringLiteral(".png"));
    EXPECT_EQ(pwtest::readFile(copy), pwtest::readFile(red));
    EXPECT_EQ(first.value(QString::fromLatin1(col_ResourceRegistry::kSitePropertyGraphicCrcKey)).toInt(),
              cf_crc2CPP::computeCrc2WithCopy(red));
    EXPECT_EQ(copies().size(), 1);

    // PNG readers stop at the image's end, so four bytes after it change the CRC and nothing else.
    const QByteArray blueBytes = encoded(picture(Qt::blue, {16, 16}), "PNG");
    const QString blue = write(QStringLiteral("blue.png"), withCrc(blueBytes, crc32(pwtest::readFile(red))));
    ASSERT_EQ(cf_crc2CPP::computeCrc2WithCopy(blue), cf_crc2CPP::computeCrc2WithCopy(red));
    const QVariantMap other = takeIn(blue);
    ASSERT_FALSE(other.isEmpty());
    EXPECT_NE(infoValue(other, col_ResourceRegistry::kSitePropertyGraphicUUIDKey),
              infoValue(first, col_ResourceRegistry::kSitePropertyGraphicUUIDKey));
    EXPECT_EQ(pwtest::readFile(infoValue(other, col_ResourceRegistry::kSitePropertyGraphicPathKey)),
              pwtest::readFile(blue));
}

// A camera's JPEG: the fixture's EXIF block (orientation 6, the camera held upright) spliced into a
// picture of the size, stored on its side as cameras store it.
QByteArray cameraJpeg(const QSize& stored)
{
    const QByteArray fixture = pwtest::readFile(pwtest::fixturePath(QStringLiteral("pictures/camera.jpg")));
    const qsizetype app1 = fixture.indexOf("\xFF\xE1");
    EXPECT_GT(app1, 0);
    const int length = (uchar(fixture[app1 + 2]) << 8) | uchar(fixture[app1 + 3]);
    QImage image(stored, QImage::Format_RGB32);
    QPainter painter(&image);
    // Upright the top is red: stored turned a quarter anticlockwise, the red half is the left one.
    painter.fillRect(0, 0, stored.width() / 2, stored.height(), QColor(220, 40, 40));
    painter.fillRect(stored.width() / 2, 0, stored.width() - stored.width() / 2, stored.height(),
                     QColor(40, 70, 200));
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPEG", 85));
    return jpeg.left(2) + fixture.mid(app1, 2 + length) + jpeg.mid(2);
}

// Bitmaps of 2048 x 2048 pixels or more are reduced to 2048 pixels on their longer side in JPEG 2000,
// upright and in their own proportions, named for what they hold; smaller ones are copied as they are.
// Either copy loads as a graphic.
TEST_F(ResourceRegistryTest, LargeBitmapsAreReduced)
{
    const QString large = write(QStringLiteral("IMG_0412.jpg"), cameraJpeg({4000, 3000}));
    const QString small = writePicture(QStringLiteral("small.jpg"), Qt::red, {2000, 2000}, "JPEG");
    EXPECT_TRUE(col_ResourceRegistry::shouldDownsampleGraphicFile(large));
    EXPECT_FALSE(col_ResourceRegistry::shouldDownsampleGraphicFile(small));

    const QVariantMap info = takeIn(large);
    const QString reduced = infoValue(info, col_ResourceRegistry::kSitePropertyGraphicPathKey);
    EXPECT_EQ(QFileInfo(reduced).fileName(),
              infoValue(info, col_ResourceRegistry::kSitePropertyGraphicUUIDKey) + QStringLiteral(".jp2"));
    EXPECT_EQ(infoValue(info, col_ResourceRegistry::kSitePropertyOriginalPathKey), large);
    const QByteArray bytes = pwtest::readFile(reduced);
    EXPECT_TRUE(pf::Jpeg2000::isJpeg2000(bytes));
    const QImage image = QImage(reduced);
    ASSERT_EQ(image.size(), QSize(1536, 2048)) << "the upright portrait, no bands beside it";
    EXPECT_EQ(qAlpha(image.pixel(10, 1024)), 255);
    const QColor top = image.pixelColor(768, 400);
    const QColor bottom = image.pixelColor(768, 1600);
    EXPECT_GT(top.red(), 180);
    EXPECT_LT(top.blue(), 90);
    EXPECT_GT(bottom.blue(), 160);
    EXPECT_LT(bottom.red(), 90);
    EXPECT_TRUE(
        dynamic_cast<mw_CGImage*>(mw_Graphic::CreateResource(QUrl::fromLocalFile(reduced), nullptr).get()));

    const QString copy = infoValue(takeIn(small), col_ResourceRegistry::kSitePropertyGraphicPathKey);
    EXPECT_TRUE(copy.endsWith(QStringLiteral(".jpg")));
    EXPECT_EQ(pwtest::readFile(copy), pwtest::readFile(small));
    EXPECT_TRUE(
        dynamic_cast<mw_CGImage*>(mw_Graphic::CreateResource(QUrl::fromLocalFile(copy), nullptr).get()));
}

// A large vector graphic, as drawing programs write them, opens as no bitmap: it is copied as it is
// instead of being refused.
TEST_F(ResourceRegistryTest, LargeVectorGraphicsAreCopied)
{
    QByteArray eps = pwtest::readFile(QStringLiteral(PW_TEST_FIXTURES_DIR "/pictures/cmyk.eps"));
    ASSERT_FALSE(eps.isEmpty());
    const QByteArray comment = "% " + QByteArray(76, 'x') + "\n";
    eps.insert(eps.indexOf("%%EndComments"), comment.repeated(30000));
    const QString large = write(QStringLiteral("map.eps"), eps);
    ASSERT_TRUE(col_ResourceRegistry::shouldDownsampleGraphicFile(large));
    const QString copy = infoValue(takeIn(large), col_ResourceRegistry::kSitePropertyGraphicPathKey);
    EXPECT_TRUE(copy.endsWith(QStringLiteral(".eps")));
    EXPECT_EQ(pwtest::readFile(copy), eps);
}

TEST_F(ResourceRegistryTest, ImagesFromMemoryAreWrittenAsJpeg2000)
{
    const QImage image = picture(Qt::green, {40, 30});
    const QVariantMap info = col_ResourceRegistry::sharedResourceRegistry().cacheResourceForImage(image);
    const QString copy = infoValue(info, col_ResourceRegistry::kSitePropertyGraphicPathKey);
    ASSERT_TRUE(copy.endsWith(QStringLiteral(".jp2")));
    EXPECT_TRUE(pf::Jpeg2000::isJpeg2000(pwtest::readFile(copy)));
    EXPECT_EQ(QImage(copy).size(), image.size());
    EXPECT_EQ(QFileInfo(infoValue(info, col_ResourceRegistry::kSitePropertyOriginalPathKey)).fileName(),
              QFileInfo(copy).fileName());
    EXPECT_TRUE(
        dynamic_cast<mw_CGImage*>(mw_Graphic::CreateResource(QUrl::fromLocalFile(copy), nullptr).get()));
}

TEST_F(ResourceRegistryTest, RefusedTakeIns)
{
    const QString text = write(QStringLiteral("notes.png"), "just some words");
    const QString noExtension = writePicture(QStringLiteral("picture"), Qt::red, {8, 8}, "PNG");
    ErrorLogCapture log;
    for (const QString& file : {QString(), noExtension, text, path(QStringLiteral("missing.png"))}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(takeIn(file).isEmpty());
        EXPECT_GE(log.take(), 1u);
    }
    EXPECT_TRUE(copies().isEmpty());
}

// Entries are looked up by their exact identifier among the entries the count announces; a reference
// without an identifier, or an identifier the document lacks, finds nothing.
TEST_F(ResourceRegistryTest, EmbeddedLookups)
{
    const QString red = writePicture(QStringLiteral("red.png"), Qt::red, {8, 8}, "PNG");
    const QByteArray base64 = pwtest::readFile(red).toBase64();
    const QString id = QStringLiteral("0B000000-0000-4000-8000-0000000000AA");
    auto document = [&](int count, const QString& resId) {
        return write(QStringLiteral("doc%1.plwx").arg(count),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><MWDocument modelType=\"MWSN\"><Resource>"
                     "<GraphicData><DataCount>" +
                         QByteArray::number(count) + "</DataCount><Data><ResID>" + resId.toLatin1() +
                         "</ResID><Category>2</Category><DataBase64>" + base64 +
                         "</DataBase64><Path>red.png?ResID=" + resId.toLatin1() +
                         "</Path></Data></GraphicData></Resource></MWDocument>");
    };
    col_ResourceRegistry& registry = col_ResourceRegistry::sharedResourceRegistry();
    const QUrl doc = QUrl::fromLocalFile(document(1, id));
    auto reference = [](const QString& identifier) {
        return QUrl::fromLocalFile(QStringLiteral("/elsewhere/red.png?ResID=") + identifier);
    };
    const QVariantMap found = registry.imageForURL(reference(id), doc);
    EXPECT_EQ(mw_Graphic::GetImageData(found).category, mw_Graphic::kBitmapCategory);
    EXPECT_EQ(registry.base64ForUUID(reference(id), doc), base64);
    EXPECT_TRUE(QFileInfo::exists(QDir(temporaryFolder()).filePath(id + QStringLiteral(".png"))));

    ErrorLogCapture log;
    EXPECT_TRUE(registry.imageForURL(QUrl::fromLocalFile(red), doc).isEmpty()) << "no identifier";
    EXPECT_TRUE(registry.imageForURL(reference(id.left(20)), doc).isEmpty()) << "only part of an identifier";
    EXPECT_TRUE(registry.base64ForUUID(reference(id.left(20)), doc).isEmpty());
    EXPECT_TRUE(registry.base64ForUUID(reference(id), QUrl::fromLocalFile(document(0, id))).isEmpty())
        << "a count of 0 holds nothing";
    EXPECT_GE(log.take(), 4u);
}

// A document holding an entry per copy of a graphic: each copy finds its own entry wherever it lies, the
// first of two with one identifier counts, and an entry past the count is not one.
TEST_F(ResourceRegistryTest, EmbeddedLookupsAmongManyEntries)
{
    constexpr int kCopies = 300;
    const QUrl doc = copiesDocument(kCopies);
    for (const int n : {0, 1, 2, 151, kCopies - 1}) {
        const QColor colour = colourOf(doc, n);
        ASSERT_TRUE(colour.isValid()) << n;
        EXPECT_EQ(colour.blue() > colour.red(), n % 2 == 1) << n;
    }
    // Every copy read, the two graphics were decoded and written once each.
    for (int n = 0; n < kCopies; ++n)
        ASSERT_TRUE(colourOf(doc, n).isValid()) << n;
    EXPECT_EQ(copies().size(), 2) << copies().join(u' ').toStdString();
    ErrorLogCapture log;
    EXPECT_FALSE(colourOf(doc, kCopies).isValid()) << "past the count";
}

// A read on a worker writes the file of each distinct graphic; looking its copies up afterwards, as the
// window does on the interface thread, writes nothing more. With every graphic in its file the document's
// text is let go, and each graphic is had from its file, read again from the document once the file is
// gone.
TEST_F(ResourceRegistryTest, CopiesWrittenByTheReadAreOnlyLoaded)
{
    constexpr int kCopies = 50;
    const QUrl doc = copiesDocument(kCopies);
    std::shared_ptr<xml_Document> parsed;
    SXMLGraphicDocParser::Prepared prepared;
    std::thread read([&] {
        parsed = xml_DOMImpl::CreateXMLDocument(doc.toLocalFile());
        prepared = SXMLGraphicDocParser(doc, parsed).PrepareCopies();
    });
    read.join();
    ASSERT_TRUE(parsed);
    EXPECT_EQ(prepared.written.size(), 2);
    EXPECT_EQ(prepared.digests.size(), kCopies);
    EXPECT_TRUE(prepared.complete);
    EXPECT_EQ(copies().size(), 2) << copies().join(u' ').toStdString();
    // A file replaced would be a new one: its inode tells.
    const auto inodes = [&] {
        std::set<ino_t> found;
        for (const QString& name : copies()) {
            struct stat info = {};
            if (::stat(QFile::encodeName(QDir(temporaryFolder()).filePath(name)).constData(), &info) == 0)
                found.insert(info.st_ino);
        }
        return found;
    };
    const std::set<ino_t> before = inodes();
    const std::weak_ptr<xml_Document> held = parsed;
    col_ResourceRegistry& registry = col_ResourceRegistry::sharedResourceRegistry();
    registry.keepParsedDocument(doc.toLocalFile(), std::move(parsed), prepared);
    EXPECT_TRUE(held.expired()) << "the text is held beside the files of all its graphics";
    EXPECT_EQ(registry.keptDocumentPath(), QFileInfo(doc.toLocalFile()).canonicalFilePath());
    const auto expectEveryCopy = [&] {
        for (int n = 0; n < kCopies; ++n) {
            const QColor colour = colourOf(doc, n);
            ASSERT_TRUE(colour.isValid()) << n;
            EXPECT_EQ(colour.blue() > colour.red(), n % 2 == 1) << n;
        }
    };
    expectEveryCopy();
    EXPECT_EQ(inodes(), before);
    const QUrl reference = QUrl::fromLocalFile(QStringLiteral("/elsewhere/copy.png?ResID=") + copyId(3));
    const QByteArray blue = pwtest::readFile(path(QStringLiteral("blue.png"))).toBase64();
    EXPECT_EQ(registry.base64ForUUID(reference, doc), blue);
    {
        ErrorLogCapture log;
        EXPECT_FALSE(colourOf(doc, kCopies).isValid()) << "past the count";
        EXPECT_TRUE(
            registry
                .base64ForUUID(
                    QUrl::fromLocalFile(QStringLiteral("/elsewhere/copy.png?ResID=") + copyId(999)), doc)
                .isEmpty());
    }

    // The files gone (the temporary folder emptied by hand): the document is read for them again.
    for (const QString& name : copies())
        ASSERT_TRUE(QFile::remove(QDir(temporaryFolder()).filePath(name)));
    EXPECT_EQ(registry.base64ForUUID(reference, doc), blue);
    expectEveryCopy();
}

// A read whose files miss a graphic keeps the document's text to read it from.
TEST_F(ResourceRegistryTest, ADocumentWithAGraphicNotWrittenIsKept)
{
    const QUrl doc = copiesDocument(4);
    std::shared_ptr<xml_Document> parsed = xml_DOMImpl::CreateXMLDocument(doc.toLocalFile());
    ASSERT_TRUE(parsed);
    SXMLGraphicDocParser::Prepared prepared = SXMLGraphicDocParser(doc, parsed).PrepareCopies();
    prepared.complete = false;
    const std::weak_ptr<xml_Document> held = parsed;
    col_ResourceRegistry::sharedResourceRegistry().keepParsedDocument(doc.toLocalFile(), std::move(parsed),
                                                                      prepared);
    EXPECT_FALSE(held.expired());
    EXPECT_TRUE(colourOf(doc, 2).isValid());
}

TEST(ResourceNames, OnlyUUIDsAndShortWordsNameFiles)
{
    const std::pair<const char*, bool> identifiers[] = {{"0B000000-0000-4000-8000-0000000000AA", true},
                                                        {"0b000000-0000-4000-8000-0000000000aa", true},
                                                        {"../../x", false},
                                                        {"0B000000-0000-4000-8000-0000000000AA/..", false},
                                                        {"0B000000-0000-4000-8000-0000000000A", false},
                                                        {"", false}};
    for (const auto& [text, valid] : identifiers)
        EXPECT_EQ(col_ResourceRegistry::IsResourceIdentifier(QString::fromLatin1(text)), valid) << text;
    const std::pair<const char*, bool> extensions[] = {
        {"png", true}, {"JPEG2", true}, {"", false}, {"p/g", false}, {"..", false}, {"abcdefghijk", false}};
    for (const auto& [text, valid] : extensions)
        EXPECT_EQ(col_ResourceRegistry::IsResourceExtension(QString::fromLatin1(text)), valid) << text;
}

} // namespace
