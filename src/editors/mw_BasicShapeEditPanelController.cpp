#include "editors/mw_BasicShapeEditPanelController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include "document/mw_SiteBasicShape.h"
#include "editors/mw_BasicShapeEditorView.h"
#include "editors/mw_BodyTextEditPanelController.h"
#include "editors/mw_ColorSwatch.h"
#include "editors/mw_EditPanelPresenter.h"
#include "editors/ns_ObjectExt.h"
#include "editors/ui_BundleImage.h"
#include "editors/ui_NinePartTexturedView.h"
#include "foundation/CReportError.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"
#include "platform/StringTable.h"

namespace {

constexpr int kIconSize = mw_ColorSwatch::kIconSize;

QString uiText(const char* text)
{
    return pf::StringTable::string(pf::StringTable::kDefault, QString::fromUtf8(text),
                                   QString::fromUtf8(text));
}

QLabel* caption(QWidget* parent, const char* text)
{
    auto* label = new QLabel(uiText(text), parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(40, 40, 40));
    label->setPalette(palette);
    return label;
}

} // namespace

const QList<double> mw_BasicShapeEditPanelController::kDefinitionOutlineThicknesses{1, 2, 3, 4, 6};

mw_BasicShapeEditPanelController::mw_BasicShapeEditPanelController(mw_BasicShapeEditorView* view,
                                                                   QWidget* documentWindow)
    : QObject(documentWindow)
{
    mWindow = new ui_BorderlessWindow(documentWindow);
    mWindow->setObjectName(QStringLiteral("mw_BasicShapeEditPanel"));
    mWindow->setDelegate(this);
    mWindow->setAttribute(Qt::WA_TranslucentBackground);
    mWindow->setContentView(new ui_NinePartTexturedView);
    // A child window does not follow its layout by itself: it keeps the size its controls ask for, so
    // no caption is cut when they grow.
    mWindow->layout()->setSizeConstraint(QLayout::SetFixedSize);
    mWindow->installEventFilter(this);
    buildControls();
    mWindow->hide();
    setView(view);
    // The window is made: dress it, then let it fade.
    configurePresentation();
    mPresenter = new mw_EditPanelPresenter(
        mWindow, [this] { close(); }, this);
}

mw_BasicShapeEditPanelController::~mw_BasicShapeEditPanelController()
{
    disconnect(mSiteConnection);
    disconnect(mViewConnection);
    if (mColorDialog)
        delete mColorDialog;
    if (mWindow) {
        mWindow->removeEventFilter(this);
        mWindow->setDelegate(nullptr);
        delete mWindow;
    }
}

ui_NinePartTexturedView* mw_BasicShapeEditPanelController::contentView() const
{
    return mWindow ? qobject_cast<ui_NinePartTexturedView*>(mWindow->contentView()) : nullptr;
}

QVariantMap mw_BasicShapeEditPanelController::defaultDefinitionsDictionary()
{
    const QString file = pf::Bundle::main().pathForResource(QStringLiteral("UserInterfaceConfiguration"),
                                                            QStringLiteral("plist"));
    const std::optional<QVariant> configuration =
        file.isEmpty() ? std::nullopt : pf::PropertyList::readFile(file);
    if (!configuration || configuration->typeId() != QMetaType::QVariantMap)
        return {};
    const QVariant definitions =
        configuration->toMap().value(QLatin1StringView(kBasicShapeEditorUIDefaultsKey));
    return definitions.typeId() == QMetaType::QVariantMap ? definitions.toMap() : QVariantMap();
}

QStringList mw_BasicShapeEditPanelController::themeImageNames()
{
    return mw_BodyTextEditPanelController::themeImageNames();
}

// Controls

void mw_BasicShapeEditPanelController::buildControls()
{
    QWidget* content = mWindow->contentView();
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(4);

    row->addWidget(caption(content, "Outline"));
    mOutlineColorWell = new QToolButton(content);
    mOutlineColorWell->setToolTip(uiText("Outline Color"));
    mOutlineColorWell->setAutoRaise(true);
    mOutlineColorWell->setIconSize(QSize(kIconSize, kIconSize));
    connect(mOutlineColorWell, &QToolButton::clicked, this, [this] { chooseColor(ColorTarget::Outline); });
    row->addWidget(mOutlineColorWell);
    row->addSpacing(8);

    row->addWidget(caption(content, "Fill"));
    mFillColorWell = new QToolButton(content);
    mFillColorWell->setToolTip(uiText("Fill Color"));
    mFillColorWell->setAutoRaise(true);
    mFillColorWell->setIconSize(QSize(kIconSize, kIconSize));
    connect(mFillColorWell, &QToolButton::clicked, this, [this] { chooseColor(ColorTarget::Fill); });
    row->addWidget(mFillColorWell);
    row->addSpacing(8);

    row->addWidget(caption(content, "Thickness"));
    mOutlineThicknessPopup = new QComboBox(content);
    mOutlineThicknessPopup->setToolTip(uiText("Outline Thickness"));
    mOutlineThicknessPopup->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const double thickness : kDefinitionOutlineThicknesses)
        mOutlineThicknessPopup->addItem(QLocale().toString(thickness), thickness);
    connect(mOutlineThicknessPopup, &QComboBox::activated, this,
            &mw_BasicShapeEditPanelController::outlineThicknessChange);
    row->addWidget(mOutlineThicknessPopup);

    for (QWidget* control : content->findChildren<QWidget*>())
        control->setFocusPolicy(Qt::NoFocus);
    refreshColorWells();
    mWindow->adjustSize();
}

