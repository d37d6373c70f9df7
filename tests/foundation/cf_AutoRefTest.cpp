/*
 * Checks how the reference holders take, share and drop a reference, using the use count of a
 * shared_ptr as the measure: one for the test's own object and one more for each holder. Null
 * values of several types must give empty holders.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QString>
#include <QVariant>

#include "foundation/cf_AutoRef.h"
#include "foundation/ns_CFAutorelease.h"

TEST(cf_AutoRef, TakesOverRetainsAndResets)
{
    auto object = std::make_shared<int>(7);
    cf_AutoRef<std::shared_ptr<int>> holder(object); // takes over a copy
    EXPECT_EQ(object.use_count(), 2);

    holder.reset(holder.get()); // reset to the held reference keeps the count
    EXPECT_EQ(object.use_count(), 2);
    EXPECT_EQ(**holder, 7);

    {
        // Retain adds a reference and copying the holder adds another; leaving the scope must give
        // back both, and no more.
        auto retained = cf_AutoRef<std::shared_ptr<int>>::Retain(object);
        EXPECT_EQ(object.use_count(), 3);
        auto copy = retained;
        EXPECT_EQ(object.use_count(), 4);
    }
    EXPECT_EQ(object.use_count(), 2);

    holder.reset(nullptr); // reset to null releases once
    EXPECT_EQ(object.use_count(), 1);
    EXPECT_TRUE(holder.isEmpty());
}

TEST(cf_AutoRef, NullReferencesGiveEmptyHolders)
{
    EXPECT_TRUE(cf_AutoRef<QString>::Retain(QString()).isEmpty());
    EXPECT_TRUE(cf_AutoRef<QVariant>(QVariant()).isEmpty());
    EXPECT_TRUE(cf_AutoRef<std::shared_ptr<int>>(nullptr).isEmpty());
    EXPECT_FALSE(cf_AutoRef<QString>(QStringLiteral("")).isEmpty()); // empty text is still a string

    // A default holder is false as a condition, yet get() may still be called and returns a null
    // string.
    cf_AutoRef<QString> empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty.get().isNull());

    cf_AutoRef<QString> text(QStringLiteral("abc"));
    text.reset();
    EXPECT_TRUE(text.isEmpty());
}

TEST(ns_CFAutorelease, AutoreleaseHandsBackTheSameReference)
{
    auto object = std::make_shared<int>(1);
    EXPECT_EQ(ns_CFAutorelease::Autorelease(object), object);
    EXPECT_EQ(ns_CFAutorelease::Autorelease(std::shared_ptr<int>()), nullptr);

    ns_CFAutoRelease<std::shared_ptr<int>> owner(object);
    EXPECT_EQ(object.use_count(), 2);
    // Setting the reference already held must neither leak a count nor drop the object.
    owner.setCFTypeRef(owner.cfTypeRef());
    EXPECT_EQ(object.use_count(), 2);
    owner.setCFTypeRef(nullptr);
    EXPECT_EQ(object.use_count(), 1);
}
