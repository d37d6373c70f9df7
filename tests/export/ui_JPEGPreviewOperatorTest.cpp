#include <gtest/gtest.h>

#include <cmath>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QThread>

#include "document/mw_Document.h"
#include "document/mw_Panel.h"
#include "document/mw_DocumentCommands.h"
#include "export/ui_JPEGExportCommands.h"
#include "export/ui_JPEGPreviewOperator.h"
#include "foundation/ErrorLogCapture.h"
#include "foundation/SDocThumbPreferences.h"
#include "model/SPanel.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "model/dm_PanelRenderer.h"
#include "support/SampleProject.h"
#include "support/TestSupport.h"
#include "QtJpegBytes.h"

namespace {

constexpr OSType kGreeting = dm_MWModelRegistry::FourCharCode("MWGC");

// The quantisation tables of a JPEG stream: what its quality made of it.
QByteArray quantisationTables(const QByteArray& jpeg)
{
    QByteArray tables;
    for (qsizetype i = 2; i + 4 <= jpeg.size();) {
        if (uchar(jpeg[i]) != 0xFF)
            break;
        const uchar marker = uchar(jpeg[i + 1]);
        const int length = (uchar(jpeg[i + 2]) << 8) | uchar(jpeg[i + 3]);
        if (marker == 0xDB)
            tables += jpeg.mid(i + 4, length - 2);
        if (marker == 0xDA)
            break;
        i += 2 + length;
    }
    return tables;
}

QByteArray referenceTables(int quality)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return quantisationTables(exporttest::qtJpegBytes(image, quality));
}

bool isProgressive(const QByteArray& jpeg)
{
    return jpeg.contains("\xFF\xC2");
}

bool near(QRgb a, QColor b, int tolerance = 10)
{
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

QByteArray waitForFile(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(path) && timer.elapsed() < 10000)
        QThread::msleep(20);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class JPEGExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mPreferences.SetBackgroundColor(cf_AutoRef<QColor>::Retain(kBackground));
        mModel = pwtest::makeSampleProject(4, 3, kGreeting);
    }
    void TearDown() override { mPreferences.SetBackgroundColor(mSavedBackground); }

    static inline const QColor kBackground{20, 180, 60};
    SDocThumbPreferences& mPreferences = SDocThumbPreferences::GetInstance();
    const cf_AutoRef<QColor> mSavedBackground = mPreferences.GetBackgroundColor();
    std::unique_ptr<dm_MWModel> mModel;
    QTemporaryDir mDir;
};

} // namespace

TEST_F(JPEGExport, WritesOneFilePerPanelBesideTheChosenName)
{
    js_JPEGSettings settings = js_JPEGSettings::settings();
    settings.enResolution = 144;
    const ui_JPEGPreviewOperator op;
    const QStringList written =
        op.saveImageWithSettings(settings, mModel.get(), QUrl::fromLocalFile(mDir.filePath("Summer.jpg")));
    ASSERT_EQ(written.size(), 4);
    EXPECT_EQ(QDir(mDir.path()).entryList(QDir::Files),
              (QStringList{"Summer-0.jpg", "Summer-1.jpg", "Summer-2.jpg", "Summer-3.jpg"}));

    QImageReader reader(mDir.filePath("Summer-0.jpg"));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1600, 1200));
    EXPECT_EQ(std::lround(image.dotsPerMeterX() * 0.0254), 144);
    // A portrait panel sits centred on white paper, as on screen and in print, whatever ground the
    // thumbnails are given.
    EXPECT_TRUE(near(image.pixel(2, 600), Qt::white));
    EXPECT_TRUE(near(image.pixel(1597, 600), Qt::white));
    image.save(pwtest::outputPath("export/Summer-0.png"));

    // Only the current panel: the chosen file itself.
    settings.saveAllFaces = false;
    EXPECT_EQ(op.saveImageWithSettings(settings, mModel.get(), QUrl::fromLocalFile(mDir.filePath("One.jpg"))),
              QStringList{mDir.filePath("One.jpg")});
}

