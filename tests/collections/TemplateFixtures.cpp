/*
 * Builds the template files and the search index that the template tests read. A native template
 * is a sample project serialised to XML in memory, the sibling one is a stored sample patched with
 * a preview, and the index is a real full-text table filled row by row. The two template functions
 * return bytes and leave writing them to the caller.
 */
#include "TemplateFixtures.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>

#include "collections/col_IndexDatabase.h"
#include "model/dm_MWModel.h"
#include "persistence/SXMLResourceDocFormatter.h"
#include "persistence/ds_FileRegistry.h"
#include "persistence/xml_Document.h"
#include "support/SampleProject.h"
#include "support/TestSupport.h"

namespace coltest {

QByteArray nativeTemplate(const QString& searchText, bool withThumbnails, int panels)
{
    const auto model = pwtest::makeSampleProject(panels, 3);
    // A null text leaves the property unset, while an empty but non-null one is still stored.
    if (!searchText.isNull())
        model->SetExProperty(QString::fromLatin1(dm_MWModel::kSearchTextKey), searchText);
    const std::unique_ptr<xml_Document> document =
        ds_FileRegistry::Instance().CreateXMLDocumentRootForModel(*model);
    // Clearing the one thumbnail flag keeps the other resources in the file.
    SXMLResourceDocFormatter(document.get())
        .Format(*model, withThumbnails
                            ? SXMLResourceDocFormatter::kEverything
                            : SXMLResourceDocFormatter::kEverything & ~SXMLResourceDocFormatter::kThumbnails);
    model->Format(document.get(), "project", 0);
    return document->getDataRef();
}

QByteArray siblingTemplate()
{
    QByteArray bytes =
        pwtest::readFile(pwtest::fixturePath(QStringLiteral("persistence/corvane/party-invitation.cvx")));
    // The sample stores no preview: give it one at the small size.
    QImage preview(128, 96, QImage::Format_RGB32);
    preview.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    preview.save(&buffer, "JPEG");
    // Matches the empty element exactly; a sample without it would pass through unchanged and have
    // no preview. Base64 lets the binary JPEG stand as XML text.
    bytes.replace("<SummaryInfo/>", QByteArray("<SummaryInfo><stream Index=\"128\">" + jpeg.toBase64() +
                                               "</stream></SummaryInfo>"));
    return bytes;
}

void writeIndex(const QString& path, const QList<QPair<QString, QString>>& rows)
{
    // An existing file goes first, because CREATE VIRTUAL TABLE fails when the table is already
    // there.
    QFile::remove(path);
    const auto database = col_IndexDatabase::open(path, col_IndexDatabase::Mode::Create);
    ASSERT_TRUE(database);
    // The porter tokenizer indexes word stems, so a search for "cards" also finds "card".
    ASSERT_TRUE(database->execute(QStringLiteral(
        "CREATE VIRTUAL TABLE templates USING fts3(templateID text, templateText text, tokenize=porter)")));
    for (const auto& row : rows)
        ASSERT_TRUE(database->execute(
            QStringLiteral("INSERT INTO templates (templateID, templateText) VALUES (?, ?)"),
            {row.first, row.second}));
}

} // namespace coltest
