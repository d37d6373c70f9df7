#include "collections/brw_DescriptiveTextAttributes.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>

namespace {

std::shared_ptr<const brw_DescriptiveTextAttributes>& shared()
{
    static std::shared_ptr<const brw_DescriptiveTextAttributes> instance;
    return instance;
}

} // namespace

brw_DescriptiveTextAttributes::brw_DescriptiveTextAttributes()
    : mAttributes{QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont),
                  QApplication::palette().color(QPalette::Text),
                  QApplication::palette().color(QPalette::Base)}
{}

brw_DescriptiveTextAttributes::brw_DescriptiveTextAttributes(Attributes attributes)
    : mAttributes(std::move(attributes))
{}

std::shared_ptr<const brw_DescriptiveTextAttributes> brw_DescriptiveTextAttributes::getInstance()
{
    return shared();
}

void brw_DescriptiveTextAttributes::setInstance(std::shared_ptr<const brw_DescriptiveTextAttributes> instance)
{
    shared() = std::move(instance);
}