TEST_F(JPEGExport, QualityAndFormatReachTheFile)
{
    js_JPEGSettings settings = js_JPEGSettings::settings();
    settings.pixWidth = 200;
    settings.pixHeight = 150;
    const QImage image = ui_JPEGPreviewOperator::renderPanel(settings, mModel.get(), 0);
    ASSERT_EQ(image.size(), QSize(200, 150));
    for (int quality = 0; quality <= 4; ++quality) {
        settings.quality = quality;
        const QByteArray data = ui_JPEGPreviewOperator::encode(settings, image);
        EXPECT_EQ(quantisationTables(data), referenceTables((quality + 1) * 20)) << quality;
        EXPECT_EQ(ui_JPEGPreviewOperator::fileSizeWithSettings(settings, image), data.size() / 1000 + 1);
    }
    settings.format = 0;
    const QByteArray baseline = ui_JPEGPreviewOperator::encode(settings, image);
    settings.format = 1;
    EXPECT_EQ(ui_JPEGPreviewOperator::encode(settings, image), baseline);
    EXPECT_FALSE(isProgressive(baseline));
    settings.format = 2;
    EXPECT_TRUE(isProgressive(ui_JPEGPreviewOperator::encode(settings, image)));
}

TEST_F(JPEGExport, FileHoldsTheUsualDrawingEncoded)
{
    js_JPEGSettings settings = js_JPEGSettings::settings();
    settings.saveAllFaces = false;
    settings.enResolution = 144;
    const QString path = mDir.filePath("Card.jpg");
    ASSERT_EQ(
        ui_JPEGPreviewOperator().saveImageWithSettings(settings, mModel.get(), QUrl::fromLocalFile(path)),
        QStringList{path});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));

    // The usual drawing of the panel, encoded with the same settings, gives the same bytes.
    const dm_PanelRenderer* renderer = dm_PanelRenderer::Installed();
    ASSERT_NE(renderer, nullptr);
    QImage usual = renderer->DrawPanel(mModel->GetPanel(mModel->GetCurrentPanelIndex()), 1600, 1200,
                                       QColor(Qt::white), 72.0f, false);
    ASSERT_EQ(usual.size(), QSize(1600, 1200));
    const int dotsPerMetre = int(std::lround(144 / 0.0254));
    usual.setDotsPerMeterX(dotsPerMetre);
    usual.setDotsPerMeterY(dotsPerMetre);
    EXPECT_EQ(file.readAll(), ui_JPEGPreviewOperator::encode(settings, usual));
}

TEST_F(JPEGExport, PreviewAndFailures)
{
    ErrorLogCapture log;
    const ui_JPEGPreviewOperator op;
    float estimate = -1;
    const QImage preview = op.previewImageWithSettings(js_JPEGSettings::settings(), &estimate, mModel.get());
    EXPECT_EQ(preview.size(), QSize(800, 600));
    EXPECT_GT(estimate, 0);
    EXPECT_EQ(log.take(), 0u);

    EXPECT_TRUE(op.previewImageWithSettings(js_JPEGSettings::settings(), &estimate, nullptr).isNull());
    EXPECT_EQ(estimate, 0);
    js_JPEGSettings huge = js_JPEGSettings::settings();
    huge.pixWidth = huge.pixHeight = 7200; // 100 inches
    huge.enResolution = 2400;
    EXPECT_TRUE(ui_JPEGPreviewOperator::renderPanel(huge, mModel.get(), 0).isNull());
    EXPECT_TRUE(ui_JPEGPreviewOperator::renderPanel(js_JPEGSettings::settings(), mModel.get(), 9).isNull());
    EXPECT_EQ(ui_JPEGPreviewOperator::fileSizeWithSettings(huge, QImage()), 0);
    EXPECT_TRUE(op.saveImageWithSettings(js_JPEGSettings::settings(), nullptr,
                                         QUrl::fromLocalFile(mDir.filePath("x.jpg")))
                    .isEmpty());
    EXPECT_GE(log.take(), 5u);
}

