#pragma once

#include <cstdint>
#include <memory>

#include <QString>
#include <QStringList>
#include <QUrl>

#include "persistence/SXMLGraphicDocParser.h"

class dm_MWModel;
class ds_FileDescription;
class xml_Document;

// The one entry through which project files become models and models project files.
class ds_FileRegistry
{
public:
    // How much of a file a model was read from: all of it, or only part (a damaged file, whose
    // document should warn before it is saved over the original).
    enum class ReadStatus
    {
        kComplete,
        kPartial
    };

    static constexpr quint32 kSniffLength = 1024;
    // The largest file read as a document. The photos a document embeds are held for drawing in at most
    // 256 MiB, 341 MiB as the file's Base64, so no document a person can work with comes near it.
    static constexpr qint64 kMaxDocumentBytes = 512 * 1024 * 1024;
    static constexpr quint32 kLegacyPageSize = 4096;
    static constexpr char kNamespaceURI[] = "http://www.plumewick.org/xml/document/1";

    static ds_FileRegistry& Instance();
    virtual ~ds_FileRegistry();

    // Why the file cannot be a document this registry reads, in words for the person: it is no regular
    // file, it is larger than kMaxDocumentBytes, or its first bytes begin neither XML nor a legacy
    // container. Empty when it may be one; only the first kSniffLength bytes are read.
    [[nodiscard]] QString Refusal(const QUrl& url) const;

    // A new model read from the file (after Refusal found nothing), or null after a logged failure. Bit 0 of
    // the flags is set in designer mode; the value and text go unchanged to the model's constructor.
    // Documents of earlier formats are converted; the notes then say what could not be brought over.
    //
    // The parsed text of a document that embeds graphics is kept for reading them next
    // (col_ResourceRegistry::keepParsedDocument); a read on a worker passes `parsed` instead and keeps it
    // on the main thread, so that the read writes nothing shared.
    struct ParsedDocument
    {
        QString path;
        std::shared_ptr<xml_Document> document;
        // Its graphics, decoded into their temporary files by the read.
        SXMLGraphicDocParser::Prepared copies;
    };
    [[nodiscard]] std::unique_ptr<dm_MWModel> MakeModel(const QUrl& url, uint32_t flags, long creationValue,
                                                        const QString& creationText,
                                                        ReadStatus* status = nullptr,
                                                        QStringList* notes = nullptr,
                                                        ParsedDocument* parsed = nullptr) const;
    [[nodiscard]] std::unique_ptr<dm_MWModel>
    MakeModelUsingLegacyParser(const ds_FileDescription& description, uint32_t flags, long creationValue,
                               const QString& creationText, ReadStatus* status = nullptr) const;
    [[nodiscard]] std::unique_ptr<dm_MWModel>
    MakeModelUsingModernParser(const ds_FileDescription& description, uint32_t flags, long creationValue,
                               const QString& creationText, ReadStatus* status = nullptr,
                               ParsedDocument* parsed = nullptr) const;
    // A sibling product's document, converted through a temporary native file.
    [[nodiscard]] std::unique_ptr<dm_MWModel>
    MakeModelUsingConversion(const ds_FileDescription& description, uint32_t flags, long creationValue,
                             const QString& creationText, ReadStatus* status = nullptr,
                             ParsedDocument* parsed = nullptr) const;
    // Non-zero (the container's version) after a legacy document was read into the model.
    [[nodiscard]] int ParseLegacyBinary(const ds_FileDescription& description, dm_MWModel& model,
                                        uint8_t parseFlag) const;
    // 1 after the model read the document, 0 when the path is missing.
    [[nodiscard]] int ParseXML(xml_Document* document, dm_MWModel& model, const QString& path,
                               uint8_t parseFlag) const;
    [[nodiscard]] std::unique_ptr<xml_Document>
    CreateXMLDocument(const ds_FileDescription& description) const;

    // True when the file is a native XML document: it begins with an XML declaration and names the
    // document root element within its first kSniffLength bytes.
    [[nodiscard]] bool IsDocPureXML(const QUrl& url) const;

    // Why the model cannot be written so that it reads back as it is, in words for the person: a
    // greeting or photo card with other panels than its kind has, no panel, or a panel with more sites
    // than a panel is read with. Empty when it can.
    [[nodiscard]] QString WriteRefusal(const dm_MWModel& model) const;

    // A new document holding the declaration and the root element for the model.
    [[nodiscard]] std::unique_ptr<xml_Document> CreateXMLDocumentRootForModel(const dm_MWModel& model) const;
    // Writes the model to the target through a temporary file beside it, which then replaces the
    // target in one step; false (logged) when the file could not be written, the target then being
    // as it was, and why in failure (the file system's message where it had one), for the user.
    // Saving draws the thumbnails and gives the sites whose graphics it embeds the entries' references,
    // so it takes the model writable.
    [[nodiscard]] bool FormatXML(const QUrl& target, dm_MWModel& model, uint8_t parseFlag,
                                 QString* failure = nullptr) const;
    [[nodiscard]] bool FormatModel(const QUrl& target, dm_MWModel& model, uint32_t flags,
                                   QString* failure = nullptr) const;

    // The parse flag handed to the project types: bit 0 of the flags inverted.
    [[nodiscard]] static uint8_t ParseFlag(uint32_t flags) { return uint8_t((flags ^ 1u) & 1u); }

private:
    ds_FileRegistry() = default;
};
