#include "foundation/sendmail.h"

#include "foundation/AEDescUtils.h"
#include "foundation/cf_Failure.h"
#include "foundation/ns_CallScript.h"
#include "platform/MailComposer.h"

namespace sendmail {

void sendMail(const QStringList& paths)
{
    sendMail(paths, QLatin1StringView(pf::MailComposer::kProgram));
}

void sendMail(const QStringList& paths, const QString& composerProgram)
{
    CF_GUARDED_VOID([&] {
        const ns_CallScript mailScript(
            ns_CallScript::Script{{QLatin1StringView(kSendMailHandler), [&](const QVariantList& parameters) {
                                       const QVariantList files = parameters.value(0).toList();
                                       return QVariant(pf::MailComposer::composeWithAttachments(
                                           AEDescUtils::listOfStringsToArray(files), composerProgram));
                                   }}});
        QVariantList files;
        for (const QString& path : paths)
            files << path;
        const QVariant started =
            mailScript.callHandler(QLatin1StringView(kSendMailHandler), {QVariant(files)});
        CF_FAIL_IF(!started.toBool());
    });
}

} // namespace sendmail