TEST_F(JPEGExport, MailsThePanelsLastFirstThroughTheComposer)
{
    const QString composer = mDir.filePath("composer");
    QFile script(composer);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ui_JPEGPreviewOperator op;
    op.setMailProgram(composer);
    const QStringList attachments =
        op.saveImageWithSettings(js_JPEGSettings::settings(), mModel.get(), QUrl());
    ASSERT_EQ(attachments.size(), 4);
    QStringList expectedArguments;
    QStringList names;
    for (int i = 0; i < 4; ++i) {
        const QString& path = attachments.at(i);
        EXPECT_TRUE(path.endsWith(".jpg"));
        EXPECT_EQ(QImageReader(path).size(), QSize(800, 600));
        const QString panelName =
            ui_JPEGPreviewOperator::localizedNameForPanelAtIndex(uint32_t(3 - i), mModel.get());
        EXPECT_TRUE(QFileInfo(path).completeBaseName().startsWith(panelName)) << path.toStdString();
        names.append(QFileInfo(path).fileName());
        expectedArguments << "--attach" << path;
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 4) << "no attachment replaces another";
    EXPECT_EQ(waitForFile(composer + ".args"), expectedArguments.join('\n').toUtf8() + '\n');
}

// Quotes and commas would split or end the attachment list a mail program is given.
TEST(JPEGMailAttachments, NamesHoldNoQuotesCommasOrFolders)
{
    const struct
    {
        const char* name;
        const char* file;
    } cases[] = {
        {"Front", "Front"},       {"Inside \"Left\", 'right'", "Inside Left right"},
        {"`a`,b", "ab"},          {"../up/and\\away", "_up_and_away"},
        {"  .hidden ", "hidden"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui_JPEGPreviewOperator::fileNameComponent(QString::fromUtf8(c.name)).toStdString(), c.file)
            << c.name;
}

namespace {

TEST(JPEGMailCommand, DocumentCommandMailsEveryPanelThroughTheMailService)
{
    namespace commands = mw_DocumentCommands;
    QStringList mailed;
    std::vector<int> events;
    const pf::ServiceOverride<commands::MailFiles> mail([&](const QStringList& files) {
        mailed = files;
        return true;
    });
    const pf::ServiceOverride<commands::RecordEvent> record(
        [&](int, int id, const QString&) { events.push_back(id); });
    mw_Document document;
    document.setMwModel(pwtest::makeSampleProject(2, 2, kGreeting), QStringLiteral("/projects/card.plwx"));

    EXPECT_TRUE(ui_JPEGExportCommands::mailPanels(document));
    ASSERT_EQ(mailed.size(), 2);
    // Each in its panel's own proportions, inside 800 x 600 turned to the panel.
    const QSizeF panel = document.panels().front()->placement().size();
    for (const QString& file : mailed) {
        QImageReader reader(file);
        EXPECT_EQ(reader.format(), "jpeg") << file.toStdString();
        const QSize size = reader.size();
        EXPECT_TRUE(std::max(size.width(), size.height()) == 800 ||
                    std::min(size.width(), size.height()) == 600);
        EXPECT_NEAR(double(size.width()) / size.height(), panel.width() / panel.height(), 0.01);
    }
    EXPECT_EQ(events, std::vector<int>{commands::kMailedEvent});

    // A mail that does not go is no success and records nothing.
    const pf::ServiceOverride<commands::MailFiles> failing([](const QStringList&) { return false; });
    EXPECT_FALSE(ui_JPEGExportCommands::mailPanels(document));
    EXPECT_EQ(events.size(), 1u);
}

} // namespace