void mw_BasicShapeEditPanelController::refreshColorWells()
{
    mOutlineColorWell->setIcon(mw_ColorSwatch::icon(mEditSite ? mEditSite->outlineColor() : QColor(), true));
    mFillColorWell->setIcon(mw_ColorSwatch::icon(mEditSite ? mEditSite->fillColor() : QColor(), false));
}

void mw_BasicShapeEditPanelController::configurePresentation()
{
    ui_NinePartTexturedView* content = contentView();
    if (!mWindow || !content) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    QList<QPixmap> elements;
    for (const QString& name : themeImageNames()) {
        const QPixmap image = ui_BundleImage::named(name);
        if (image.isNull())
            break;
        elements.append(image);
    }
    if (elements.size() < ui_NinePartTexturedView::kElementCount)
        CReportError::ReportError(__FILE__, __LINE__);
    else
        content->setUiElements(elements);
    // A missing picture of the frame leaves the frame out, not the thicknesses.
    initOutlineThicknessPopup(defaultDefinitionsDictionary());
    if (mEditSite)
        selectOutlineThickness(mEditSite->outlineThickness());
    // The configured thicknesses ("0.5") may be wider than those the window was first sized for.
    if (mOutlineThicknessPopup)
        mOutlineThicknessPopup->setMinimumWidth(mOutlineThicknessPopup->sizeHint().width());
    mWindow->adjustSize();
}

void mw_BasicShapeEditPanelController::initOutlineThicknessPopup(const QVariantMap& definitions)
{
    const QVariant list = definitions.value(QLatin1StringView(kOutlineThicknessConfiguration));
    if (!mOutlineThicknessPopup || list.typeId() != QMetaType::QVariantList) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    const QSignalBlocker blocker(mOutlineThicknessPopup);
    for (int index = mOutlineThicknessPopup->count() - 1; index >= 0; --index)
        mOutlineThicknessPopup->removeItem(index);
    for (const QVariant& value : list.toList()) {
        bool ok = false;
        const double thickness = value.toDouble(&ok);
        if (!ok || !std::isfinite(thickness)) {
            CReportError::ReportError(__FILE__, __LINE__);
            continue;
        }
        mOutlineThicknessPopup->addItem(QLocale().toString(thickness), thickness);
    }
    mOutlineThicknessPopup->setCurrentIndex(-1);
    mWindow->adjustSize();
}

int mw_BasicShapeEditPanelController::selectOutlineThickness(const QList<double>& values, double thickness)
{
    if (values.isEmpty())
        return -1;
    int chosen = -1;
    double nearest = double(std::numeric_limits<float>::max());
    for (int index = 0; index < values.size(); ++index) {
        const double distance = std::abs(thickness - values[index]);
        // Only a strictly nearer value wins: a tie keeps the earlier one.
        if (distance < nearest) {
            nearest = distance;
            chosen = index;
        }
    }
    return chosen < 0 ? 0 : chosen;
}

void mw_BasicShapeEditPanelController::selectOutlineThickness(double thickness)
{
    if (!mOutlineThicknessPopup)
        return;
    QList<double> values;
    for (int index = 0; index < mOutlineThicknessPopup->count(); ++index)
        values.append(mOutlineThicknessPopup->itemData(index).toDouble());
    const QSignalBlocker blocker(mOutlineThicknessPopup);
    mOutlineThicknessPopup->setCurrentIndex(selectOutlineThickness(values, thickness));
}

void mw_BasicShapeEditPanelController::outlineThicknessChange(int index)
{
    const QVariant value = mOutlineThicknessPopup ? mOutlineThicknessPopup->itemData(index) : QVariant();
    bool ok = false;
    const double thickness = value.toDouble(&ok);
    if (!ok) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    if (mEditSite)
        mEditSite->setOutlineThickness(float(thickness));
}

// Colours

void mw_BasicShapeEditPanelController::previewColor(ColorTarget target, const QColor& color)
{
    mw_SiteBasicShape* preview = mSiteView ? mSiteView->previewShape() : nullptr;
    if (!preview || !color.isValid())
        return;
    if (target == ColorTarget::Outline)
        preview->setOutlineColor(color);
    else
        preview->setFillColor(color);
}

