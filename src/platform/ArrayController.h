#pragma once

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include <QObject>

#include "platform/IndexSet.h"

namespace pf {

// The selection half of an array controller, shared by every element type so that views can observe it.
class ArrayControllerBase : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] virtual uint32_t count() const = 0;

    [[nodiscard]] const IndexSet& selectionIndexes() const { return mSelection; }
    // The first selected index; kNotFound when nothing is selected.
    [[nodiscard]] uint32_t selectionIndex() const { return mSelection.first(); }
    // Indexes past the end are dropped; false when that left the selection unchanged.
    bool setSelectionIndexes(const IndexSet& indexes);
    bool setSelectionIndex(uint32_t index) { return setSelectionIndexes(IndexSet(index)); }

    [[nodiscard]] bool canSelectNext() const;
    [[nodiscard]] bool canSelectPrevious() const;
    void selectNext();
    void selectPrevious();

signals:
    void selectionChanged();
    // The arranged objects changed (inserted, removed or replaced).
    void contentChanged();

protected:
    // Called after the selection indexes were replaced by the subclass.
    virtual void selectionIndexesStored() {}

    IndexSet mSelection;
};

// Mirrors a to-many relation of an owner object (arranged objects = content: no sorting or filtering) and
// keeps a selection in it. Changes go through the owner's indexed operations so that its undo and its
// observers see them; the owner's change signals come back through contentInserted/Removed/Reset.
// Objects the controller inserts become the selection; other changes keep the selected objects selected.
template <class T> class ArrayController : public ArrayControllerBase
{
public:
    using Pointer = std::shared_ptr<T>;
    using List = std::vector<Pointer>;

    struct Source
    {
        std::function<const List&()> content;
        std::function<bool(const List&, const IndexSet&)> insert;
        std::function<bool(const IndexSet&)> remove;
    };

    explicit ArrayController(Source source, QObject* parent = nullptr)
        : ArrayControllerBase(parent), mSource(std::move(source))
    {}

    [[nodiscard]] const List& arrangedObjects() const { return mSource.content(); }
    [[nodiscard]] uint32_t count() const override { return uint32_t(arrangedObjects().size()); }

    [[nodiscard]] List selectedObjects() const
    {
        List selected;
        const List& content = arrangedObjects();
        for (uint32_t index : mSelection)
            selected.push_back(content[index]);
        return selected;
    }

    bool setSelectedObjects(const List& objects) { return setSelectionIndexes(indexesOf(objects)); }

    [[nodiscard]] IndexSet indexesOf(const List& objects) const
    {
        std::unordered_set<const T*> wanted;
        for (const Pointer& object : objects)
            wanted.insert(object.get());
        IndexSet indexes;
        const List& content = arrangedObjects();
        for (uint32_t i = 0; i < content.size(); ++i) {
            if (wanted.count(content[i].get()))
                indexes.add(i);
        }
        return indexes;
    }

    bool addObject(const Pointer& object) { return addObjects({object}); }
    bool addObjects(const List& objects)
    {
        return insertObjects(objects, IndexSet::range(count(), uint32_t(objects.size())));
    }
    bool insertObject(const Pointer& object, uint32_t index)
    {
        return insertObjects({object}, IndexSet(index));
    }
    bool insertObjects(const List& objects, const IndexSet& indexes)
    {
        if (objects.empty() || objects.size() != indexes.count() || !mSource.insert(objects, indexes))
            return false;
        setSelectionIndexes(indexes);
        return true;
    }

    bool removeObjectsAtArrangedObjectIndexes(const IndexSet& indexes)
    {
        IndexSet valid = indexes.intersected(IndexSet::range(0, count()));
        return !valid.isEmpty() && mSource.remove(valid);
    }
    bool removeObjects(const List& objects)
    {
        return removeObjectsAtArrangedObjectIndexes(indexesOf(objects));
    }

    // The owner's change signals.
    void contentInserted(const IndexSet&) { contentMoved(); }
    void contentRemoved(const IndexSet&, const List&) { contentMoved(); }
    void contentReset() { contentMoved(); }

protected:
    void selectionIndexesStored() override { rememberSelection(); }

private:
    void rememberSelection()
    {
        mSelected.clear();
        const List& content = arrangedObjects();
        for (uint32_t index : mSelection)
            mSelected.insert(content[index].get());
    }

    // Finds the remembered objects again in the new content.
    void contentMoved()
    {
        IndexSet indexes;
        const List& content = arrangedObjects();
        for (uint32_t i = 0; i < content.size(); ++i) {
            if (mSelected.count(content[i].get()))
                indexes.add(i);
        }
        const bool changed = indexes != mSelection;
        mSelection = indexes;
        rememberSelection();
        emit contentChanged();
        if (changed)
            emit selectionChanged();
    }

    Source mSource;
    // Identity of the selected objects, compared only, rebuilt on every change.
    std::unordered_set<const T*> mSelected;
};

} // namespace pf
