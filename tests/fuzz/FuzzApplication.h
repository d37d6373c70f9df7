#pragma once

#include <QGuiApplication>

// The application of a target that lays out text or draws: offscreen, and quiet, since the readers warn
// about every damage and the fuzzer needs no console.
inline void startQuietGuiApplication(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QGuiApplication application(*argc, *argv);
}
