#include "editors/ui_CRBWImageView.h"

#include <QMouseEvent>

ui_CRBWImageView::ui_CRBWImageView(QWidget* parent) : QLabel(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

ui_CRBWImageView::~ui_CRBWImageView() = default;

void ui_CRBWImageView::mousePressEvent(QMouseEvent* event)
{
    // Ignored, the press goes on to the parents and reaches the window.
    event->ignore();
}