void mw_BasicShapeEditPanelController::takeColor(ColorTarget target, const QColor& color)
{
    if (!mEditSite || !color.isValid())
        return;
    if (target == ColorTarget::Outline) {
        if (color != mEditSite->outlineColor())
            mEditSite->setOutlineColor(color);
    } else if (color != mEditSite->fillColor()) {
        mEditSite->setFillColor(color);
    }
    // The copy shows the site again (also when the colour did not change the site).
    if (mSiteView)
        mSiteView->copyStyleFromSite();
}

void mw_BasicShapeEditPanelController::chooseColor(ColorTarget target)
{
    if (!mEditSite || !mWindow)
        return;
    if (mColorDialog)
        finishColorChoice(true);
    mColorTarget = target;
    const QColor current =
        target == ColorTarget::Outline ? mEditSite->outlineColor() : mEditSite->fillColor();
    auto* dialog = new QColorDialog(current, mWindow->parentWidget());
    dialog->setWindowTitle(uiText(target == ColorTarget::Outline ? "Outline Color" : "Fill Color"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    mColorDialog = dialog;
    connect(dialog, &QColorDialog::currentColorChanged, this, [this, dialog](const QColor& color) {
        if (dialog == mColorDialog)
            previewColor(mColorTarget, color);
    });
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        if (dialog == mColorDialog)
            finishColorChoice(result == QDialog::Accepted);
    });
    dialog->open();
}

void mw_BasicShapeEditPanelController::finishColorChoice(bool accepted)
{
    QColorDialog* dialog = mColorDialog;
    mColorDialog = nullptr;
    if (!dialog)
        return;
    if (accepted)
        takeColor(mColorTarget,
                  dialog->result() == QDialog::Accepted ? dialog->selectedColor() : dialog->currentColor());
    else if (mSiteView)
        mSiteView->copyStyleFromSite();
    if (dialog->isVisible())
        dialog->close();
}

// The site and the view

void mw_BasicShapeEditPanelController::setSite(const std::shared_ptr<mw_Site>& site)
{
    disconnect(mSiteConnection);
    mEditSite.reset();
    if (site && ns_ObjectExt::unwrapControllerProxyForClass<mw_SiteBasicShape>(site.get()))
        mEditSite = std::static_pointer_cast<mw_SiteBasicShape>(site);
    else if (site)
        CReportError::ReportError(__FILE__, __LINE__);
    if (mEditSite) {
        mSiteConnection = connect(mEditSite.get(), &mw_SiteBasicShape::styleChanged, this, [this] {
            if (!mEditSite)
                return;
            const float thickness = mEditSite->outlineThickness();
            if (std::isfinite(thickness))
                selectOutlineThickness(thickness);
            else
                CReportError::ReportError(__FILE__, __LINE__);
            refreshColorWells();
        });
        selectOutlineThickness(mEditSite->outlineThickness());
    }
    refreshColorWells();
}

void mw_BasicShapeEditPanelController::setView(mw_BasicShapeEditorView* view)
{
    disconnect(mViewConnection);
    mSiteView = view;
    if (view) {
        // The panel follows the shape (which follows the window's scrolling and zoom).
        mViewConnection = connect(view, &mw_BasicShapeEditorView::frameChanged, this,
                                  &mw_BasicShapeEditPanelController::updatePanelPlacement);
        setSite(view->site());
    }
}

// Showing and hiding

void mw_BasicShapeEditPanelController::showEditTools()
{
    showEditToolsForView(true);
}

void mw_BasicShapeEditPanelController::hideEditTools()
{
    hideEditToolsAnimated(true);
}

void mw_BasicShapeEditPanelController::showEditToolsForView(bool animated)
{
    if (!mWindow)
        return;
    updatePanelPlacement();
    mPresenter->show(animated);
}

void mw_BasicShapeEditPanelController::hideEditToolsAnimated(bool animated)
{
    mPresenter->hide(animated);
}

void mw_BasicShapeEditPanelController::close()
{
    // A colour being tried when the panel goes is the one chosen.
    if (mColorDialog)
        finishColorChoice(true);
    if (mWindow)
        mWindow->hide();
    deleteLater();
}

bool mw_BasicShapeEditPanelController::eventFilter(QObject* watched, QEvent* event)
{
    // Grown for its controls: still centred over the shape.
    if (event->type() == QEvent::Resize && watched == mWindow)
        updatePanelPlacement();
    return QObject::eventFilter(watched, event);
}

QPoint mw_BasicShapeEditPanelController::computePanelOriginForView() const
{
    if (!mPresenter)
        return mWindow ? mWindow->pos() : QPoint();
    return mPresenter->originAbove(mSiteView);
}

void mw_BasicShapeEditPanelController::updatePanelPlacement()
{
    if (mWindow && mSiteView)
        mWindow->move(computePanelOriginForView());
}
