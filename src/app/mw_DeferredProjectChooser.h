#pragma once

#include <functional>
#include <memory>

#include "document/mw_ProjectChooser.h"

// Stands in for the project chooser and makes it the first time it is used: building the chooser's window
// would be the largest job before the Welcome window, and a launch needs it only once the person
// asks for a template.
class mw_DeferredProjectChooser : public mw_ProjectChooser
{
public:
    using Factory = std::function<std::unique_ptr<mw_ProjectChooser>()>;

    explicit mw_DeferredProjectChooser(Factory make);
    ~mw_DeferredProjectChooser() override;
    mw_DeferredProjectChooser(const mw_DeferredProjectChooser&) = delete;
    mw_DeferredProjectChooser& operator=(const mw_DeferredProjectChooser&) = delete;

    void setRootCollection(Collection collection) override;
    void setShowItemTitles(bool show) override;
    void showWindow() override;
    [[nodiscard]] QUrl selectedItemUrl() const override;
    void hideChooseProject() override;

    // The chooser, once made; null before its first use.
    [[nodiscard]] mw_ProjectChooser* made() const { return mChooser.get(); }

private:
    mw_ProjectChooser& chooser();

    Factory mMake;
    std::unique_ptr<mw_ProjectChooser> mChooser;
};
