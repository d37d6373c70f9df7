#include <gtest/gtest.h>

#include <QObject>
#include <QPointer>

#include "platform/KeyValue.h"

namespace {

class Inner : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int xPos READ xPos WRITE setXPos)
    Q_PROPERTY(int bounds READ bounds)

public:
    int xPos() const { return mX; }
    void setXPos(int x) { mX = x; }
    int bounds() const { return 7; }

private:
    int mX = 0;
};

// An object with one declared property and open-ended others.
class Outer : public QObject, public kv::UndefinedKeys
{
    Q_OBJECT
    Q_PROPERTY(Inner* placement READ placement)

public:
    Inner* placement() const { return mInner; }
    QVariant valueForUndefinedKey(const QString& key) const override { return mExtra.value(key); }
    bool setValueForUndefinedKey(const QString& key, const QVariant& value) override
    {
        if (value.isValid())
            mExtra.insert(key, value);
        else
            mExtra.remove(key);
        return true;
    }

    Inner* mInner = new Inner;
    QVariantMap mExtra;

    ~Outer() override { delete mInner; }
};

TEST(KeyValue, PathsReachPropertiesOfOwnedObjectsAndUndefinedKeys)
{
    Outer outer;
    EXPECT_TRUE(kv::setValue(&outer, u"placement.xPos", 42));
    EXPECT_EQ(outer.mInner->xPos(), 42);
    EXPECT_EQ(kv::value(&outer, u"placement.xPos").toInt(), 42);

    EXPECT_FALSE(kv::setValue(&outer, u"placement.bounds", 1)) << "read-only";
    EXPECT_FALSE(kv::value(&outer, u"placement.nothing").isValid()) << "Inner has no undefined keys";
    EXPECT_FALSE(kv::value(&outer, u"nothing.xPos").isValid());

    EXPECT_TRUE(kv::setValue(&outer, u"logoItemType", 4));
    EXPECT_EQ(kv::value(&outer, u"logoItemType").toInt(), 4);
    EXPECT_TRUE(kv::setValue(&outer, u"logoItemType", QVariant()));
    EXPECT_FALSE(outer.mExtra.contains(QStringLiteral("logoItemType"))) << "no value removes the key";
}

} // namespace

#include "KeyValueTest.moc"
