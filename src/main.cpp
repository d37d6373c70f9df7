#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTextStream>
#include <QUrl>

#include <cstdio>

#include "app/PreferencesDefaultsKeys.h"
#include "app/mw_CommandLineEntry.h"
#include "app/mw_LaunchOptions.h"

#include "document/mw_Document.h"
#include "foundation/CReportError.h"
#include "model/dm_MWModelRegistry.h"
#include "model/ds_DocumentTypes.h"
#include "platform/Bundle.h"
#include "platform/DocumentController.h"
#include "platform/ui/WidgetDocumentInteraction.h"
#include "workspace/mw_PanelPreviewWindow.h"

namespace {

// Prints the text of --help or --version.
int PrintHelpOrVersion(mw_LaunchOptions::Request request)
{
    QTextStream out(stdout);
    if (request == mw_LaunchOptions::Request::Help)
        out << mw_LaunchOptions::helpText();
    else
        out << "Plumewick " << pf::Bundle::main().version() << '\n';
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    {
        QStringList raw;
        for (int i = 0; i < argc; ++i)
            raw << QString::fromLocal8Bit(argv[i]);
        const auto request = mw_LaunchOptions::parse(raw, QProcessEnvironment()).request;
        if (request == mw_LaunchOptions::Request::Help || request == mw_LaunchOptions::Request::Version)
            return PrintHelpOrVersion(request);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plumewick"));
    QApplication::setApplicationVersion(pf::Bundle::main().version());

    // Held keys count only where the display reports them before the first window.
    const Qt::KeyboardModifiers held = QGuiApplication::platformName() == QLatin1String("xcb")
                                           ? QGuiApplication::queryKeyboardModifiers()
                                           : Qt::KeyboardModifiers();
    const mw_LaunchOptions options =
        mw_LaunchOptions::parse(QApplication::arguments(), QProcessEnvironment::systemEnvironment(), held);
    if (options.request == mw_LaunchOptions::Request::UsageError) {
        QTextStream(stderr) << "plumewick: " << options.error << "\n\n" << mw_LaunchOptions::helpText();
        return mw_CommandLineEntry::kExitUsage;
    }
    if (options.request != mw_LaunchOptions::Request::Run)
        return PrintHelpOrVersion(options.request);

    if (options.debugMode) {
        CReportError::InitErrorReporting(
            pf::Bundle::main().infoValue(QStringLiteral("ErrorLogFilename")).toString());
        CReportError::EnableErrorReporting();
    } else {
        CReportError::DisableErrorReporting();
    }

    // Designer mode lasts one launch: the flag is rewritten every time.
    PreferencesDefaultsKeys::standard().setDesignerMode(options.designerMode);
    PreferencesDefaultsKeys::standard().registerDefaults();

    ds_DocumentTypes::Install(&dm_MWModelRegistry::TheRegistry());

    if (options.isCommandLineMode()) {
        QTextStream errors(stderr);
        return mw_CommandLineEntry().run(options, errors);
    }

    pf::WidgetDocumentInteraction interaction;
    pf::DocumentInteraction::install(&interaction);
    pf::DocumentController controller;
    controller.registerFactory(controller.defaultType(), [] { return std::make_unique<mw_Document>(); });
    mw_Document::setWindowFactory(
        [&controller](mw_Document& document) { new mw_PanelPreviewWindow(document, &controller); });

    // Files named on the command line open as documents.
    for (const QString& file : options.files)
        controller.openDocumentWithContentsOfUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));

    QMainWindow window;
    if (controller.documents().empty()) {
        window.setWindowTitle(QStringLiteral("Plumewick"));
        window.resize(1024, 768);
        window.show();
    }
    const int result = app.exec();
    pf::DocumentInteraction::install(nullptr);
    return result;
}
