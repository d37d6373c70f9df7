/*
 * Opens project files into models and writes models back as XML. Reading first refuses what cannot
 * be a project, then routes by type identifier and type code to one of three paths: conversion to
 * a native file, the legacy binary parser, or the XML parser, which conversion also ends in. Each
 * path reports through a read-status scope whether the read was complete, and messages for the
 * user gather in a notes scope around the whole read. Writing checks the model against the limits
 * of the readers, builds the document in memory, and replaces the target only when all of it has
 * been written.
 */
#include "persistence/ds_FileRegistry.h"

#include <limits>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "foundation/cf_Failure.h"
#include "foundation/cf_String.h"
#include "foundation/cf_UniformTypeId.h"
#include "foundation/ds_BufferedFile.h"
#include "foundation/ds_InStream.h"
#include "model/SPanel.h"
#include "model/dm_MWModel.h"
#include "model/SDapResourceModelData.h"
#include "model/dm_MWModelRegistry.h"
#include "persistence/SXMLGraphicDocParser.h"
#include "persistence/SXMLPanelParser.h"
#include "persistence/SXMLReadStatus.h"
#include "persistence/SXMLResourceDocFormatter.h"
#include "persistence/corvane/cxd_Conversion.h"
#include "persistence/col_ResourceRegistry.h"
#include "persistence/ds_FileDescription.h"
#include "persistence/ds_ImportNotes.h"
#include "persistence/legacy/SDapResParser.h"
#include "persistence/xml_DOMImpl.h"
#include "persistence/xml_Document.h"
#include "persistence/xml_Key.h"
#include "platform/RegularFile.h"

namespace {

// The target as it will be written: links resolved when it exists, else its folder resolved.
QString resolvedTarget(const QUrl& target)
{
    const QFileInfo info(target.toLocalFile());
    // An existing link is followed here, so a save replaces the file it points to and leaves the
    // link in place.
    if (info.exists())
        return info.canonicalFilePath();
    // A canonical path exists only for what is on disk, so for a new file just the folder is
    // resolved. A missing folder gives an empty path, which FormatXML reports.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : folder + u'/' + info.fileName();
}

// Whether the head of a file can begin a document: XML (after a byte-order mark, blanks and the NULs of
// UTF-16 text, a "<") or the legacy container's magic number, stored little-endian.
bool MayBeginDocument(QByteArrayView head)
{
    // The low byte of the magic number comes first in the file. The size test must stay in front,
    // as it guards both index reads.
    if (head.size() >= 2 && quint8(head[0]) == (SDapResParser::kMagic & 0xFF) &&
        quint8(head[1]) == (SDapResParser::kMagic >> 8))
        return true;
    // At most one mark is removed. Big-endian UTF-16 text starts FE FF 00 3C: the mark goes, the
    // NUL is skipped below, and 3C is the "<".
    for (const QByteArrayView mark :
         {QByteArrayView("\xEF\xBB\xBF"), QByteArrayView("\xFF\xFE"), QByteArrayView("\xFE\xFF")})
        if (head.startsWith(mark)) {
            head = head.sliced(mark.size());
            break;
        }
    for (const char c : head) {
        if (c == '<')
            return true;
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\0')
            return false;
    }
    // An empty head, or one of nothing but blanks and NULs, is refused; the "<" has to fall within
    // the bytes that were read.
    return false;
}

// A reason for a failed save that the file system did not give.
QString saveText(const char* text)
{
    return QCoreApplication::translate("ds_FileRegistry", text);
}

} // namespace

ds_FileRegistry& ds_FileRegistry::Instance()
{
    static ds_FileRegistry registry;
    return registry;
}

ds_FileRegistry::~ds_FileRegistry() = default;

