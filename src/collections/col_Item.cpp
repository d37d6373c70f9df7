/*
 * Gives a tree leaf its images, its identifier and its sort order, leaving the image work to the
 * data source. Each image call takes its own reference to the source under a short lock, then
 * calls the source with that lock released. The image identifier is made on first request and kept
 * in the inherited property bag, which has a separate lock.
 */
#include "collections/col_Item.h"

#include <mutex>

#include <QUrl>
#include <QUuid>

#include "collections/col_DataSource.h"
#include "collections/col_Property.h"
#include "foundation/cf_Failure.h"

col_Item::Ref col_Item::create(std::shared_ptr<col_DataSource> dataSource)
{
    return std::make_shared<col_Item>(std::move(dataSource));
}

col_Item::col_Item(std::shared_ptr<col_DataSource> dataSource) : mDataSource(std::move(dataSource)) {}

col_Item::~col_Item() = default;

std::shared_ptr<col_DataSource> col_Item::dataSource() const
{
    // The caller gets a shared reference, so the source stays alive through its call even when
    // setDataSource() replaces it meanwhile.
    const std::lock_guard lock(mSourceLock);
    return mDataSource;
}

void col_Item::setDataSource(std::shared_ptr<col_DataSource> dataSource)
{
    const std::lock_guard lock(mSourceLock);
    mDataSource = std::move(dataSource);
}

int col_Item::nameCaseInsensitiveCompare(const col_Item& other) const
{
    return name().compare(other.name(), Qt::CaseInsensitive);
}

bool col_Item::nameLessThan(const Ref& a, const Ref& b)
{
    // Strictly less: names that differ only in case count as equal, so a stable sort keeps their
    // order. Neither reference may be null.
    return a->nameCaseInsensitiveCompare(*b) < 0;
}

QImage col_Item::imageForSize(const QSizeF& size)
{
    const auto source = dataSource();
    return source ? source->imageForItem(*this, size) : QImage();
}

std::function<QImage()> col_Item::imageLoaderForSize(const QSizeF& size) const
{
    std::shared_ptr<col_DataSource> source = dataSource();
    if (!source)
        return nullptr;
    // The closure owns the source and a query built now, so it can still run after the item has
    // changed or gone.
    return [source = std::move(source), query = col_DataSource::imageQueryFor(*this, size)] {
        return source->imageForQuery(query);
    };
}

QImage col_Item::uncachedImageForSize(const QSizeF& size)
{
    const auto source = dataSource();
    return source ? source->uncachedImageForItem(*this, size) : QImage();
}

QImage col_Item::asyncImageForSize(const QSizeF& size)
{
    const auto source = dataSource();
    return source ? source->asyncImageForItem(*this, size) : QImage();
}

QImage col_Item::imageWithParameters(const QVariantMap& parameters)
{
    const auto source = dataSource();
    return source ? source->imageForItem(*this, parameters) : QImage();
}

QString col_Item::imageUID()
{
    const QString key = QString::fromLatin1(col_Property::kImageItemUIDKey);
    // Under the monitor so that two threads asking at once keep one identifier.
    const std::lock_guard lock(monitor());
    // The test is on the type, not on presence: a key set to nothing holds the null object and
    // leads to a new identifier.
    const QVariant cached = propertyForKey(key);
    if (cached.metaType() == QMetaType::fromType<QString>())
        return cached.toString();
    const QString identifier = createImageUID();
    setProperty(key, identifier);
    return identifier;
}

QString col_Item::createImageUID() const
{
    const QVariant url = propertyForKey(QString::fromLatin1(col_Property::kCEPNUrl));
    // Only a value stored as a QUrl counts; a URL stored as text falls through to the path. The
    // encoded form is used, so a file "a b" ends in "a%20b".
    if (url.metaType() == QMetaType::fromType<QUrl>() && !url.toUrl().isEmpty())
        return url.toUrl().toString(QUrl::FullyEncoded);
    const QVariant path = propertyForKey(QString::fromLatin1(col_Property::kCEPNPath));
    if (path.metaType() == QMetaType::fromType<QString>() && !path.toString().isEmpty())
        return path.toString();
    // This differs on each call; imageUID() makes it lasting by storing the first one.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QImage col_Item::imageRepresentation()
{
    return imageForSize(QSizeF(512, 512));
}

QString col_Item::imageTitle() const
{
    return CF_GUARDED(QString(), [&] {
        const QString title = name();
        // Null is not the same as empty: a new item's name is empty but not null, and passes.
        CF_FAIL_IF(title.isNull());
        return title;
    });
}
