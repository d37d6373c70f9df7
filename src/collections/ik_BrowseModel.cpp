/*
 * Serves the rows of a grid and loads their pictures lazily, keyed by UID rather than by row. A
 * request for a missing picture queues a worker operation; its result is posted back to receive(),
 * which stores it and announces the row. mPending holds the loads under way, so repeated paints do
 * not queue the same picture twice. The ticket shared with the workers is what lets the model go
 * away while loads still run.
 */
#include "collections/ik_BrowseModel.h"

#include <mutex>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "collections/col_Operation.h"
#include "collections/col_OperationQueue.h"
#include "platform/ThreadHandOver.h"
#include "collections/mw_AppOperationQueue.h"

// Lets a finished load reach the model only while it lives: the model clears the pointer under the
// mutex when it goes, and a result posted before that dies with the model's pending events.
struct ik_BrowseModel::Ticket
{
    std::mutex mutex;
    ik_BrowseModel* model = nullptr;
};

ik_BrowseModel::ik_BrowseModel(QObject* parent)
    : QAbstractListModel(parent), mTicket(std::make_shared<Ticket>())
{
    mTicket->model = this;
}

ik_BrowseModel::~ik_BrowseModel()
{
    for (const std::weak_ptr<col_Operation>& pending : std::as_const(mPending))
        if (const std::shared_ptr<col_Operation> operation = pending.lock())
            operation->cancel();
    // Waits for a worker that is just posting its result; one that comes later finds null and
    // drops its picture.
    const std::lock_guard locker(mTicket->mutex);
    mTicket->model = nullptr;
}

QVariant ik_BrowseModel::data(const QModelIndex& index, int role) const
{
    // The subclass functions below rely on this check, as they may index their lists directly.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return imageTitle(index.row());
    case Qt::DecorationRole:
        return imageAt(index.row());
    case ImageUIDRole:
        return imageUID(index.row());
    case ImageReadyRole:
        return mImages.contains(imageUID(index.row()));
    case AccessoryRole:
        return offersAccessory(index.row());
    default:
        return {};
    }
}

QImage ik_BrowseModel::imageAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const QString uid = imageUID(row);
    if (const auto found = mImages.constFind(uid); found != mImages.constEnd())
        return *found;
    if (!mPending.contains(uid))
        startLoad(row, uid);
    return {};
}

void ik_BrowseModel::startLoad(int row, const QString& uid) const
{
    Loader loader = imageLoader(row);
    // Nothing is marked as pending, so the next request asks for a loader again.
    if (!loader)
        return;
    const int side = mKeptSide;
    // Everything the worker needs is captured by value, the kept side included; it must not touch
    // the model's members.
    auto operation = std::make_shared<col_BlockOperation>([ticket = mTicket, loader = std::move(loader), uid,
                                                           side] {
        QImage image = loader();
        if (!image.isNull() && (image.width() > side || image.height() > side))
            image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Held across the test and the posting, so the model cannot be destroyed between the two.
        const std::lock_guard locker(ticket->mutex);
        if (ticket->model)
            pf::queueCall(ticket->model, [model = ticket->model, uid, image] { model->receive(uid, image); });
    });
    mPending.insert(uid, operation);
    mw_AppOperationQueue::sharedQueue().addOperation(operation);
}

void ik_BrowseModel::receive(const QString& uid, const QImage& image)
{
    if (!mPending.remove(uid))
        return; // a load from before the last reset
    // A null picture is stored as well: a failed load counts as arrived and is not repeated until
    // the items are replaced.
    mImages.insert(uid, image);
    const int row = rowOfUID(uid);
    if (row < 0)
        return;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {Qt::DecorationRole, ImageReadyRole});
    emit imageLoaded(row);
}

int ik_BrowseModel::rowOfUID(const QString& uid) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (imageUID(row) == uid)
            return row;
    return -1;
}

void ik_BrowseModel::beginReplaceItems()
{
    beginResetModel();
}

void ik_BrowseModel::endReplaceItems()
{
    // The caches must be empty before endResetModel(), since views may ask for the new rows as
    // soon as it signals.
    mImages.clear();
    for (const std::weak_ptr<col_Operation>& pending : std::as_const(mPending))
        if (const std::shared_ptr<col_Operation> operation = pending.lock())
            operation->cancel();
    // A load already running may still deliver; without its entry here receive() ignores it.
    mPending.clear();
    endResetModel();
}

bool ik_BrowseModel::waitForImages(int timeoutMs)
{
    for (int row = 0; row < rowCount(); ++row)
        (void)imageAt(row);
    const QDeadlineTimer deadline(timeoutMs);
    // Results arrive through this thread's event loop, so it has to keep turning while we wait.
    // Rows without a loader and failed loads do not stay pending, so true does not mean that every
    // row has a picture.
    while (!mPending.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return mPending.isEmpty();
}
