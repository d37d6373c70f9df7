#pragma once

#include <QByteArray>
#include <QString>
#include <QTextCharFormat>

#include "document/mw_Site.h"
#include "platform/AttributedString.h"

class mw_BodyTextContainer;

// A text item (site type 5): rich text laid out in the site's placement, on a rectangle or an arc.
// The text comes in four forms (rich text for the editor and inspectors, plain text, RTF for the
// clipboard, our text archive); every change through any of them is one undo step named "Edit Text".
// The placement's overflow mark follows the text; a text's placement is never skewed.
// Creation parameters beside the base's, the first present one of the right type used:
// "formattedText" (pf::AttributedString), "rtfText" (bytes), "text" (string), "keyedDataText" (bytes).
class mw_SiteBodyText : public mw_Site
{
    Q_OBJECT
    Q_PROPERTY(
        pf::AttributedString formattedText READ formattedText WRITE setFormattedText NOTIFY textChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QByteArray rtfText READ rtfText WRITE setRtfText NOTIFY textChanged)
    Q_PROPERTY(QByteArray keyedDataText READ keyedDataText WRITE setKeyedDataText NOTIFY textChanged)
    Q_PROPERTY(bool overflow READ isOverflow NOTIFY overflowChanged)

public:
    [[nodiscard]] bool holdsText() const override { return true; }
    static constexpr int kTextContent = 6;
    // The words a new text holds until the person types their own ("Your text here").
    [[nodiscard]] static QString placeholderText();

    explicit mw_SiteBodyText(const HORef<SSite>& site);
    ~mw_SiteBodyText() override;

    // Empty (reported) for another type; the model site holds the first text form found.
    [[nodiscard]] static HORef<SSite> createSSiteWithParameters(const mw_SiteParameters& parameters);

    // Null (reported) without a model text.
    [[nodiscard]] pf::AttributedString formattedText() const;
    void setFormattedText(const pf::AttributedString& text);
    // "" when there is no text.
    [[nodiscard]] QString text() const;
    // The characters in the default font and size.
    void setText(const QString& text);
    [[nodiscard]] QByteArray rtfText() const;
    void setRtfText(const QByteArray& rtf);
    [[nodiscard]] QByteArray keyedDataText() const;
    void setKeyedDataText(const QByteArray& data);
    // Whether the text does not fit its placement; false (reported) for a site that is no text.
    [[nodiscard]] bool isOverflow() const;
    // Makes an upright rectangle as tall as its lines, keeping its top edge (undoable); nothing for an
    // arc or a turned box.
    void fitHeightToText();
    // The container the in-place editor lays its text into; null (reported) when missing.
    [[nodiscard]] mw_BodyTextContainer* textContainer() const;

    // Calendar cells: the character format at the start of the text; empty (reported) for a site that
    // is no calendar element or has no text.
    [[nodiscard]] QTextCharFormat calendarElementAttributes() const;
    // The cell's characters in the format, as one "Edit Text" step; reported and ignored for a site
    // that is no calendar element.
    void setCalendarElementAttributes(const QTextCharFormat& attributes);

    [[nodiscard]] int contentType() const override { return kTextContent; }
    [[nodiscard]] QString siteTypeDescription() const override;
    [[nodiscard]] QString siteValueDescription() const override { return text(); }

    void setPlacement(const std::shared_ptr<mw_Placement>& placement) override;

signals:
    void textChanged();
    void overflowChanged();

protected:
    void forwardRedrawSignals() override;

private:
    void markOverflow();
};
