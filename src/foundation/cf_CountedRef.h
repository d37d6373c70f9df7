#pragma once

#include <cstdint>

// Shared owner of one object (or array) with a plain, non-atomic count kept in a separate record.
// Every handle points to a record, an empty one included; the release that takes the count to 0
// deletes the object and the record. HORef and HARef are the two instances the program uses.
template <class T, bool kArray> class cf_CountedRef
{
public:
    struct R
    {
        explicit R(T* object) : mObject(object) {}
        ~R()
        {
            destroy(mObject);
            mObject = nullptr;
        }
        R(const R&) = delete;
        R& operator=(const R&) = delete;

        static void Dec(R* record)
        {
            if (--record->mCount <= 0)
                Free(record);
        }
        // Out of line: the rare last release stays small, and the optimiser does not follow the delete
        // into the counts of handles the object itself holds.
        [[gnu::noinline]] static void Free(R* record) { delete record; }

        T* mObject;
        std::int32_t mCount = 1;
    };

    cf_CountedRef(T* object = nullptr) : mR(new R(object)) {}
    cf_CountedRef(const cf_CountedRef& other) : mR(other.mR) { ++mR->mCount; }
    ~cf_CountedRef() { R::Dec(mR); }

    cf_CountedRef& operator=(const cf_CountedRef& other)
    {
        R* const otherRecord = other.mR;
        if (otherRecord == mR)
            return *this;
        // Count the other record first: releasing ours may destroy the object that holds `other`.
        ++otherRecord->mCount;
        R::Dec(mR);
        mR = otherRecord;
        return *this;
    }

    // Adopts an object that no record owns yet; the old object goes before the new record exists.
    cf_CountedRef& operator=(T* object)
    {
        R::Dec(mR);
        mR = new R(object);
        return *this;
    }

    T* get() const { return mR->mObject; }
    T* operator->() const { return mR->mObject; }
    T& operator*() const { return *mR->mObject; }
    explicit operator bool() const { return mR->mObject != nullptr; }
    std::int32_t useCount() const { return mR->mCount; }
    bool sharesWith(const cf_CountedRef& other) const { return mR == other.mR; }

protected:
    static void destroy(T* object)
    {
        if constexpr (kArray)
            delete[] object;
        else
            delete object;
    }

    R* mR;
};
