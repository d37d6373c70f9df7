/*
 * Keeps a card showing the image and name of an object it knows only by property names. Changing
 * the object or the view takes the same path: setupItemView() claims the card, then both
 * properties are pushed into it. After that the change signals connected by observe() call the two
 * slots, which read the property afresh from the object. Object, view and card are held by
 * QPointer, so the slots check for null before use.
 */
#include "editors/ui_NavCollectionItem.h"

#include <QImage>
#include <QMetaMethod>
#include <QMetaProperty>

#include "editors/ui_NavCollectionItemView.h"

ui_NavCollectionItem::ui_NavCollectionItem(QObject* parent) : QObject(parent) {}

ui_NavCollectionItem::~ui_NavCollectionItem()
{
    // The observation ends before anything else.
    setRepresentedObject(nullptr);
    // Has to come last: setRepresentedObject() runs setupItemView(), which makes this item the
    // card's delegate again.
    setItemView(nullptr);
}

void ui_NavCollectionItem::setRepresentedObject(QObject* object)
{
    for (const QMetaObject::Connection& connection : std::as_const(mObservations))
        disconnect(connection);
    mObservations.clear();
    mRepresentedObject = object;
    setupItemView();
    observe(object);
    updateViewWithCurrentRepresentedObject();
}

void ui_NavCollectionItem::setView(QWidget* view)
{
    mView = view;
    setupItemView();
    updateViewWithCurrentRepresentedObject();
}

void ui_NavCollectionItem::setSelected(bool selected)
{
    mSelected = selected;
    if (mItemView)
        mItemView->setSelected(selected);
}

void ui_NavCollectionItem::setItemView(ui_NavCollectionItemView* view)
{
    if (mItemView == view)
        return;
    // Another item may have taken the card over meanwhile; its claim as delegate must stay.
    if (mItemView && mItemView->delegate() == this)
        mItemView->setDelegate(nullptr);
    mItemView = view;
    if (mItemView)
        mItemView->setDelegate(this);
}

void ui_NavCollectionItem::setupItemView()
{
    // Detaching first matters when the card is unchanged: setItemView() returns early for the same
    // pointer and would not claim the delegate again.
    setItemView(nullptr);
    setItemView(qobject_cast<ui_NavCollectionItemView*>(mView.data()));
}

void ui_NavCollectionItem::mouseDownOnView(ui_NavCollectionItemView&, QMouseEvent*)
{
    setSelected(true);
}

// Follows a property through its change signal; an object without it is simply not followed there.
void ui_NavCollectionItem::observe(QObject* object)
{
    if (!object)
        return;
    const QMetaObject* meta = object->metaObject();
    const auto follow = [&](const char* key, const char* slot) {
        // The index is -1 for a property the class does not declare, which includes dynamic
        // properties.
        const int index = meta->indexOfProperty(key);
        if (index < 0 || !meta->property(index).hasNotifySignal())
            return;
        // The slot is looked up by its signature as text, so renaming a slot means changing the
        // strings below too.
        const QMetaMethod method = staticMetaObject.method(staticMetaObject.indexOfSlot(slot));
        mObservations.append(connect(object, meta->property(index).notifySignal(), this, method));
    };
    follow(kThumbnailKey, "thumbnailChanged()");
    follow(kLocalizedNameKey, "localizedNameChanged()");
}

void ui_NavCollectionItem::thumbnailChanged()
{
    if (mItemView && mRepresentedObject)
        mItemView->setImage(mRepresentedObject->property(kThumbnailKey).value<QImage>());
}

void ui_NavCollectionItem::localizedNameChanged()
{
    if (mItemView && mRepresentedObject)
        mItemView->setTitle(mRepresentedObject->property(kLocalizedNameKey).toString());
}

void ui_NavCollectionItem::updateViewWithCurrentRepresentedObject()
{
    if (!mItemView || !mRepresentedObject)
        return;
    thumbnailChanged();
    localizedNameChanged();
}