QString ds_FileRegistry::Refusal(const QUrl& url) const
{
    // An empty result means the file may be opened. The checks run from cheap to costly, and the
    // content is read only after the file has proved regular and within the size limit.
    const auto text = [](const char* message) {
        return QCoreApplication::translate("ds_FileRegistry", message);
    };
    if (!url.isLocalFile())
        return text("Only files on this computer can be opened.");
    QFile file(url.toLocalFile());
    QString problem;
    if (!pf::RegularFile::open(file, &problem))
        return problem;
    // With the rounding below, a size of 1048577 bytes gives (1048577 + 1048575) / 1048576 = 2,
    // while exactly 1048576 bytes gives 1.
    constexpr qint64 kMegabyte = 1024 * 1024;
    // Rounded up, so that a file just over the limit does not read as the limit itself.
    if (file.size() > kMaxDocumentBytes)
        return text("At %1 MB it is larger than any project can be (%2 MB).")
            .arg((file.size() + kMegabyte - 1) / kMegabyte)
            .arg(kMaxDocumentBytes / kMegabyte);
    const QByteArray head = file.read(kSniffLength);
    // Tested before the content, because a failed read also yields an empty head and would
    // otherwise be reported as a file of another kind.
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    if (!MayBeginDocument(head))
        return text("It is not a project: its content is of another kind.");
    return {};
}

std::unique_ptr<dm_MWModel> ds_FileRegistry::MakeModel(const QUrl& url, uint32_t flags, long creationValue,
                                                       const QString& creationText, ReadStatus* status,
                                                       QStringList* notes, ParsedDocument* parsed) const
{
    // Opened outside the guard so that the notes outlive a failed read; they are handed over below
    // even when the model is null.
    const ds_ImportNotes::Scope noted;
    std::unique_ptr<dm_MWModel> model = CF_GUARDED(std::unique_ptr<dm_MWModel>(), [&] {
        // The text of the refusal is dropped here; a caller that wants to show it asks Refusal
        // itself.
        CF_FAIL_IF(!Refusal(url).isEmpty());
        const std::unique_ptr<ds_FileDescription> description = ds_FileDescription::FileDescription(url);
        CF_FAIL_IF(!description);
        // Decided by identifier before the type code is looked at, so a file to be converted needs
        // no registered extension.
        if (cf_UniformTypeId::TypeEqual(description->GetUTI(),
                                        QString::fromLatin1(cf_UniformTypeId::kUTTypeCorvaneV1XML)))
            return MakeModelUsingConversion(*description, flags, creationValue, creationText, status, parsed);
        const OSType typeCode = description->GetTypeCode();
        CF_FAIL_IF(typeCode == 0);
        // A code that is itself a model type means the legacy format, where the code picks the
        // model. For other codes the model type is read from the XML root instead.
        if (dm_MWModelRegistry::TheRegistry().IsModelType(typeCode))
            return MakeModelUsingLegacyParser(*description, flags, creationValue, creationText, status);
        return MakeModelUsingModernParser(*description, flags, creationValue, creationText, status, parsed);
    });
    if (notes)
        *notes = noted.Notes();
    return model;
}

std::unique_ptr<dm_MWModel> ds_FileRegistry::MakeModelUsingLegacyParser(const ds_FileDescription& description,
                                                                        uint32_t flags, long creationValue,
                                                                        const QString& creationText,
                                                                        ReadStatus* status) const
{
    return CF_GUARDED(std::unique_ptr<dm_MWModel>(), [&] {
        const SXMLReadStatus::Scope read;
        std::unique_ptr<dm_MWModel> model = dm_MWModelRegistry::TheRegistry().MakeModel(
            description.GetTypeCode(), creationValue, creationText);
        CF_FAIL_IF(!model);
        const QString uti = description.GetUTI();
        // The type code may come from the extension alone, so the identifier has to confirm the
        // legacy format before any bytes are parsed as such.
        CF_FAIL_IF(uti.isEmpty() ||
                   !cf_UniformTypeId::TypeEqual(
                       uti, QString::fromLatin1(cf_UniformTypeId::kUTTypeMosswickLegacyBin)));
        // The result is the parser's version number, and 0 stands for failure.
        CF_FAIL_IF(ParseLegacyBinary(description, *model, ParseFlag(flags)) == 0);
        if (status)
            *status = read.Complete() ? ReadStatus::kComplete : ReadStatus::kPartial;
        return model;
    });
}

