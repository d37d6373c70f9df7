/*
 * Holds the look of captions and the slot for the shared instance. Callers of getInstance share
 * ownership, so an instance replaced through setInstance lives on until they let go of it.
 */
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

brw_DescriptiveTextAttributes::brw_DescriptiveTextAttributes(Attributes attributes)
    : mAttributes(std::move(attributes))
{}

const brw_DescriptiveTextAttributes::Attributes& brw_DescriptiveTextAttributes::getAttributes() const
{
    // Filled once and kept: a later change of palette or system font does not alter this instance.
    if (!mAttributes)
        mAttributes = Attributes{QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont),
                                 QApplication::palette().color(QPalette::Text),
                                 QApplication::palette().color(QPalette::Base)};
    return *mAttributes;
}

std::shared_ptr<const brw_DescriptiveTextAttributes> brw_DescriptiveTextAttributes::getInstance()
{
    return shared();
}

void brw_DescriptiveTextAttributes::setInstance(std::shared_ptr<const brw_DescriptiveTextAttributes> instance)
{
    shared() = std::move(instance);
}
