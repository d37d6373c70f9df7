/*
 * Checks how template files become items and where their thumbnails come from: stored in the file,
 * drawn on request, or taken from the memory or disk cache. SetUp writes templates of several
 * formats into a temporary bundle, and each test asks a fresh source for items and then for
 * images. The asynchronous tests follow the status and operation properties of an item while its
 * load waits on the shared queue. They use a blocker to hold that queue, because a load could
 * otherwise finish before its pending state is seen.
 */
#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include "CollectionTestSupport.h"
#include "TemplateFixtures.h"
#include "collections/col_Operation.h"
#include "collections/col_OperationQueue.h"
#include "collections/col_ParameterKey.h"
#include "collections/col_Property.h"
#include "collections/col_TemplateItemDataSource.h"
#include "collections/mw_AppOperationQueue.h"
#include "foundation/cf_FileManager.h"
#include "model/dm_MWModelRegistry.h"
#include "model/ds_DocumentTypes.h"

using namespace coltest;

namespace {

// A level of detail limits the longer side and the shorter one follows the proportions, so the
// tests compare this side alone.
int largerSide(const QImage& image)
{
    return std::max(image.width(), image.height());
}

// A bundle folder holding templates in each format, one without stored thumbnails, and a file that
// is no template.
class TemplateItemSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Generating thumbnails reads the template as a project.
        writeFile(path("card.plwx"), nativeTemplate(QStringLiteral("birthday")));
        // Without stored thumbnails, a picture of this template has to be drawn from its pages.
        writeFile(path("bare.plwx"), nativeTemplate(QStringLiteral("bare"), false, 2));
        writeFile(path("party.cvx"), siblingTemplate());
        writeFile(path("old.mwbc"), QByteArray(64, '\x07'));
        writeFile(path("notes.txt"), "text");
        // A folder with a template's extension, to show that the name alone does not make an item.
        QDir().mkpath(path("Folder.plwx"));
        mSource = std::make_shared<col_TemplateItemDataSource>(mBundle.path());
    }

    // The files lie below the bundle path given to the source, which is the condition for their
    // having a disk cache.
    QString path(const char* name) const
    {
        return mBundle.path() + QStringLiteral("/SharedSupport/") + QLatin1String(name);
    }
    // Each call makes a new item with its own status, while the source and its image cache are
    // shared.
    col_Item::Ref item(const char* name) { return mSource->createItemForPath(path(name)); }

    QTemporaryDir mBundle;
    std::shared_ptr<col_TemplateItemDataSource> mSource;
};

// Holds the shared queue's only thread until released, so that what is queued behind stays pending.
class QueueBlocker
{
public:
    QueueBlocker()
    {
        // With a limit of one, a single waiting operation is enough to hold up everything queued
        // behind it.
        mw_AppOperationQueue::sharedQueue().setMaxConcurrentOperationCount(1);
        mw_AppOperationQueue::sharedQueue().addOperation(std::make_shared<col_BlockOperation>([this] {
            std::unique_lock lock(mLock);
            // The predicate covers a release that comes before the operation has started, as well
            // as spurious wake-ups; in the first case the operation does not wait at all.
            mReleased.wait(lock, [this] { return mOpen; });
        }));
    }
    // The order matters. The operation uses the members of this object, so it must be let go and
    // finished before they are destroyed, and waiting without releasing first would never end. The
    // wait also drains what was queued behind, so loads are complete once the blocker is gone.
    ~QueueBlocker()
    {
        release();
        mw_AppOperationQueue::sharedQueue().waitUntilAllOperationsAreFinished();
        mw_AppOperationQueue::sharedQueue().setMaxConcurrentOperationCount(QThread::idealThreadCount());
    }
    void release()
    {
        {
            // The flag changes under the lock, so the waiting thread cannot miss it between
            // testing the flag and going to sleep.
            const std::lock_guard lock(mLock);
            mOpen = true;
        }
        mReleased.notify_all();
    }

private:
    std::mutex mLock;
    std::condition_variable mReleased;
    bool mOpen = false;
};

} // namespace

TEST_F(TemplateItemSourceTest, TemplatesAreFilesOfDocumentTypes)
{
    for (const char* name : {"card.plwx", "bare.plwx", "old.mwbc"})
        EXPECT_TRUE(mSource->shouldCreateItemForPath(path(name))) << name;
    // Refused for three different reasons: the extension, being a folder, and not existing.
    for (const char* name : {"notes.txt", "Folder.plwx", "missing.plwx"})
        EXPECT_FALSE(mSource->shouldCreateItemForPath(path(name))) << name;

    const auto card = item("card.plwx");
    EXPECT_EQ(card->name(), QStringLiteral("card"));
    EXPECT_EQ(card->propertyForKey(key(col_Property::kCEPNUrl)).toUrl(),
              QUrl::fromLocalFile(path("card.plwx")));
    EXPECT_EQ(card->propertyForKey(key(col_Property::kCEPImageLoadStatus)).toString(),
              key(col_Property::kLoadStatusNotLoaded));
    EXPECT_EQ(card->dataSource(), mSource);
}