std::unique_ptr<dm_MWModel> ds_FileRegistry::MakeModelUsingConversion(const ds_FileDescription& description,
                                                                      uint32_t flags, long creationValue,
                                                                      const QString& creationText,
                                                                      ReadStatus* status,
                                                                      ParsedDocument* parsed) const
{
    return CF_GUARDED(std::unique_ptr<dm_MWModel>(), [&] {
        // Opened before the conversion, so that the scope spans both the conversion and the
        // reading of its result.
        const SXMLReadStatus::Scope read;
        const QUrl converted = cxd_Conversion::ConvertToNativeFile(description.GetUrl(), QUrl(), flags);
        CF_FAIL_IF(converted.isEmpty());
        const std::unique_ptr<ds_FileDescription> native = ds_FileDescription::FileDescription(converted);
        // The inner read gets no status pointer, since the status is set below from the scope that
        // covers both steps.
        std::unique_ptr<dm_MWModel> model =
            native ? MakeModelUsingModernParser(*native, flags, creationValue, creationText, nullptr, parsed)
                   : nullptr;
        // The converted file is temporary and goes whether or not a model came out of it, so this
        // must stay ahead of the check that leaves the block.
        QFile::remove(converted.toLocalFile());
        CF_FAIL_IF(!model);
        if (status)
            *status = read.Complete() ? ReadStatus::kComplete : ReadStatus::kPartial;
        return model;
    });
}

int ds_FileRegistry::ParseLegacyBinary(const ds_FileDescription& description, dm_MWModel& model,
                                       uint8_t parseFlag) const
{
    return CF_GUARDED(0, [&] {
        const QUrl url = description.GetUrl();
        CF_FAIL_IF(url.isEmpty());
        ds_BufferedFile file(url, kLegacyPageSize);
        SDapResParser parser(file);
        // The document is the first resource's data block.
        SDapResParser::Records records;
        CF_FAIL_IF(parser.Parse(records, true, false, nullptr, 1) != 0);
        // The list must hold a record before front() is called below.
        CF_FAIL_IF(records.empty());
        ds_InStream stream(records.front()->GetDataBytes());
        model.Parse(stream, url.toLocalFile(), parseFlag);
        // Damage met while parsing only adds a note. The version is still returned, so the caller
        // keeps the model with whatever was read.
        if (stream.Failed())
            ds_ImportNotes::Note(QCoreApplication::translate(
                ds_ImportNotes::kContext, "The document is damaged; what could be read was opened."));
        return int(parser.GetVersion());
    });
}

std::unique_ptr<dm_MWModel> ds_FileRegistry::MakeModelUsingModernParser(const ds_FileDescription& description,
                                                                        uint32_t flags, long creationValue,
                                                                        const QString& creationText,
                                                                        ReadStatus* status,
                                                                        ParsedDocument* parsed) const
{
    return CF_GUARDED(std::unique_ptr<dm_MWModel>(), [&] {
        std::unique_ptr<xml_Document> document = CreateXMLDocument(description);
        CF_FAIL_IF(!document);
        const QVariantMap attributes = document->getDocumentElement().getAttributes();
        const QVariant modelType = attributes.value(QString::fromLatin1(xml_Key::kXMLAttributeModelTypeKey));
        // Without a model type on the root there is nothing to tell the registry which model to
        // make, so the read fails rather than falling back on the extension.
        CF_FAIL_IF(!modelType.isValid());
        OSType code = 0;
        CF_FAIL_IF(!cf_String::GetOSTypeFromCFString(modelType.toString(), code));
        std::unique_ptr<dm_MWModel> model =
            dm_MWModelRegistry::TheRegistry().MakeModel(code, creationValue, creationText);
        CF_FAIL_IF(!model);
        const SXMLReadStatus::Scope read;
        // ParseXML gives 1 when the model has parsed the document and 0 on failure; unlike the
        // legacy result, it is no version.
        CF_FAIL_IF(ParseXML(document.get(), *model, description.GetUrl().toLocalFile(), ParseFlag(flags)) ==
                   0);
        // The damage was met while the document was being built, before the scope above was
        // opened, so it is noted here; this has to happen before Complete() is asked.
        if (document->isPartial())
            SXML_NOTE_FAILURE();
        // Its embedded graphics are read from it next: the text is not read and parsed again. A read on a
        // worker writes their files too, so that opening writes none on the interface thread.
        if (parsed) {
            // Ownership becomes shared because the graphics parser needs the document while the
            // result also keeps it. The copies are prepared first, as the pointer is moved away
            // when the result is filled.
            std::shared_ptr<xml_Document> shared = std::move(document);
            SXMLGraphicDocParser::Prepared copies;
            if (col_ResourceRegistry::CarriesEmbeddedGraphics(*shared))
                copies = SXMLGraphicDocParser(description.GetUrl(), shared).PrepareCopies();
            *parsed = {description.GetUrl().toLocalFile(), std::move(shared), std::move(copies)};
        } else
            col_ResourceRegistry::sharedResourceRegistry().keepParsedDocument(
                description.GetUrl().toLocalFile(), std::move(document));
        if (status)
            *status = read.Complete() ? ReadStatus::kComplete : ReadStatus::kPartial;
        return model;
    });
}

