/*
 * Gives access to the text of a model site as attributed text, plain characters, RTF or keyed
 * data. The setters of the other forms convert their input and end in setFormattedText, the one
 * place that stores the text, refreshes the overflow mark, registers undo and emits the signals.
 * The mark is also refreshed when the geometry changes or a placement is set, because either can
 * change what fits. Methods reach the model through bodyText and must cope with a null result.
 */
#include "document/mw_SiteBodyText.h"

#include <algorithm>
#include <cmath>

#include <QTextBlock>
#include <QTextDocument>

#include "document/mw_SiteKeys.h"
#include "foundation/CReportError.h"
#include "model/SSiteBodyText.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"

namespace {

// The cast gives null for a site of another class as well as for a null pointer, so callers need
// just one test.
SSiteBodyText* bodyText(const HORef<SSite>& site)
{
    return dynamic_cast<SSiteBodyText*>(site.get());
}

// The first text form of the parameters with a value of its type; null when none.
pf::AttributedString parameterText(const QVariantMap& extra)
{
    using namespace mw_SiteKeys;
    const QVariant formatted = extra.value(QLatin1StringView(kSitePropertyFormattedTextKey));
    // The types are compared exactly, with no conversion: a string under the RTF key is passed
    // over and the search goes on. A value of the right type ends the search even if its
    // conversion gives a null text; later forms are then not tried.
    if (formatted.metaType() == QMetaType::fromType<pf::AttributedString>())
        return formatted.value<pf::AttributedString>();
    const QVariant rtf = extra.value(QLatin1StringView(kSitePropertyRTFDataKey));
    if (rtf.metaType() == QMetaType::fromType<QByteArray>())
        return SSiteBodyText::AttributedStringFromRTFData(rtf.toByteArray());
    const QVariant text = extra.value(QLatin1StringView(kSitePropertyTextKey));
    if (text.metaType() == QMetaType::fromType<QString>())
        return pf::AttributedString(text.toString(), SSiteBodyText::DefaultAttributes());
    const QVariant keyed = extra.value(QLatin1StringView(kSitePropertyKeyedDataTextKey));
    if (keyed.metaType() == QMetaType::fromType<QByteArray>())
        return SSiteBodyText::AttributedStringFromKeyedData(keyed.toByteArray());
    return {};
}

} // namespace

QString mw_SiteBodyText::placeholderText()
{
    return pf::StringTable::string(pf::StringTable::kDefault, QStringLiteral("DefaultBodyText"),
                                   QStringLiteral("Your text here"));
}

mw_SiteBodyText::mw_SiteBodyText(const HORef<SSite>& site) : mw_Site(site)
{
    // A new size or shape can take text in or leave it out: the mark the selection shows follows.
    connect(this, &mw_Site::geometryChanged, this, [this] {
        // The mark is updated before the signal, so a listener that looks at the placement finds
        // the new state.
        markOverflow();
        emit overflowChanged();
    });
    // A site may come without a placement, and markOverflow makes the same check for itself.
    if (placement())
        placement()->setCanSkew(false);
    markOverflow();
}

void mw_SiteBodyText::forwardRedrawSignals()
{
    mw_Site::forwardRedrawSignals();
    connect(this, &mw_SiteBodyText::textChanged, this, &mw_Site::needsRedrawChanged);
}

mw_SiteBodyText::~mw_SiteBodyText() = default;

HORef<SSite> mw_SiteBodyText::createSSiteWithParameters(const mw_SiteParameters& parameters)
{
    if (parameters.siteType != kBodyText) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    HORef<SSite> site = mw_Site::createSSiteWithParameters(parameters);
    SSiteBodyText* text = bodyText(site);
    // This also catches a failed creation in the base, since an empty handle has no text either.
    if (!text) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    // A null text means that no usable form was given, and the new site keeps the text it was
    // created with.
    if (const pf::AttributedString initial = parameterText(parameters.extra); !initial.isNull())
        text->SetAttributedText(initial);
    return site;
}

void mw_SiteBodyText::setPlacement(const std::shared_ptr<mw_Placement>& newPlacement)
{
    // Skewing is barred before the base takes the placement over. The current placement needs no
    // second call, as the constructor or an earlier call here has already done it.
    if (newPlacement && newPlacement != placement())
        newPlacement->setCanSkew(false);
    mw_Site::setPlacement(newPlacement);
    markOverflow();
}

void mw_SiteBodyText::markOverflow()
{
    // The test for a text model keeps isOverflow from reporting an error when the mark is merely
    // being refreshed.
    if (placement() && bodyText(modelSite()))
        placement()->setOverflow(isOverflow());
}

pf::AttributedString mw_SiteBodyText::formattedText() const
{
    const SSiteBodyText* text = bodyText(modelSite());
    if (!text) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    return text->GetAttributedText();
}