TEST_F(TemplateItemSourceTest, StoredThumbnailsAreCachedPerLevelOfDetail)
{
    const auto card = item("card.plwx");
    const QImage small = card->imageForSize(QSizeF(100, 100));
    ASSERT_FALSE(small.isNull());
    EXPECT_EQ(largerSide(small), 128);
    EXPECT_EQ(mSource->imageCache().Count(), 1u);
    // Sizes 100 and 128 share level 0. An equal cacheKey means both images share the same data, so
    // the second was not decoded again.
    EXPECT_EQ(card->imageForSize(QSizeF(128, 20)).cacheKey(), small.cacheKey());
    EXPECT_EQ(mSource->imageCache().Count(), 1u);

    // The longer side of 300 is above 256, so level 2 is used and a second cache entry appears.
    const QImage large = card->imageForSize(QSizeF(300, 10));
    EXPECT_EQ(largerSide(large), 512);
    EXPECT_EQ(mSource->imageCache().Count(), 2u);
    // An image asked for without a size comes at the largest level.
    EXPECT_EQ(largerSide(card->imageRepresentation()), 512);

    // Uncached requests leave the cache alone.
    EXPECT_EQ(largerSide(card->uncachedImageForSize(QSizeF(200, 200))), 256);
    // The 256 level was produced but not stored, so the count still covers just the 128 and 512
    // entries.
    EXPECT_EQ(mSource->imageCache().Count(), 2u);
}

TEST_F(TemplateItemSourceTest, OtherFormatsShowStoredThumbnailsOnly)
{
    EXPECT_EQ(largerSide(item("party.cvx")->imageForSize(QSizeF(128, 128))), 128);
    // A legacy file whose container cannot be read: no thumbnail, no crash.
    EXPECT_TRUE(item("old.mwbc")->imageForSize(QSizeF(128, 128)).isNull());
    // A failed request does not mark the item.
    EXPECT_EQ(item("old.mwbc")->propertyForKey(key(col_Property::kCEPImageLoadStatus)).toString(),
              key(col_Property::kLoadStatusNotLoaded));
    // Asks for page 0 at 512 and allows drawing it. Even with that permission the sibling format
    // gives nothing, since it is not drawn as a project.
    const QVariantMap panel{{key(col_ParameterKey::kThumbnailId), QStringLiteral("0")},
                            {key(col_ParameterKey::kImageId), QStringLiteral("512")},
                            {key(col_ParameterKey::kShouldAutogenerateThumbnailImageFlag), 1}};
    EXPECT_TRUE(item("party.cvx")->imageWithParameters(panel).isNull());
    EXPECT_FALSE(item("card.plwx")->imageWithParameters(panel).isNull());
}

TEST_F(TemplateItemSourceTest, MissingPanelThumbnailsAreGeneratedOnceIntoTheCachesFolder)
{
    QVariantMap parameters{{key(col_ParameterKey::kThumbnailId), QStringLiteral("0")},
                           {key(col_ParameterKey::kImageId), QStringLiteral("512")}};
    // The cache path can be worked out before the file exists; asking for it creates nothing.
    const QString cacheFile = mSource->resourceCachePathForPath(path("bare.plwx"));
    ASSERT_FALSE(cacheFile.isEmpty());
    EXPECT_TRUE(cacheFile.startsWith(cf_FileManager::Instance().GetAppCachesFolderForCurrentUser()));
    EXPECT_TRUE(cacheFile.endsWith(QStringLiteral(".plwr")));

    // Without the autogenerate flag a missing page thumbnail stays missing, and nothing is written
    // to disk.
    EXPECT_TRUE(item("bare.plwx")->imageWithParameters(parameters).isNull());
    EXPECT_FALSE(QFileInfo::exists(cacheFile));

    parameters.insert(key(col_ParameterKey::kShouldAutogenerateThumbnailImageFlag), 1);
    const QImage generated = item("bare.plwx")->imageWithParameters(parameters);
    ASSERT_FALSE(generated.isNull());
    EXPECT_EQ(largerSide(generated), 512);
    ASSERT_TRUE(QFileInfo::exists(cacheFile));
    // Kept to show that the second request below reads the cache file and does not write it again.
    const QDateTime written = QFileInfo(cacheFile).lastModified();

    // A new tree (an empty in-memory cache) reads the file as it is.
    auto fresh = std::make_shared<col_TemplateItemDataSource>(mBundle.path());
    const QImage again = fresh->createItemForPath(path("bare.plwx"))->imageWithParameters(parameters);
    // The new source starts with nothing in memory, so the equal picture together with the
    // unchanged file time points to the disk cache.
    EXPECT_EQ(again, generated);
    EXPECT_EQ(QFileInfo(cacheFile).lastModified(), written);

    // Templates outside the bundle have no disk cache.
    QTemporaryDir outside;
    writeFile(outside.path() + QStringLiteral("/x.plwx"), nativeTemplate(QString(), false));
    EXPECT_TRUE(mSource->resourceCachePathForPath(outside.path() + QStringLiteral("/x.plwx")).isEmpty());
}