int ds_FileRegistry::ParseXML(xml_Document* document, dm_MWModel& model, const QString& path,
                              uint8_t parseFlag) const
{
    return CF_GUARDED(0, [&] {
        CF_FAIL_IF(path.isEmpty() || !document);
        // The model gets a bare pointer; the caller keeps ownership and hands the document on
        // after the parse.
        model.Parse(document, path, parseFlag);
        return 1;
    });
}

std::unique_ptr<xml_Document> ds_FileRegistry::CreateXMLDocument(const ds_FileDescription& description) const
{
    return CF_GUARDED(std::unique_ptr<xml_Document>(), [&] {
        const QUrl url = description.GetUrl();
        CF_FAIL_IF(url.isEmpty());
        QFile file(url.toLocalFile());
        // The file is opened anew through the regular-file check, because time has passed since
        // Refusal looked at it and closed it.
        CF_FAIL_IF(!pf::RegularFile::open(file));
        // A damaged file gives what was read before the damage; the read then counts as partial.
        return xml_DOMImpl::CreateXMLDocument(&file, 0, file.size(), xml_DOMImpl::ParseMode::kUpToDamage);
    });
}

QString ds_FileRegistry::WriteRefusal(const dm_MWModel& model) const
{
    // An empty result means the model can be saved. The limits mirror what the readers accept, so
    // that a saved file can be opened again.
    const uint32_t panels = model.GetPanelCount();
    if (panels == 0)
        return saveText("The project has no page.");
    // The readers of greeting and photo cards keep the panels a new card of the type has.
    if (model.HasFixedPanelCount()) {
        const std::unique_ptr<dm_MWModel> fresh =
            dm_MWModelRegistry::TheRegistry().MakeModel(model.GetModelType(), 2, QString());
        // When no fresh model can be made there is nothing to compare with, and the count passes
        // unchecked.
        if (fresh && fresh->GetPanelCount() != panels)
            return saveText("The card has %1 pages where a card of its kind has %2.")
                .arg(panels)
                .arg(fresh->GetPanelCount());
    } else if (panels > std::numeric_limits<uint16_t>::max()) {
        // The count has to fit 16 bits: 65535 pages pass and 65536 are refused.
        return saveText("The project has %1 pages, more than a project can hold.").arg(panels);
    }
    for (uint32_t index = 0; index < panels; ++index) {
        const HORef<const SPanel> panel = model.GetPanel(index);
        // The limit itself is already too many, hence the message names one less. A null panel is
        // passed over, and pages are numbered from 1 for the user.
        if (panel && panel->GetSiteList().size() >= std::size_t(SXMLPanelParser::kMaxSiteCount))
            return saveText("Page %1 holds %2 items, more than a page can hold (%3).")
                .arg(index + 1)
                .arg(panel->GetSiteList().size())
                .arg(SXMLPanelParser::kMaxSiteCount - 1);
    }
    return {};
}

