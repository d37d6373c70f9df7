// The yardstick of the start-up benchmark: a Qt Widgets program that shows one empty window and reports
// it the way Plumewick does.
#include <QApplication>
#include <QWidget>

#include "app/mw_FirstWindowReporter.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    mw_FirstWindowReporter firstWindow;
    app.installEventFilter(&firstWindow);
    QWidget window;
    window.resize(640, 400);
    window.show();
    return QApplication::exec();
}