// The old text is read before the new one is stored, because the undo step needs it. Undoing calls
// this method again with the old text, which registers the reverse step for redo. The texts are
// not compared, so setting an equal text also makes a step.
void mw_SiteBodyText::setFormattedText(const pf::AttributedString& newText)
{
    SSiteBodyText* text = bodyText(modelSite());
    if (!text) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    const pf::AttributedString old = text->GetAttributedText();
    text->SetAttributedText(newText);
    markOverflow();
    if (pf::UndoManager* undo = undoManager(); undo && undo->isUndoRegistrationEnabled()) {
        undo->registerUndo(
            this, [keeper = pf::undoKeeper(this), site = this, old] { site->setFormattedText(old); });
        undo->setActionName(pf::StringTable::commandName("Edit Text"));
    }
    emit textChanged();
    emit overflowChanged();
}

QString mw_SiteBodyText::text() const
{
    const SSiteBodyText* model = bodyText(modelSite());
    return model ? model->GetText() : QStringLiteral("");
}

void mw_SiteBodyText::setText(const QString& text)
{
    // A null string is refused, but an empty one is accepted and clears the text.
    if (text.isNull()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    setFormattedText(pf::AttributedString(text, SSiteBodyText::DefaultAttributes()));
}

QByteArray mw_SiteBodyText::rtfText() const
{
    const pf::AttributedString text = formattedText();
    const QByteArray rtf = text.isNull() ? QByteArray() : SSiteBodyText::RTFDataFromAttributedString(text);
    if (rtf.isEmpty())
        CReportError::ReportError(__FILE__, __LINE__);
    return rtf;
}

void mw_SiteBodyText::setRtfText(const QByteArray& rtf)
{
    const pf::AttributedString text = SSiteBodyText::AttributedStringFromRTFData(rtf);
    // Bytes that can't be read leave the current text and the undo stack as they were.
    if (text.isNull()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    setFormattedText(text);
}

QByteArray mw_SiteBodyText::keyedDataText() const
{
    const pf::AttributedString text = formattedText();
    const QByteArray data = text.isNull() ? QByteArray() : SSiteBodyText::KeyedDataFromAttributedString(text);
    if (data.isEmpty())
        CReportError::ReportError(__FILE__, __LINE__);
    return data;
}

void mw_SiteBodyText::setKeyedDataText(const QByteArray& data)
{
    const pf::AttributedString text = SSiteBodyText::AttributedStringFromKeyedData(data);
    if (text.isNull()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    setFormattedText(text);
}

bool mw_SiteBodyText::isOverflow() const
{
    SSiteBodyText* text = bodyText(modelSite());
    if (!text) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    return text->IsOverflow();
}

void mw_SiteBodyText::fitHeightToText()
{
    SSiteBodyText* text = bodyText(modelSite());
    if (!text || !placement()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    Placement record = placement()->placement();
    // An arc, a turned box or an empty text is a normal case here: the method returns without a
    // report.
    if (record.type != Placement::kRectangle || record.baselineAngle != 0 ||
        text->GetAttributedText().isEmpty())
        return;
    // The height is held to the range of the 16-bit breadth before rounding up, and ceil can't
    // push it past 65535.
    const double height = std::ceil(std::clamp(double(text->MinHeightToFit()), 1.0, 65535.0));
    const double grown = height - record.breadth;
    record.breadth = uint16_t(height);
    // The pivot moves by half the growth so that the top edge stays put. With the pivot at 300 and
    // the breadth going from 100 to 140, the pivot becomes 320 and the top remains at 250. A
    // shorter text gives a negative growth and moves the pivot up in the same way.
    record.pivot.y = int16_t(std::clamp(std::trunc(record.pivot.y + grown / 2), -32768.0, 32767.0));
    placement()->setPlacement(record);
}

mw_BodyTextContainer* mw_SiteBodyText::textContainer() const
{
    SSiteBodyText* text = bodyText(modelSite());
    mw_BodyTextContainer* container = text ? text->GetTextContainer() : nullptr;
    if (!container)
        CReportError::ReportError(__FILE__, __LINE__);
    return container;
}

QTextCharFormat mw_SiteBodyText::calendarElementAttributes() const
{
    // A site that is no calendar element is given a null text, so one test below covers both
    // failures.
    const pf::AttributedString text = isCalendarElement() ? formattedText() : pf::AttributedString();
    if (text.isNull()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    const QTextBlock first = text.document()->begin();
    const QTextBlock::iterator run = first.begin();
    // An empty paragraph has no fragment to read, so the format of the block itself is used.
    return run.atEnd() ? first.charFormat() : run.fragment().charFormat();
}

void mw_SiteBodyText::setCalendarElementAttributes(const QTextCharFormat& attributes)
{
    if (!isCalendarElement()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    // The element's paragraph (its alignment within the cell) stays as it is.
    const pf::AttributedString current = formattedText();
    // Only the first paragraph's format is read, and the rebuilt text gets it as a whole, together
    // with the one character format.
    const QTextBlockFormat paragraph =
        current.document() ? current.document()->begin().blockFormat() : QTextBlockFormat();
    setFormattedText(pf::AttributedString(text(), attributes, paragraph));
}

QString mw_SiteBodyText::siteTypeDescription() const
{
    static constexpr char kKey[] = "mw_SiteBodyText Type Description";
    return pf::StringTable::string(pf::StringTable::kDefault, QLatin1StringView(kKey),
                                   QLatin1StringView(kKey));
}