bool ds_FileRegistry::IsDocPureXML(const QUrl& url) const
{
    return CF_GUARDED(false, [&] {
        ds_BufferedFile file(url, kSniffLength);
        // Filled with zeros so that bytes a short file does not supply cannot match the texts
        // searched for below.
        QByteArray head(kSniffLength, '\0');
        quint64 countRead = 0;
        CF_FAIL_IF(!file.ReadBytes(head.data(), kSniffLength, countRead));
        const QByteArray rootTag = QByteArray("<").append(xml_Key::kDocumentRootTag);
        // Stricter than MayBeginDocument: the declaration must start at the first byte, so a
        // byte-order mark, a leading blank or UTF-16 text gives false.
        return head.startsWith("<?xml") && head.contains(rootTag);
    });
}

std::unique_ptr<xml_Document> ds_FileRegistry::CreateXMLDocumentRootForModel(const dm_MWModel& model) const
{
    return CF_GUARDED(std::unique_ptr<xml_Document>(), [&] {
        // The model type is stored as text, and MakeModelUsingModernParser turns it back into a
        // code to choose the model.
        const QVariantMap attributes{
            {QString::fromLatin1(xml_Key::kXMLAttributeXMLNSKey), QString::fromLatin1(kNamespaceURI)},
            {QString::fromLatin1(xml_Key::kXMLAttributeModelTypeKey),
             cf_String::CreateCFStringFromOSType(model.GetModelType())},
        };
        std::unique_ptr<xml_Document> document =
            xml_DOMImpl::CreateXMLDocument(QString::fromLatin1(xml_Key::kDocumentRootTag), attributes);
        CF_FAIL_IF(!document);
        return document;
    });
}

bool ds_FileRegistry::FormatXML(const QUrl& target, dm_MWModel& model, uint8_t parseFlag,
                                QString* failure) const
{
    // What a failure of the step that follows means to the user.
    QString reason;
    // Each step sets the reason before it can fail, so whichever check leaves the block, the text
    // already fits. It is declared outside the guard to survive that exit.
    const bool saved = CF_GUARDED(false, [&] {
        reason = saveText("The location is not a file on this computer.");
        CF_FAIL_IF(target.isEmpty() || !target.isLocalFile());
        reason = saveText("The folder does not exist.");
        const QString path = resolvedTarget(target);
        CF_FAIL_IF(path.isEmpty());
        // This leaves the reason empty when the model passes, so it must be set again before the
        // next step.
        reason = WriteRefusal(model);
        CF_FAIL_IF(!reason.isEmpty());
        reason = saveText("The document could not be written out.");
        // Only the last extension is cut: "card.v2.xyz" gives "card.v2". The bytes are held in a
        // variable because Format below takes a bare pointer to them.
        const QByteArray documentName = QFileInfo(path).completeBaseName().toUtf8();
        const std::unique_ptr<xml_Document> document = CreateXMLDocumentRootForModel(model);
        CF_FAIL_IF(!document);
        // Sites whose graphics it embeds get references to the entries, kept once the file is written.
        SXMLResourceDocFormatter resources(document.get());
        // The resource entries are made before the model is formatted, since its sites refer to
        // them.
        resources.Format(model, SXMLResourceDocFormatter::kEverything);
        model.Format(document.get(), documentName.constData(), parseFlag);
        CF_FAIL_IF(document->hasWriteFailure());
        // Written beside the target as it is made, and renamed over it: the target stays whole until then.
        QSaveFile file(path);
        // The order matters: commit() is reached only after a successful open and a full write.
        // Without it the temporary file is discarded and the target is left untouched.
        const bool written =
            file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && document->write(file) && file.commit();
        // When the document's own writing fails without a file error, the general reason set
        // earlier stays.
        if (!written && file.error() != QFileDevice::NoError)
            reason = file.errorString();
        CF_FAIL_IF(!written);
        // Only a committed file gets here, so the rewritten paths are not kept for entries that
        // were never saved.
        resources.CommitPathRewrites();
        return true;
    });
    // Cleared on success, because the reason still holds the text prepared for the last step.
    if (failure)
        *failure = saved ? QString() : reason;
    return saved;
}

bool ds_FileRegistry::FormatModel(const QUrl& target, dm_MWModel& model, uint32_t flags,
                                  QString* failure) const
{
    return FormatXML(target, model, ParseFlag(flags), failure);
}
