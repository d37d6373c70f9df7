#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QStringList>
#include <QUrl>

#include "document/mw_Document.h"
#include "foundation/CReportError.h"
#include "model/dm_MWModelRegistry.h"
#include "model/ds_DocumentTypes.h"
#include "platform/Bundle.h"
#include "platform/DocumentController.h"
#include "platform/ui/WidgetDocumentInteraction.h"
#include "printing/prn_PrintService.h"
#include "printing/ui_DocumentSettings.h"
#include "workspace/mw_PanelPreviewWindow.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plumewick"));
    QApplication::setApplicationVersion(pf::Bundle::main().version());

    // Alt (Option) held at launch, or --debug, turns the troubleshooting log on.
    const bool debug = QApplication::arguments().contains(QStringLiteral("--debug")) ||
                       QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    if (debug) {
        CReportError::InitErrorReporting(
            pf::Bundle::main().infoValue(QStringLiteral("ErrorLogFilename")).toString());
        CReportError::EnableErrorReporting();
    } else {
        CReportError::DisableErrorReporting();
    }

    ds_DocumentTypes::Install(&dm_MWModelRegistry::TheRegistry());

    pf::WidgetDocumentInteraction interaction;
    pf::DocumentInteraction::install(&interaction);
    pf::DocumentController controller;
    controller.registerFactory(controller.defaultType(), [] { return std::make_unique<mw_Document>(); });
    mw_Document::setWindowFactory([&controller](mw_Document& document) {
        auto* window = new mw_PanelPreviewWindow(document, &controller);
        // Document Setup... and Print... (Ctrl+P), also in the window's context menu.
        auto* setup = new QAction(QObject::tr("Document Setup…"), window);
        window->addAction(setup);
        QObject::connect(setup, &QAction::triggered, window,
                         [&document, window] { ui_DocumentSettings::editDocumentSettings(document, window); });
        auto* print = new QAction(QObject::tr("Print…"), window);
        print->setShortcut(QKeySequence::Print);
        window->addAction(print);
        window->setContextMenuPolicy(Qt::ActionsContextMenu);
        QObject::connect(print, &QAction::triggered, window,
                         [&document, window] { prn_PrintService::printDocument(document, window); });
    });

    // Files named on the command line open as documents.
    QStringList files = QApplication::arguments().mid(1);
    files.removeIf([](const QString& argument) { return argument.startsWith(u'-'); });
    for (const QString& file : files)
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
