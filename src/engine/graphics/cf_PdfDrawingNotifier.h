#pragma once

#include <QObject>

// Tells the main thread that a PDF drawing asked for without waiting has arrived, so that the views
// that drew a placeholder draw again.
class cf_PdfDrawingNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void drawingArrived();
};
