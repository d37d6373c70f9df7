#pragma once

#include <memory>

#include <QColor>
#include <QColorDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include "editors/ui_BorderlessWindow.h"

class QComboBox;
class QToolButton;
class mw_BasicShapeEditorView;
class mw_EditPanelPresenter;
class mw_Site;
class mw_SiteBasicShape;
class ui_NinePartTexturedView;

// The small floating panel above a basic shape while it is edited in place: outline colour, fill colour
// and outline thickness. Each change goes straight into the real site, whose setters register the undo
// steps ("Outline Color", "Fill Color", "Outline Thickness").
//
// A colour is chosen in a colour dialog: while the person tries colours only the editor's copy of the
// shape shows them; the site takes the chosen one when the dialog is accepted, so a whole choice is one
// undo step.
//
// The panel is a borderless window laid over the document window (a child, never taking the keyboard
// focus), its content a nine-part textured view. It fades in when shown and fades out, then closes and
// deletes itself, when hidden.
class mw_BasicShapeEditPanelController : public QObject, public ui_BorderlessWindowDelegate
{
    Q_OBJECT

public:
    static constexpr char kBasicShapeEditorUIDefaultsKey[] = "basicShapeEditor";
    static constexpr char kOutlineThicknessConfiguration[] = "outlineThickness";
    // The thicknesses the pop-up offers before the configuration is read.
    static const QList<double> kDefinitionOutlineThicknesses;

    // `documentWindow`: the window the panel floats in.
    mw_BasicShapeEditPanelController(mw_BasicShapeEditorView* view, QWidget* documentWindow);
    ~mw_BasicShapeEditPanelController() override;

    // The "basicShapeEditor" dictionary of the interface configuration; empty without one.
    [[nodiscard]] static QVariantMap defaultDefinitionsDictionary();
    // The theme images of the panel's frame, in the nine-part order.
    [[nodiscard]] static QStringList themeImageNames();
    // The index of the value nearest to `thickness` (a tie goes to the earlier value); -1 for no
    // values; the first when no value is comparable.
    [[nodiscard]] static int selectOutlineThickness(const QList<double>& values, double thickness);

    [[nodiscard]] const std::shared_ptr<mw_SiteBasicShape>& site() const { return mEditSite; }
    void setSite(const std::shared_ptr<mw_Site>& site);
    [[nodiscard]] mw_BasicShapeEditorView* view() const { return mSiteView; }
    void setView(mw_BasicShapeEditorView* view);

    [[nodiscard]] ui_BorderlessWindow* window() const { return mWindow; }
    [[nodiscard]] ui_NinePartTexturedView* contentView() const;
    [[nodiscard]] QComboBox* outlineThicknessPopup() const { return mOutlineThicknessPopup; }
    [[nodiscard]] QToolButton* outlineColorWell() const { return mOutlineColorWell; }
    [[nodiscard]] QToolButton* fillColorWell() const { return mFillColorWell; }

    // Dresses the window with the theme and fills the pop-up from the configuration.
    void configurePresentation();
    // Fills the pop-up from the dictionary's "outlineThickness" list; without one the pop-up keeps its
    // items and a failure is reported.
    void initOutlineThicknessPopup(const QVariantMap& definitions);
    // Selects the pop-up item nearest to the thickness.
    void selectOutlineThickness(double thickness);
    // The site takes the thickness of the pop-up's item (one undo step).
    void outlineThicknessChange(int index);

    // Colours: tried on the copy, taken over by the site (one undo step when it differs).
    enum class ColorTarget
    {
        Outline,
        Fill
    };
    void previewColor(ColorTarget target, const QColor& color);
    void takeColor(ColorTarget target, const QColor& color);
    // Opens the colour dialog for the target; the dialog while it is open.
    void chooseColor(ColorTarget target);
    [[nodiscard]] QColorDialog* colorDialog() const { return mColorDialog; }

    void showEditTools();
    void hideEditTools();
    void showEditToolsForView(bool animated);
    void hideEditToolsAnimated(bool animated);
    // Hides the window at once and deletes the panel (a colour being chosen is taken over first).
    void close();
    void updatePanelPlacement();
    // Centred over the shape with its bottom edge on the shape's top edge, kept inside the window.
    [[nodiscard]] QPoint computePanelOriginForView() const;

    // ui_BorderlessWindowDelegate: the panel never takes the keyboard focus.
    [[nodiscard]] std::optional<bool> windowCanBecomeKeyWindow(const ui_BorderlessWindow&) const override
    {
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void refreshColorWells();
    void finishColorChoice(bool accepted);

    QPointer<ui_BorderlessWindow> mWindow;
    QPointer<mw_BasicShapeEditorView> mSiteView;
    std::shared_ptr<mw_SiteBasicShape> mEditSite;
    QMetaObject::Connection mSiteConnection;
    QMetaObject::Connection mViewConnection;
    QComboBox* mOutlineThicknessPopup = nullptr;
    QToolButton* mOutlineColorWell = nullptr;
    QToolButton* mFillColorWell = nullptr;
    mw_EditPanelPresenter* mPresenter = nullptr;
    QPointer<QColorDialog> mColorDialog;
    ColorTarget mColorTarget = ColorTarget::Outline;
};
