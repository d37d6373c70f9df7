#pragma once

#include <functional>

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

// Calls a named handler of a script with parameters. There is no script interpreter on this
// platform: a script is a table of handlers written in C++, keyed by lower-case name, and a handler
// receives the parameter list and answers a result (an invalid QVariant for none). Failures are
// written to the console, as the callers treat a missing result as "no data".
class ns_CallScript
{
public:
    using Handler = std::function<QVariant(const QVariantList& parameters)>;
    using Script = QHash<QString, Handler>;

    // The handler run by callScript() when the script is run whole.
    static constexpr const char* kRunHandler = "run";

    ns_CallScript() = default;
    explicit ns_CallScript(Script script) : mTheScript(std::move(script)) {}

    const Script& theScript() const { return mTheScript; }
    void setTheScript(Script script) { mTheScript = std::move(script); }

    QVariant callScript() const;
    // The name is lower-cased; parameters is the list handed to the handler as its direct object.
    QVariant callScript(const QString& handlerName, const QVariantList& parameters) const;
    // Numbers become 32-bit integers, strings and lists pass as they are; any other parameter is
    // refused with a console message naming its position (from 1), and nothing is called.
    QVariant callHandler(const QString& handlerName, const QVariantList& parameters) const;

private:
    Script mTheScript;
};
