#pragma once

#include <QProxyStyle>

class QStyleOptionToolBar;

namespace pf {

// The application's style around the platform's own (see InterfaceFont::keepApartFromLayoutFonts):
// - menu items are drawn with a style strategy no project font carries, which gives them font engines
//   of their own;
// - the bars' extension buttons draw their chevrons (the base style's are image files, whose first read
//   loads every image-format plugin);
// - a tool bar's background is drawn by the base style once per size and look and copied after: its
//   lines reach the raster engine a few pixels at a time, each batch handed to Qt's thread pool, which
//   made the background cost more than the bar's buttons.
class InterfaceStyle : public QProxyStyle
{
public:
    static constexpr char kName[] = "plumewickInterface";

    // Takes ownership of `base`.
    explicit InterfaceStyle(QStyle* base);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override;

private:
    void drawToolBar(const QStyleOptionToolBar& bar, QPainter* painter, const QWidget* widget) const;
};

} // namespace pf
