/*
 * Drops selected indexes past the end and signals only real changes; stepping moves to a single
 * index beside the first selected one.
 */
#include "platform/ArrayController.h"

namespace pf {

bool ArrayControllerBase::setSelectionIndexes(const IndexSet& indexes)
{
    const IndexSet valid = indexes.intersected(IndexSet::range(0, count()));
    if (valid == mSelection)
        return false;
    mSelection = valid;
    // Runs before the signal, so observers find the subclass's record up to date.
    selectionIndexesStored();
    emit selectionChanged();
    return true;
}

bool ArrayControllerBase::canSelectNext() const
{
    return !mSelection.isEmpty() && mSelection.first() + 1 < count();
}

bool ArrayControllerBase::canSelectPrevious() const
{
    return !mSelection.isEmpty() && mSelection.first() > 0;
}

void ArrayControllerBase::selectNext()
{
    // From {1, 3} of 5 objects, this selects {2} alone.
    if (canSelectNext())
        setSelectionIndex(mSelection.first() + 1);
}

void ArrayControllerBase::selectPrevious()
{
    if (canSelectPrevious())
        setSelectionIndex(mSelection.first() - 1);
}

} // namespace pf
