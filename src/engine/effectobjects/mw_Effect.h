#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QCborMap>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>

class EffectSiteRecord;

// The base of the objects through which the interface edits an item's effect. Every part of an effect
// is an observable property (a Q_PROPERTY with a change signal); a change also signals every property
// that depends on it. Properties can be read and written by key: keys the effect does not have read as
// the not-applicable marker, so controls bound to them show as not applicable, and writes to them are
// ignored. Main thread only.
class mw_Effect : public QObject
{
    Q_OBJECT

public:
    // What a key the effect does not have reads as.
    struct NotApplicable
    {
        friend bool operator==(NotApplicable, NotApplicable) { return true; }
    };

    // One row of a class's dependencies: the key, then the keys whose change also changes it.
    struct Dependency
    {
        const char* key;
        std::vector<const char*> affectedBy;
    };
    using DependencyRows = std::vector<Dependency>;
    using Dependents = QHash<QByteArray, QList<QByteArray>>;

    mw_Effect();
    ~mw_Effect() override;

    // Archiving: the base keeps nothing.
    virtual void initWithCoder(const QCborMap& archive);
    virtual void encodeWithCoder(QCborMap* archive) const;
    // A new object of this one's class.
    [[nodiscard]] virtual std::unique_ptr<mw_Effect> copy() const;
    // Writes the whole effect into the site record; the base has none to write.
    virtual void applyToSSite(EffectSiteRecord* site);

    QVariant valueForKey(const QString& key) const;
    void setValueForKey(const QString& key, const QVariant& value);
    static QVariant notApplicableMarker();
    static bool isNotApplicable(const QVariant& value);

    // The keys whose change also changes the key's value.
    static QSet<QString> keyPathsForValuesAffectingValueForKey(const QString& key);

protected:
    // The rows of one class added to its base's answer.
    static QSet<QString> affectingKeys(const QString& key, const DependencyRows& rows,
                                       QSet<QString> (*base)(const QString&));
    // The tables of a class and its bases turned around: for each key, the keys that change with it.
    static Dependents invert(std::initializer_list<const DependencyRows*> tables);
    // This object's class's inverted table.
    virtual const Dependents& dependents() const;

    // Signals the key and every key that depends on it, directly or through another.
    void didChangeValueForKey(const char* key);

    // False while an object is being made: nothing observes it yet, so changes go unannounced.
    bool mAnnouncesChanges = true;
};

Q_DECLARE_METATYPE(mw_Effect::NotApplicable)
