/*
 * Looks handlers up in a table of C++ functions and runs them. callHandler converts the parameters
 * and passes them to the two-argument callScript, which finds the handler by name; the callScript
 * without arguments runs one fixed handler. A failed lookup or conversion is logged and gives an
 * invalid QVariant.
 */
#include "foundation/ns_CallScript.h"

#include <QDebug>
#include <QStringList>

#include "platform/NumberValue.h"

QVariant ns_CallScript::callScript() const
{
    const auto handler = mTheScript.constFind(QLatin1StringView(kRunHandler));
    if (handler == mTheScript.constEnd()) {
        qWarning().noquote() << QStringLiteral("errorInfo = %1").arg(QStringLiteral("no run handler"));
        return {};
    }
    return (*handler)({});
}

QVariant ns_CallScript::callScript(const QString& handlerName, const QVariantList& parameters) const
{
    // Only the requested name is lower-cased, so a table key with capitals is never found.
    const auto handler = mTheScript.constFind(handlerName.toLower());
    if (handler != mTheScript.constEnd())
        return (*handler)(parameters);
    // From here on nothing is called; the parameters are turned into text just for the message.
    QStringList values;
    for (const QVariant& parameter : parameters)
        values << parameter.toString();
    qWarning().noquote() << QStringLiteral("handleName = %1\n paramStr = %2")
                                .arg(handlerName, values.join(QStringLiteral(", ")));
    return {};
}

QVariant ns_CallScript::callHandler(const QString& handlerName, const QVariantList& parameters) const
{
    QVariantList list;
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        const QVariant& parameter = parameters[i];
        if (parameter.typeId() == QMetaType::QString || parameter.typeId() == QMetaType::QVariantList) {
            list << parameter;
        } else if (pf::NumberValue::isNumber(parameter)) {
            // Fractions are cut toward zero: 2.9 becomes 2 and -2.9 becomes -2.
            const qint64 value = pf::NumberValue::isFloatingPoint(parameter)
                                     ? static_cast<qint64>(parameter.toDouble())
                                     : parameter.toLongLong();
            list << QVariant::fromValue(static_cast<qint32>(value));
        } else {
            qWarning().noquote()
                << QStringLiteral(
                       "unrecognized parameter type for parameter %1 in callHandler:withParameters:")
                       .arg(i + 1);
            // Leaving before callScript means a handler never sees a partly converted list.
            return {};
        }
    }
    return callScript(handlerName, list);
}
