#pragma once

#include <optional>
#include <utility>

// Retain/release policy for the values a cf_AutoRef holds. Qt values are implicitly shared and
// std::shared_ptr is counted, so retaining is taking a copy and releasing is dropping it.
// A value that reports itself null (isNull(), an invalid QVariant, an empty shared_ptr) is no reference.
template <class T> struct cf_Traits
{
    static bool isNull(const T& ref)
    {
        if constexpr (requires { ref.isNull(); })
            return ref.isNull();
        else if constexpr (requires { ref.isValid(); })
            return !ref.isValid();
        else if constexpr (requires { static_cast<bool>(ref); })
            return !static_cast<bool>(ref);
        else
            return false;
    }
    static T retain(const T& ref) { return ref; }
    static void release(std::optional<T>& slot) { slot.reset(); }
};

// Holds one reference or nothing. Construction takes a reference over; reset() retains the new
// reference before releasing the old one, so resetting to the held reference keeps it alive.
template <class T, class Traits = cf_Traits<T>> class cf_AutoRef
{
public:
    cf_AutoRef() = default;
    cf_AutoRef(T ref)
    {
        if (!Traits::isNull(ref))
            m_refObject.emplace(std::move(ref));
    }
    cf_AutoRef(const cf_AutoRef& other) { resetFrom(other.m_refObject); }
    cf_AutoRef& operator=(const cf_AutoRef& other)
    {
        resetFrom(other.m_refObject);
        return *this;
    }
    ~cf_AutoRef() { Traits::release(m_refObject); }

    void reset(const T& ref)
    {
        std::optional<T> retained;
        if (!Traits::isNull(ref))
            retained.emplace(Traits::retain(ref));
        Traits::release(m_refObject);
        m_refObject = std::move(retained);
    }
    void reset() { Traits::release(m_refObject); }

    // A holder with its own count on a reference that the caller does not own.
    static cf_AutoRef Retain(const T& ref)
    {
        cf_AutoRef holder;
        holder.reset(ref);
        return holder;
    }

    bool isEmpty() const { return !m_refObject.has_value(); }
    explicit operator bool() const { return m_refObject.has_value(); }

    // The held reference; a null (default) value when empty.
    const T& get() const { return m_refObject ? *m_refObject : nullValue(); }
    const T& operator*() const { return get(); }
    const T* operator->() const { return &get(); }

private:
    void resetFrom(const std::optional<T>& ref)
    {
        if (ref)
            reset(*ref);
        else
            reset();
    }
    static const T& nullValue()
    {
        static const T value{};
        return value;
    }

    std::optional<T> m_refObject;
};
