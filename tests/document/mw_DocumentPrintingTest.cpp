/*
 * Checks that a document's print settings come through saving and reopening, and that stored
 * settings of a wrong type or range give way to the initial ones. Both tests start from the same 3
 * by 10 label sheet, whose counts give the full ranges of 10 rows and 3 columns. The first test
 * goes through a real file, while the second plants the stored value as a project property before
 * the settings are first asked for.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QTemporaryDir>

#include "DocumentTestSupport.h"
#include "model/dm_MWModel.h"
#include "model/ds_DocumentTypes.h"
#include "platform/UndoManager.h"

namespace {

QVariantMap range(uint location, uint length)
{
    return {{QStringLiteral("location"), location}, {QStringLiteral("length"), length}};
}

// A label sheet of 3 x 10 labels.
std::unique_ptr<mw_Document> labelSheet()
{
    auto document = doctest::sampleDocument(1, 1, doctest::kLabel);
    QVariantMap settings = document->documentSettings();
    settings.insert(QStringLiteral("numberAcross"), 3u);
    settings.insert(QStringLiteral("numberDown"), 10u);
    document->setDocumentSettings(settings);
    // Setting up the sheet records an undo step; it is dropped here so that canUndo answers for
    // the test's own actions.
    document->undoManager()->removeAllActions();
    return document;
}

// Saves the document into the folder and opens the file as a new document.
std::unique_ptr<mw_Document> reopened(mw_Document& document, const QTemporaryDir& folder)
{
    const QString type = document.documentTypes().defaultType();
    // The name is fixed, so a second call with the same folder writes over the first file.
    const QUrl url = QUrl::fromLocalFile(folder.filePath(QStringLiteral("sheet.plwx")));
    pf::Document::Error error;
    EXPECT_TRUE(document.saveToUrl(url, type, pf::Document::SaveOperation::SaveTo, &error))
        << error.reason.toStdString();
    auto copy = std::make_unique<mw_Document>();
    EXPECT_TRUE(copy->readFromUrl(url, type, &error)) << error.reason.toStdString();
    return copy;
}

TEST(DocumentPrinting, PrintSettingsSurviveSaveAndReopen)
{
    QTemporaryDir folder;
    auto document = labelSheet();
    const QVariantMap initial = document->printSettings();
    EXPECT_EQ(initial.value(QStringLiteral("availableRowRange")), QVariant(range(0, 10)));
    EXPECT_EQ(initial.value(QStringLiteral("columnRange")), QVariant(range(0, 3)));
    EXPECT_EQ(reopened(*document, folder)->printSettings(), initial) << "unprinted: the type's own settings";

    QVariantMap chosen = initial;
    // Flipped rather than set to a fixed value, so it differs from the initial settings whatever
    // their default is.
    chosen.insert(QStringLiteral("mirrored"), !initial.value(QStringLiteral("mirrored")).toBool());
    chosen.insert(QStringLiteral("useCustomRange"), true);
    // Rows 2, 3 and 4 of the 10 on the sheet, so the range is valid and must come back unchanged.
    chosen.insert(QStringLiteral("rowRange"), range(2, 3));
    chosen.insert(QStringLiteral("overlap"), 0.25);
    document->setPrintSettings(chosen);
    EXPECT_FALSE(document->undoManager()->canUndo()) << "print settings are no undoable change";
    EXPECT_EQ(document->printSettings(), chosen);
    EXPECT_EQ(reopened(*document, folder)->printSettings(), chosen);
}

TEST(DocumentPrinting, SettingsReadFromAFileAreChecked)
{
    auto document = labelSheet();
    const QVariantMap initial = document->printSettings();
    const struct
    {
        const char* key;
        QVariant stored;
    } cases[] = {
        {"mirrored", QStringLiteral("yes")},
        {"overlap", std::nan("")},
        {"overlap", QStringLiteral("0.5")},
        {"rowRange", range(9, 5)}, // runs off the sheet
        {"rowRange", range(0, 0)}, // no rows
        {"rowRange", QVariantMap{{QStringLiteral("location"), -1}, {QStringLiteral("length"), 2}}},
        {"columnRange", QStringLiteral("{0, 3}")},
        {"availableRowRange", range(0, 500)}, // the sheet is the project's, not the file's
    };
    for (const auto& c : cases) {
        // As a file would hold them, before the settings are first asked for.
        auto copy = labelSheet();
        // One known key is stored beside an unknown one, so equality with the initial settings
        // also shows that missing keys are filled in and the unknown one is left out.
        copy->setProjectProperty(
            QLatin1String(mw_Document::kPrintSettingsKey),
            QVariantMap{{QLatin1String(c.key), c.stored}, {QStringLiteral("unknown"), 7}},
            mw_ExPropertyContainer::kSavedInDocument);
        EXPECT_EQ(copy->printSettings(), initial) << c.key << " " << c.stored.toString().toStdString();
    }
}

} // namespace
