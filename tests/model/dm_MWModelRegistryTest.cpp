/*
 * Checks how four-character type codes lead to model descriptions, document type details and
 * project classes. A table of expected values is turned into bundle-style document type lists, a
 * registry is built from such a list, and the tests then look types up by code, name and extension
 * and build projects from them. Further tests feed it malformed, missing and duplicate entries and
 * count the reports. The last one runs against the application's shared registry instead of a
 * constructed one.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include <QStringList>

#include "foundation/ErrorLogCapture.h"
#include "model/SPanel.h"
#include "model/dm_MWModelCalendar.h"
#include "model/dm_MWModelEGreeting.h"
#include "model/dm_MWModelEnvelope.h"
#include "model/dm_MWModelGreeting.h"
#include "model/dm_MWModelLabel.h"
#include "model/dm_MWModelPhotoCard.h"
#include "model/dm_MWModelPostcard.h"
#include "model/dm_MWModelRegistry.h"
#include "model/dm_MWModelScrapbook.h"
#include "model/dm_MWModelShirt.h"
#include "model/dm_MWModelSign.h"

namespace {

using ModelSpec = dm_MWModel::ModelSpec;

// A text that cannot be converted is recorded as a failure, but the test goes on with whatever the
// code then holds.
OSType Code(const QString& text)
{
    OSType code = 0;
    EXPECT_TRUE(cf_String::GetOSTypeFromCFString(text, code)) << text.toStdString();
    return code;
}

// One expected row: the class to be built and the fields of the model description, which the tests
// compare as a whole.
struct TypeCase
{
    const char* code;
    const std::type_info* projectClass; // null: no project can be built
    // Wider than the mask in a panel record, which holds only the low 16 bits.
    uint32_t mask;
    int32_t panelCode;
    uint16_t panelCount;
    uint16_t printingFlags;
    uint8_t canOverlap;
    int8_t supportsMerge;
    int8_t supportsMultiplePages;
};

// Neither class nor mask identifies a type: many codes build dm_MWModelSign, and MWCL and MWSN
// share the mask 0x00100. JPEG has a description but no class, which exercises the failing build.
const TypeCase kTypeCases[] = {
    {"MWBC", &typeid(dm_MWModelLabel), 0x00800, 7006, 1, 1168, 1, 1, 0},
    {"MWBN", &typeid(dm_MWModelSign), 0x00200, 7025, 1, 128, 1, 0, 0},
    {"MWCL", &typeid(dm_MWModelCalendar), 0x00100, 7000, 1, 132, 1, 0, 0},
    {"MWCR", &typeid(dm_MWModelSign), 0x00040, 7000, 1, 128, 1, 0, 0},
    {"MWCT", &typeid(dm_MWModelSign), 0x04000, 7000, 1, 128, 0, 1, 0},
    {"MWEG", &typeid(dm_MWModelEGreeting), 0x00002, 7000, 1, 128, 0, 0, 0},
    {"MWEN", &typeid(dm_MWModelEnvelope), 0x01000, 7018, 1, 128, 0, 1, 0},
    {"MWFX", &typeid(dm_MWModelSign), 0x00001, 7000, 1, 2176, 0, 0, 0},
    {"MWGC", &typeid(dm_MWModelGreeting), 0x00400, 7008, 4, 0, 0, 0, 0},
    {"MWIN", &typeid(dm_MWModelGreeting), 0x00004, 7008, 4, 128, 0, 1, 0},
    {"MWLB", &typeid(dm_MWModelLabel), 0x00080, 7000, 1, 1168, 1, 1, 0},
    {"MWLH", &typeid(dm_MWModelSign), 0x02000, 7000, 1, 128, 0, 1, 0},
    {"MWMS", &typeid(dm_MWModelSign), 0x40000, 7000, 1, 128, 1, 0, 0},
    {"MWNL", &typeid(dm_MWModelSign), 0x80000, 7000, 1, 128, 0, 0, 1},
    {"MWPC", &typeid(dm_MWModelPostcard), 0x08000, 7012, 1, 1152, 1, 1, 0},
    {"MWPD", &typeid(dm_MWModelPhotoCard), 0x20000, 7067, 1, 1152, 1, 1, 0},
    {"MWPH", &typeid(dm_MWModelGreeting), 0x00010, 7008, 4, 128, 1, 0, 0},
    {"MWSB", &typeid(dm_MWModelScrapbook), 0x10000, 7000, 1, 128, 1, 0, 1},
    {"MWSN", &typeid(dm_MWModelSign), 0x00100, 7000, 1, 132, 1, 0, 0},
    {"MWTS", &typeid(dm_MWModelShirt), 0x00008, 7000, 1, 4224, 0, 0, 0},
    {"JPEG", nullptr, 0, 7000, 1, 4224, 1, 0, 0},
};

// The "sA" twin of an "MW" code; none for other codes.
QString Twin(const QString& code)
{
    // "MWGC" gives "sAGC". The result for other codes is a null string, and callers test for that
    // with isNull().
    return code.startsWith("MW") ? "sA" + code.mid(2) : QString();
}

QVariantMap DocumentType(const QString& name, const QStringList& codes, const QStringList& extensions,
                         const QString& storeType = QString())
{
    QVariantMap type{{"CFBundleTypeName", name},
                     {"CFBundleTypeOSTypes", codes},
                     {"CFBundleTypeExtensions", extensions},
                     {"LSItemContentTypes", QStringList{"org.example." + name}}};
    // A null store type leaves the key out altogether, which lets a test tell an absent store type
    // from a given one.
    if (!storeType.isNull())
        type.insert("NSPersistentStoreTypeKey", storeType);
    return type;
}

QVariantMap Info(const QVariantList& documentTypes)
{
    return {{"CFBundleDocumentTypes", documentTypes}};
}

// Every code of the table, each with its twin, one document type per code.
QVariantMap InfoWithEveryType()
{
    // The row for MWGC becomes a document type named "type MWGC" with the codes MWGC and sAGC and
    // the extension "mwgc".
    QVariantList types;
    for (const TypeCase& c : kTypeCases) {
        QStringList codes{c.code};
        if (!Twin(c.code).isNull())
            codes << Twin(c.code);
        types << DocumentType(QString("type ") + c.code, codes, {QString(c.code).toLower()});
    }
    return Info(types);
}

} // namespace

TEST(ModelRegistry, EveryTypeCodeAndTwinBuildsItsProjectClassWithItsSpec)
{
    ErrorLogCapture log;
    const dm_MWModelRegistry registry(InfoWithEveryType());
    EXPECT_EQ(log.take(), 0u);
    for (const TypeCase& c : kTypeCases) {
        // Each row runs twice, once with its own code and once with its twin; JPEG has no twin and
        // runs once.
        for (const QString& text : {QString(c.code), Twin(c.code)}) {
            if (text.isNull())
                continue;
            SCOPED_TRACE(text.toStdString());
            const OSType code = Code(text);
            // Filled by position, so the order must match the fields of ModelSpec. A twin's
            // description differs from that of its row only in the type code.
            const ModelSpec expected{1,
                                     code,
                                     c.mask,
                                     c.panelCode,
                                     c.panelCount,
                                     c.printingFlags,
                                     c.canOverlap,
                                     c.supportsMerge,
                                     c.supportsMultiplePages};
            EXPECT_EQ(dm_MWModelRegistry::ConstructModelSpecForType(code), expected);
            // Holds for JPEG too: having a description makes a code a model type, even if no
            // project can be built for it.
            EXPECT_TRUE(registry.IsModelType(code));

            const std::unique_ptr<dm_MWModel> model = registry.MakeModel(code, 2, QString());
            // The report has to be taken here, or it would be counted against the next row.
            if (!c.projectClass) {
                EXPECT_EQ(model, nullptr);
                EXPECT_EQ(log.take(), 1u) << "a type without a project class is reported";
                continue;
            }
            ASSERT_NE(model, nullptr);
            // Applied to a reference to a polymorphic object, typeid gives the class that was
            // really built, not the base class.
            const dm_MWModel& made = *model;
            EXPECT_EQ(typeid(made), *c.projectClass);
            EXPECT_EQ(model->GetModelSpec(), expected);
            ASSERT_EQ(model->GetPanelCount(), c.panelCount);
            for (uint32_t i = 0; i < model->GetPanelCount(); ++i) {
                const SPanel::PanelStruct& panel = model->GetPanel(i)->GetPanelStruct();
                EXPECT_EQ(panel.panelCode, c.panelCode);
                // The panel keeps the low 16 bits of the mask: 0x00800 arrives unchanged, while
                // 0x40000 becomes 0.
                EXPECT_EQ(panel.mask, uint16_t(c.mask));
                EXPECT_EQ(panel.printingFlags, c.printingFlags);
                // Each panel must point back to the project that owns it, which is compared by
                // address.
                EXPECT_EQ(model->GetPanel(i)->GetModel(), model.get());
            }
            EXPECT_EQ(model->GetCurrentPanelIndex(), 0u);
            ASSERT_EQ(model->MergeInfo()->FieldNames().size(), 1u);
            EXPECT_EQ(*model->MergeInfo()->FieldNames().front(), "Field1");

            // The name covers both the MW code and its twin. 'M' sorts before 's', so the MW code
            // is found even in the round that tests the twin.
            const std::unique_ptr<dm_MWModel> byName =
                registry.MakeModel(QString("type ") + c.code, 2, QString());
            ASSERT_NE(byName, nullptr);
            EXPECT_EQ(byName->GetModelType(), Code(c.code)) << "a name finds its lowest code";
        }
    }
    EXPECT_EQ(log.count(), 0u);
}

TEST(ModelRegistry, CodesOutsideTheTableHaveAnEmptySpecAndNoProject)
{
    ErrorLogCapture log;
    // "sAJP" looks like a twin, but only MW codes have one, so it gets the empty description like
    // any unknown code.
    for (const char* text : {"MWXX", "sAJP", "    "})
        EXPECT_EQ(dm_MWModelRegistry::ConstructModelSpecForType(Code(text)), ModelSpec{}) << text;
    EXPECT_EQ(dm_MWModelRegistry::ConstructModelSpecForType(0), ModelSpec{});

    // Registered but not a model type: found by file type, name and extension, never built.
    const dm_MWModelRegistry registry(Info({DocumentType("Native", {"PWXD"}, {"plwx"}, "XML")}));
    const OSType native = Code("PWXD");
    EXPECT_EQ(registry.GetFileTypeForExtension("plwx"), native);
    EXPECT_EQ(registry.GetDocumentTypeNameForFileType(native), "Native");
    EXPECT_EQ(registry.GetStoreTypeForFileType(native), "XML");
    EXPECT_FALSE(registry.IsModelType(native));
    // Building by code stops without a report, so the single report expected at the end belongs to
    // the build by name.
    EXPECT_EQ(registry.MakeModel(native, 2, QString()), nullptr);
    EXPECT_EQ(registry.MakeModel(QString("Native"), 2, QString()), nullptr);
    EXPECT_EQ(log.take(), 1u) << "building by name reaches the class check";
}

TEST(ModelRegistry, DocumentTypesAreCheckedWholeAndCodesOneByOne)
{
    ErrorLogCapture log;
    // The first four entries are dropped whole: two extensions, no codes, no content type and not
    // a dictionary. "Cards" is kept although "ABC" and "ABCDE" are refused, which brings the
    // reports to six. The repeated MWGC, both within "Cards" and in "Cards again", adds none.
    const dm_MWModelRegistry registry(Info({
        DocumentType("Two extensions", {"MWBN"}, {"a", "b"}),
        DocumentType("No codes", {}, {"c"}),
        QVariantMap{{"CFBundleTypeName", "No content type"},
                    {"CFBundleTypeOSTypes", QStringList{"MWCR"}},
                    {"CFBundleTypeExtensions", QStringList{"d"}}},
        QVariant("not a dictionary"),
        DocumentType("Cards", {"MWGC", "sAGC", "MWGC", "ABC", "ABCDE"}, {"mwgc"}, "Binary"),
        DocumentType("Cards again", {"MWGC", "MWIN"}, {"mwin"}),
    }));
    EXPECT_EQ(log.take(), 6u) << "four rejected document types and two codes that are not four characters";

    // MWBN and MWCR appear only in rejected entries, so nothing may be registered for them, not
    // even in part.
    EXPECT_TRUE(registry.GetModelInfoForFileType(Code("MWBN")).isEmpty());
    EXPECT_TRUE(registry.GetModelInfoForFileType(Code("MWCR")).isEmpty());
    const auto card = registry.GetModelInfoForFileType(Code("MWGC"));
    const auto twin = registry.GetModelInfoForFileType(Code("sAGC"));
    EXPECT_EQ(card.documentTypeName, "Cards") << "the first registration of a code stays";
    EXPECT_EQ(twin.documentTypeName, "Cards");
    EXPECT_EQ(twin.extension, "mwgc");
    EXPECT_EQ(twin.typeIdentifier, "org.example.Cards");
    EXPECT_EQ(twin.storeType, "Binary");
    // The twin shares the name, extension and store type of its document type, but its description
    // carries its own code.
    EXPECT_EQ(twin.spec.modelType, Code("sAGC"));
    // "Cards again" names no store type, so the result is null. Losing MWGC to the earlier entry
    // does not keep it from registering MWIN.
    EXPECT_TRUE(registry.GetStoreTypeForFileType(Code("MWIN")).isNull());
    EXPECT_EQ(registry.GetDocumentTypeNameForFileType(Code("MWIN")), "Cards again");

    // Lookups by name and extension are exact and case-sensitive; a null one is reported.
    EXPECT_EQ(registry.GetFileTypeForExtension("mwin"), Code("MWIN"));
    EXPECT_EQ(registry.GetFileTypeForExtension("MWIN"), 0u);
    // Both MWGC and sAGC carry this name; the lower code is the one returned.
    EXPECT_EQ(registry.GetFileTypeForDocumentTypeName("Cards"), Code("MWGC"));
    EXPECT_EQ(registry.GetFileTypeForDocumentTypeName("cards"), 0u);
    EXPECT_EQ(registry.GetFileExtensionForFileType(Code("sAGC")), "mwgc");
    EXPECT_EQ(log.take(), 0u);
    // An unknown name or extension gives 0 quietly, as the lookups above show, whereas a null
    // string also gives 0 but is reported.
    EXPECT_EQ(registry.GetFileTypeForExtension(QString()), 0u);
    EXPECT_EQ(registry.GetFileTypeForDocumentTypeName(QString()), 0u);
    EXPECT_EQ(log.take(), 2u);
}

TEST(ModelRegistry, CompatibilityComparesPanelsAndOverlap)
{
    // MWGC and MWIN agree in panel code 7008, four panels and no overlap, so they match although
    // their printing flags and merge support differ. MWPH differs from MWGC in overlap, as MWCT
    // does from MWSN. Two unknown codes both have the empty description and therefore count as
    // compatible.
    const dm_MWModelRegistry registry(InfoWithEveryType());
    const struct
    {
        const char* a;
        const char* b;
        bool compatible;
    } cases[] = {
        {"MWGC", "MWIN", true},  {"MWGC", "MWPH", false}, {"MWGC", "sAGC", true}, {"MWSN", "MWCR", true},
        {"MWSN", "MWCT", false}, {"MWSN", "MWXX", false}, {"MWXX", "MWXX", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(registry.IsModelCompatible(Code(c.a), Code(c.b)), c.compatible) << c.a << " " << c.b;
}

TEST(ModelRegistry, MissingDocumentTypeListLeavesTheRegistryEmpty)
{
    ErrorLogCapture log;
    const dm_MWModelRegistry withoutList(QVariantMap{{"CFBundleName", "x"}});
    const dm_MWModelRegistry withoutInfo{QVariantMap{}};
    // One report for each registry; a missing list is not fatal, and both objects can still be
    // asked for types.
    EXPECT_EQ(log.take(), 2u);
    EXPECT_FALSE(withoutList.IsModelType(Code("MWGC")));
    // MWGC has a built-in description, but a project is built only for a code that was registered.
    EXPECT_EQ(withoutInfo.MakeModel(Code("MWGC"), 2, QString()), nullptr);
}

// The application's own list: the native extension leads to a file type that is no model type
// (so files with it are read as XML), and every project type is registered with its twin under an
// extension of its own that leads back to a model type.
TEST(ModelRegistry, TheApplicationsDocumentTypesRouteNativeAndLegacyFiles)
{
    ErrorLogCapture log;
    const dm_MWModelRegistry& registry = dm_MWModelRegistry::TheRegistry();
    // Repeated calls must return the same object, so the reference can be kept.
    EXPECT_EQ(&registry, &dm_MWModelRegistry::TheRegistry());

    const OSType native = registry.GetFileTypeForExtension("plwx");
    EXPECT_NE(native, 0u);
    EXPECT_FALSE(registry.IsModelType(native));
    EXPECT_EQ(registry.GetModelInfoForFileType(native).typeIdentifier, "com.brellinor.torvel.xml.v1");

    QStringList extensions;
    for (const TypeCase& c : kTypeCases) {
        // JPEG has no project class, so the application's list is not required to contain it.
        if (!c.projectClass)
            continue;
        for (const QString& text : {QString(c.code), Twin(c.code)}) {
            const auto info = registry.GetModelInfoForFileType(Code(text));
            ASSERT_FALSE(info.isEmpty()) << text.toStdString();
            EXPECT_EQ(info.typeIdentifier, "com.brellinor.mwmac.legacy.bin");
            // The extension may lead to a different code than the one it came from, since a type
            // and its twin share it; what counts is that the result is a model type.
            EXPECT_TRUE(registry.IsModelType(registry.GetFileTypeForExtension(info.extension)));
            // Builds by name, so this also proves that the registered name leads to a type with a
            // project class.
            EXPECT_NE(registry.MakeModel(info.documentTypeName, 2, QString()), nullptr);
        }
        extensions << registry.GetFileExtensionForFileType(Code(c.code));
    }
    // Twenty rows have a project class. If two types shared an extension, removing duplicates
    // would leave fewer than twenty.
    extensions.removeDuplicates();
    EXPECT_EQ(extensions.size(), 20);
    EXPECT_EQ(log.count(), 0u);
}
