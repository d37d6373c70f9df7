#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#ifdef PW_TEST_WIDGETS
#include <QApplication>
#endif
#include <QTemporaryDir>

namespace {

// Points HOME and the XDG folders into a private temporary folder, so tests never touch the
// user's own Documents, settings or caches.
void isolateHome(const QString& root)
{
    const QDir dir(root);
    for (const char* sub : {"config", "cache", "data", "runtime"})
        dir.mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", QFile::encodeName(root));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.filePath(QStringLiteral("runtime"))));
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    isolateHome(home.path());

#if defined(PW_TEST_NO_APPLICATION)
    // The tests make the application object themselves (they run the whole program).
#elif defined(PW_TEST_WIDGETS)
    QApplication app(argc, argv);
#else
    QGuiApplication app(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
