#pragma once

#include <array>

#include <QPointF>

#include "printing/mw_PrintView.h"

// Imposes a greeting card's faces on the sheet: a grid of cells, each face in its cell and turned
// where folding leaves it upside down, the whole card scaled into the printable area with symmetric
// margins, and a double-sided (half-fold) card split over two pages for the back-side pass.
class mw_CardPrintView : public mw_PrintView
{
    Q_OBJECT
    Q_PROPERTY(int cardFoldType READ cardFoldType WRITE setCardFoldType NOTIFY cardFoldTypeChanged)
    Q_PROPERTY(
        int cardPrintFormat READ cardPrintFormat WRITE setCardPrintFormat NOTIFY cardPrintFormatChanged)

public:
    enum CardType
    {
        kInvalidCard = -1,
        kTallSideCard,
        kTallTopCard,
        kWideSideCard,
        kWideTopCard,
        kTallHalfCard,
        kWideHalfCard,
        kFnordCard
    };
    enum FoldType
    {
        kFoldInvalid = -1,
        kTopFold = 0,
        kSideFold = 1
    };
    enum PrintFormat
    {
        kFormatInvalid = -1,
        kHalfFold = 0,
        kQuadFold = 1
    };

    struct PrintMetrics
    {
        int type;
        const char* name;
        unsigned facesPerPage;
        unsigned facesAcross;
        unsigned facesDown;
        std::array<int, 4> faceOrder;
        QPointF scale;
        std::array<float, 4> faceRotation;
    };

    explicit mw_CardPrintView(prn_PrintDocument* document, QObject* parent = nullptr);

    [[nodiscard]] int cardType() const;
    [[nodiscard]] int cardFoldType() const { return mFoldType; }
    [[nodiscard]] int cardPrintFormat() const { return mPrintFormat; }
    // Under half fold the fold follows the card type (halfFoldTypeForCardType).
    void setCardFoldType(int foldType);
    void setCardPrintFormat(int printFormat);

    [[nodiscard]] static int foldTypeForCardType(int cardType);
    [[nodiscard]] static int printFormatForCardType(int cardType);
    // The fold a card takes when printed half fold.
    [[nodiscard]] static int halfFoldTypeForCardType(int cardType);
    // The card type printed for a chosen format and fold; the card type itself (reported) when the
    // combination is not allowed.
    [[nodiscard]] static int convertedCardType(int cardType, int printFormat, int foldType);
    [[nodiscard]] static const PrintMetrics& printMetricsForCardType(int cardType);
    [[nodiscard]] static const PrintMetrics& printMetricsForCardType(int cardType, int printFormat,
                                                                     int foldType);
    [[nodiscard]] const PrintMetrics& metrics() const;

    [[nodiscard]] bool isDoubleSided() const override;
    [[nodiscard]] QString nothingToPrintReason() override;
    [[nodiscard]] QString cardTypeDescription() const { return QString::fromLatin1(metrics().name); }
    [[nodiscard]] unsigned facesPerPage() const { return metrics().facesPerPage; }
    [[nodiscard]] unsigned facesAcross() const { return metrics().facesAcross; }
    [[nodiscard]] unsigned facesDown() const { return metrics().facesDown; }
    // The panel that carries a card face (0 front, 1 inside back, 2 inside front, 3 back); -1 for none.
    [[nodiscard]] int panelForCardFace(int face) const;
    // The printed card sheet, layout units.
    [[nodiscard]] QSizeF documentDimensionNMgn() const;
    [[nodiscard]] double topBottomMargin() const;
    [[nodiscard]] double leftRightMargin() const;
    [[nodiscard]] double scaleFactorToFitPage();

    [[nodiscard]] QRectF printRect() const override;
    [[nodiscard]] bool shouldRotateToFitPage() override;
    [[nodiscard]] QRectF documentBounds() override;
    [[nodiscard]] bool shrinksSmallOverrun() const override { return false; }
    bool knowsPageRange(int& first, int& last) override;
    [[nodiscard]] QRectF rectForPage(int page) override;
    [[nodiscard]] QPointF locationOfPrintRect(const QSizeF& size) override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

signals:
    void cardFoldTypeChanged();
    void cardPrintFormatChanged();

private:
    [[nodiscard]] QSizeF faceDimensionsOfFace(int face) const;

    int mFoldType = kFoldInvalid;
    int mPrintFormat = kFormatInvalid;
};
