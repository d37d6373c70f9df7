#include <QApplication>
#include <QMainWindow>
#include <QStringList>

#include "foundation/CReportError.h"
#include "model/dm_MWModelRegistry.h"
#include "platform/Bundle.h"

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

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Plumewick"));
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
