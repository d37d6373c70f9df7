#pragma once

#include <QImage>

// The chooser cells' preview button: its picture, opacity and corner, read once from the interface
// configuration ("ChooseProject.previewButtonImageName", "...Opacity", "...Location").
class cp_BrowseItemCellDefaults
{
public:
    static constexpr char kImageNameKeyPath[] = "ChooseProject.previewButtonImageName";
    static constexpr char kOpacityKeyPath[] = "ChooseProject.previewButtonOpacity";
    static constexpr char kLocationKeyPath[] = "ChooseProject.previewButtonLocation";
    // Bottom right: the location is 3 x row + column over rows top, middle, bottom and columns left,
    // centre, right.
    static constexpr unsigned kDefaultLocation = 8;

    static const cp_BrowseItemCellDefaults& GetInstance();

    // Reads the configuration now (the shared instance does so once).
    cp_BrowseItemCellDefaults();

    [[nodiscard]] const QImage& buttonImage() const { return mImage; }
    [[nodiscard]] float buttonOpacity() const { return mOpacity; }
    [[nodiscard]] unsigned buttonLocation() const { return mLocation; }
    // The button's rectangle of the given size in the container, at the configured corner.
    [[nodiscard]] static QRect placeButton(QSize button, const QRect& container, unsigned location);

    // The built-in button picture: a round magnifier.
    [[nodiscard]] static QImage defaultButtonImage();

private:
    QImage mImage;
    float mOpacity = 1.0f;
    unsigned mLocation = kDefaultLocation;
};