TEST_F(TemplateItemSourceTest, ChangedTemplateGetsANewDiskCacheFile)
{
    // The cache path depends on the state of the template, not on its name alone. A changed
    // template therefore looks for a different file and cannot pick up pictures of its earlier
    // content.
    const QString before = mSource->resourceCachePathForPath(path("bare.plwx"));
    writeFile(path("bare.plwx"), nativeTemplate(QStringLiteral("bare, changed"), false, 2));
    EXPECT_NE(mSource->resourceCachePathForPath(path("bare.plwx")), before);
}

TEST_F(TemplateItemSourceTest, AsynchronousLoadRunsOnceOnTheSharedQueue)
{
    const auto card = item("card.plwx");
    const QString statusKey = key(col_Property::kCEPImageLoadStatus);
    const QString operationKey = key(col_Property::kCEPImageLoadOperation);
    // The handler runs on whichever thread sets the property, so access to the list is locked.
    std::mutex seenLock;
    QList<QThread*> loadingThreads;
    QObject::connect(
        card.get(), &col_PropertyOwner::propertyChanged, card.get(),
        [&](const QString& changed) {
            if (changed == statusKey &&
                card->propertyForKey(statusKey).toString() == key(col_Property::kLoadStatusLoading)) {
                const std::lock_guard lock(seenLock);
                loadingThreads << QThread::currentThread();
            }
        },
        Qt::DirectConnection);

    std::shared_ptr<col_Operation> first;
    {
        // Holds the queue so that the load stays pending for the checks in this block; at its end
        // the destructor lets the load run and waits for it.
        QueueBlocker blocker;
        EXPECT_TRUE(card->asyncImageForSize(QSizeF(128, 128)).isNull());
        // The operation is stored on the item, which is how a later request finds the load that is
        // already under way.
        first = card->propertyForKey(operationKey).value<std::shared_ptr<col_Operation>>();
        ASSERT_TRUE(first);
        EXPECT_EQ(card->propertyForKey(statusKey).toString(), key(col_Property::kLoadStatusPendingLoad));
        // 100 falls in the same level as 128, so the pending operation is kept and no second one
        // is queued.
        EXPECT_TRUE(card->asyncImageForSize(QSizeF(100, 100)).isNull());
        EXPECT_EQ(card->propertyForKey(operationKey).value<std::shared_ptr<col_Operation>>(), first);
    }
    EXPECT_TRUE(first->isFinished());
    EXPECT_EQ(card->propertyForKey(statusKey).toString(), key(col_Property::kLoadStatusLoadComplete));
    // Two requests led to one load, and it did not run on the thread of the test. The list can be
    // read without the lock because the queue has been drained.
    ASSERT_EQ(loadingThreads.size(), 1);
    EXPECT_NE(loadingThreads.first(), QThread::currentThread());
    // The same call that returned a null image before now answers at once from the cache.
    EXPECT_EQ(largerSide(card->asyncImageForSize(QSizeF(128, 128))), 128);

    // An uncached size after the load finished schedules a new one.
    EXPECT_TRUE(card->asyncImageForSize(QSizeF(400, 400)).isNull());
    const auto second = card->propertyForKey(operationKey).value<std::shared_ptr<col_Operation>>();
    // 400 belongs to level 2, which is not cached yet. The finished operation must not be mistaken
    // for one that is still to deliver it.
    EXPECT_NE(second, first);
    mw_AppOperationQueue::sharedQueue().waitUntilAllOperationsAreFinished();
    EXPECT_EQ(largerSide(card->asyncImageForSize(QSizeF(400, 400))), 512);

    // A failed load still completes.
    const auto old = item("old.mwbc");
    EXPECT_TRUE(old->asyncImageForSize(QSizeF(64, 64)).isNull());
    mw_AppOperationQueue::sharedQueue().waitUntilAllOperationsAreFinished();
    // Complete means the attempt is over, not that there is an image. This differs from a failed
    // synchronous request, which leaves the status at not loaded.
    EXPECT_EQ(old->propertyForKey(statusKey).toString(), key(col_Property::kLoadStatusLoadComplete));
}

TEST_F(TemplateItemSourceTest, CancelledOperationLetsANewRequestSchedule)
{
    const auto card = item("card.plwx");
    const QString operationKey = key(col_Property::kCEPImageLoadOperation);
    // Declared after card and so destroyed before it: the queue is drained while the item that its
    // operations work on still exists.
    QueueBlocker blocker;
    card->asyncImageForSize(QSizeF(128, 128));
    const auto first = card->propertyForKey(operationKey).value<std::shared_ptr<col_Operation>>();
    ASSERT_TRUE(first);
    // Cancelled while still waiting behind the blocker. The operation remains stored on the item,
    // so the next request has to notice the cancellation and replace it, or this image would never
    // load.
    first->cancel();
    card->asyncImageForSize(QSizeF(128, 128));
    EXPECT_NE(card->propertyForKey(operationKey).value<std::shared_ptr<col_Operation>>(), first);
}
