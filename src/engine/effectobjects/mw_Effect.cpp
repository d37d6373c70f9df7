/*
 * Gives effect objects access to their properties by name and spreads change signals along a
 * dependency table. Reads and writes by key go through Qt's meta object, so properties declared in
 * a subclass are reached without code here. Rows state what a key depends on; invert turns them
 * around, and didChangeValueForKey follows the result, obtained from the virtual dependents(),
 * from a changed key to what is derived from it.
 */
#include "engine/effectobjects/mw_Effect.h"

#include <QMetaProperty>

mw_Effect::mw_Effect() = default;
mw_Effect::~mw_Effect() = default;

void mw_Effect::initWithCoder(const QCborMap&) {}

void mw_Effect::encodeWithCoder(QCborMap*) const {}

std::unique_ptr<mw_Effect> mw_Effect::copy() const
{
    return std::make_unique<mw_Effect>();
}

void mw_Effect::applyToSSite(EffectSiteRecord*) {}

QVariant mw_Effect::notApplicableMarker()
{
    return QVariant::fromValue(NotApplicable());
}

bool mw_Effect::isNotApplicable(const QVariant& value)
{
    // The marker carries no data, so its type alone identifies it.
    return value.metaType() == QMetaType::fromType<NotApplicable>();
}

QVariant mw_Effect::valueForKey(const QString& key) const
{
    const QByteArray name = key.toLatin1();
    // Only declared properties count: property() by itself would also answer for dynamic ones, and
    // would give an unknown name an invalid variant instead of the marker.
    if (metaObject()->indexOfProperty(name.constData()) < 0)
        return notApplicableMarker();
    return property(name.constData());
}

void mw_Effect::setValueForKey(const QString& key, const QVariant& value)
{
    const QByteArray name = key.toLatin1();
    const int index = metaObject()->indexOfProperty(name.constData());
    // Without the index test, setProperty would create a dynamic property for an unknown name.
    if (index < 0 || !metaObject()->property(index).isWritable())
        return;
    setProperty(name.constData(), value);
}

QSet<QString> mw_Effect::keyPathsForValuesAffectingValueForKey(const QString&)
{
    return {};
}

QSet<QString> mw_Effect::affectingKeys(const QString& key, const DependencyRows& rows,
                                       QSet<QString> (*base)(const QString&))
{
    // The base's keys come first and this class's rows are added to them. Only direct dependencies
    // are collected; what affects an affecting key is not followed.
    QSet<QString> keys = base(key);
    for (const Dependency& row : rows)
        if (key == QLatin1String(row.key))
            for (const char* affecting : row.affectedBy)
                keys.insert(QString::fromLatin1(affecting));
    return keys;
}

// A row "plain" affected by "modifiers" and "bold" becomes two entries: modifiers leads to plain,
// and bold leads to plain.
mw_Effect::Dependents mw_Effect::invert(std::initializer_list<const DependencyRows*> tables)
{
    Dependents dependents;
    for (const DependencyRows* rows : tables)
        for (const Dependency& row : *rows)
            for (const char* affecting : row.affectedBy) {
                QList<QByteArray>& keys = dependents[QByteArray(affecting)];
                // The same pair may occur in several tables or rows; it is kept once.
                if (!keys.contains(QByteArray(row.key)))
                    keys.append(QByteArray(row.key));
            }
    return dependents;
}

const mw_Effect::Dependents& mw_Effect::dependents() const
{
    static const Dependents none;
    return none;
}

void mw_Effect::didChangeValueForKey(const char* key)
{
    if (!mAnnouncesChanges)
        return;
    const Dependents& table = dependents();
    QList<QByteArray> pending{QByteArray(key)};
    // Dependencies may run in circles, as colours and colour sets do in the message effect.
    // Remembering the keys already handled ends the walk and signals each one at most once per
    // change.
    QSet<QByteArray> signalled;
    while (!pending.isEmpty()) {
        const QByteArray next = pending.takeFirst();
        if (signalled.contains(next))
            continue;
        signalled.insert(next);
        const int index = metaObject()->indexOfProperty(next.constData());
        // A key without a property or a change signal still passes the change on to its dependents
        // below.
        if (index >= 0) {
            const QMetaProperty property = metaObject()->property(index);
            // The signal is invoked without arguments, so it must not need any. The direct
            // connection runs it before the walk goes on.
            if (property.hasNotifySignal())
                property.notifySignal().invoke(this, Qt::DirectConnection);
        }
        pending.append(table.value(next));
    }
}
