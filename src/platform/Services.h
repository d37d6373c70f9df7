#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include <QDebug>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace pf {

// Where a lower folder needs a higher one, the lower declares the service and the higher installs its
// implementation at start-up. A service is a type naming what it holds (a function or an interface
// pointer) and how it is listed:
//
//     struct mw_DocumentWindowFactory : pf::ServiceOf<std::function<void(mw_Document&)>>
//     {
//         static constexpr char kName[] = "mw_DocumentWindowFactory";
//     };
//
// and optionally `static Type initial()` for a default the program may replace. Every service the
// linked program uses is enrolled before main, so ServiceRegistry lists them all and start-up can
// check that none is missing. Installed on the main thread at start-up; tests override them for a scope.
template <class T> struct ServiceOf
{
    using Type = T;
};

// Declares the service `Name` that holds a function of the signature, listed as "scope::Name".
#define PF_FUNCTION_SERVICE(scope, Name, ...)                                                                \
    struct Name : ::pf::ServiceOf<std::function<__VA_ARGS__>>                                                \
    {                                                                                                        \
        static constexpr char kName[] = #scope "::" #Name;                                                   \
    }

class ServiceRegistry
{
public:
    struct Entry
    {
        QString name;
        bool installed = false;
    };

    // Every enrolled service and whether it is installed, by name.
    [[nodiscard]] static std::vector<Entry> list()
    {
        std::vector<Entry> result;
        for (const Slot& slot : enrolled())
            result.push_back({QString::fromLatin1(slot.name), slot.installed()});
        std::sort(result.begin(), result.end(),
                  [](const Entry& a, const Entry& b) { return a.name < b.name; });
        return result;
    }
    [[nodiscard]] static QStringList missing()
    {
        QStringList names;
        for (const Entry& entry : list())
            if (!entry.installed)
                names << entry.name;
        return names;
    }
    // Logs each service that is not installed, and stops debug builds; true when all are.
    static bool checkComplete()
    {
        const QStringList names = missing();
        for (const QString& name : names)
            qCritical().noquote() << "service not installed at start-up:" << name;
        Q_ASSERT_X(names.isEmpty(), "pf::ServiceRegistry::checkComplete", "a service is not installed");
        return names.isEmpty();
    }

    static bool enroll(const char* name, bool (*installed)())
    {
        enrolled().push_back({name, installed});
        return true;
    }

private:
    struct Slot
    {
        const char* name;
        bool (*installed)();
    };
    static std::vector<Slot>& enrolled()
    {
        static std::vector<Slot> all;
        return all;
    }
};

template <class S> class ServiceOverride;

// The installed implementation of service S. An interface pointer is held atomically, so workers may
// read it while tests replace it.
template <class S> class Service
{
public:
    using Type = typename S::Type;

    // A copy of a pointer, a reference to a function.
    [[nodiscard]] static decltype(auto) get()
    {
        if constexpr (kAtomic)
            return slot().load();
        else
            return static_cast<const Type&>(slot());
    }
    [[nodiscard]] static bool installed() { return static_cast<bool>(get()); }
    // For the life of the program; a scope that restores what was there is a ServiceOverride.
    static void install(Type value) { replace(std::move(value)); }

private:
    friend class ServiceOverride<S>;
    static constexpr bool kAtomic = std::is_pointer_v<Type>;
    using Storage = std::conditional_t<kAtomic, std::atomic<Type>, Type>;

    static Type replace(Type value)
    {
        if constexpr (kAtomic)
            return slot().exchange(value);
        else
            return std::exchange(slot(), std::move(value));
    }
    static Storage& slot()
    {
        static_cast<void>(sEnrolled);
        static Storage value{initial()};
        return value;
    }
    static Type initial()
    {
        if constexpr (requires { S::initial(); })
            return S::initial();
        else
            return Type();
    }

    static inline const bool sEnrolled = ServiceRegistry::enroll(S::kName, &Service::installed);
};

// The installed implementation of service S (empty when none is).
template <class S> [[nodiscard]] decltype(auto) service()
{
    return Service<S>::get();
}

// Installs an implementation of S for the life of the scope, then restores the one before.
template <class S> class ServiceOverride
{
public:
    explicit ServiceOverride(typename S::Type value) : mSaved(Service<S>::replace(std::move(value))) {}
    ~ServiceOverride() { Service<S>::replace(std::move(mSaved)); }
    ServiceOverride(const ServiceOverride&) = delete;
    ServiceOverride& operator=(const ServiceOverride&) = delete;

private:
    typename S::Type mSaved;
};

} // namespace pf
