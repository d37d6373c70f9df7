#pragma once

#include <functional>
#include <memory>

#include <QImage>
#include <QString>
#include <QVariantMap>

class col_Item;

// One template as the chooser's grid shows it: its identity, its picture at 512 pixels, its title
// (outside designer mode without a numeric sorting prefix such as "01 "), and what the preview needs:
// model type, panel count, whether it is a blank template. Any thread may ask for the pictures.
class cp_BrowseItem
{
public:
    static constexpr int kDefaultImageSize = 512;

    // Records whether designer mode is on now (main thread).
    explicit cp_BrowseItem(std::shared_ptr<col_Item> target);
    cp_BrowseItem(std::shared_ptr<col_Item> target, bool designerMode);

    [[nodiscard]] const std::shared_ptr<col_Item>& target() const { return mItem; }

    [[nodiscard]] QString imageUID() const;
    [[nodiscard]] QImage imageRepresentation() const;
    // imageRepresentation as work for another thread, which reads no item when it runs.
    [[nodiscard]] std::function<QImage()> imageLoader() const;
    [[nodiscard]] QImage imageRepresentationWithParameters(const QVariantMap& parameters) const;
    [[nodiscard]] QString imageTitle() const;
    [[nodiscard]] static QString titleForName(const QString& name, bool designerMode);

    [[nodiscard]] QString modelType() const;
    [[nodiscard]] int panelCount() const;
    [[nodiscard]] bool isModelType(const QString& type) const { return modelType() == type; }
    [[nodiscard]] bool isMemberOfBlanks() const;

private:
    std::shared_ptr<col_Item> mItem;
    bool mDesignerMode;
};
