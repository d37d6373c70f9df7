#pragma once

#include <functional>
#include <memory>

#include <QAbstractListModel>
#include <QHash>
#include <QImage>

class col_Operation;

// The items of a thumbnail grid. Subclasses name each row's identity and title and hand out a loader
// of its picture; pictures load on the process's operation queue the first time a row is shown and
// come back to the main thread, where the model keeps them for the rows it holds. Replacing the items
// drops them and cancels the loads not started yet. Main thread only, except the loaders, which must
// own everything they read.
class ik_BrowseModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        ImageUIDRole = Qt::UserRole + 1,
        // Whether the row's picture has arrived (the picture itself is Qt::DecorationRole).
        ImageReadyRole,
        // Whether the cell offers its accessory button (the chooser's preview); false in the base.
        AccessoryRole,
    };
    using Loader = std::function<QImage()>;

    explicit ik_BrowseModel(QObject* parent = nullptr);
    ~ik_BrowseModel() override;

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

    // The side, in pixels, to which kept pictures are reduced.
    void setKeptSide(int side) { mKeptSide = side; }
    // The picture of the row, or a null image after starting its load.
    [[nodiscard]] QImage imageAt(int row) const;
    // Loads every row's picture and waits for them (tests, screenshots).
    bool waitForImages(int timeoutMs);

signals:
    void imageLoaded(int row);

protected:
    [[nodiscard]] virtual QString imageUID(int row) const = 0;
    [[nodiscard]] virtual QString imageTitle(int row) const = 0;
    // Made on the main thread; it runs on a worker and reads no collection item there.
    [[nodiscard]] virtual Loader imageLoader(int row) const = 0;
    [[nodiscard]] virtual bool offersAccessory(int) const { return false; }

    // Subclasses call these around replacing their rows.
    void beginReplaceItems();
    void endReplaceItems();

private:
    struct Ticket;

    void startLoad(int row, const QString& uid) const;
    void receive(const QString& uid, const QImage& image);
    [[nodiscard]] int rowOfUID(const QString& uid) const;

    mutable QHash<QString, QImage> mImages;
    mutable QHash<QString, std::weak_ptr<col_Operation>> mPending;
    std::shared_ptr<Ticket> mTicket;
    int mKeptSide = 256;
};
