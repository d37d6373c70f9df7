#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QMouseEvent;
class ui_NavCollectionItemView;

// An item of a grid of thumbnails: shows its represented object, anything with the properties
// "thumbnail" (an image) and "localizedName" (a string), such as a document's panel, in its view, and
// keeps the view up to date while the object changes. The object and the view are not owned. Main
// thread only.
class ui_NavCollectionItem : public QObject
{
    Q_OBJECT

public:
    static constexpr char kThumbnailKey[] = "thumbnail";
    static constexpr char kLocalizedNameKey[] = "localizedName";

    explicit ui_NavCollectionItem(QObject* parent = nullptr);
    ~ui_NavCollectionItem() override;

    [[nodiscard]] QObject* representedObject() const { return mRepresentedObject; }
    // Stops following the previous object, follows the new one and shows it.
    void setRepresentedObject(QObject* object);
    [[nodiscard]] QWidget* view() const { return mView; }
    void setView(QWidget* view);
    [[nodiscard]] bool isSelected() const { return mSelected; }
    void setSelected(bool selected);

    // The view when it is a card; setting it makes the item its delegate.
    [[nodiscard]] ui_NavCollectionItemView* itemView() const { return mItemView; }
    void setItemView(ui_NavCollectionItemView* view);

    // A press on the card selects the item.
    void mouseDownOnView(ui_NavCollectionItemView& view, QMouseEvent* event);

private slots:
    void thumbnailChanged();
    void localizedNameChanged();

private:
    void observe(QObject* object);
    void setupItemView();
    void updateViewWithCurrentRepresentedObject();

    QPointer<QObject> mRepresentedObject;
    QList<QMetaObject::Connection> mObservations;
    QPointer<QWidget> mView;
    QPointer<ui_NavCollectionItemView> mItemView;
    bool mSelected = false;
};
