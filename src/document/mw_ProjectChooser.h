#pragma once

#include <QUrl>

// The window in which a person picks a template to start a project from (the content collections
// provide it). The document controller shows it on a collection and, when the person opens the
// selected item, makes a new project from that template.
class mw_ProjectChooser
{
public:
    enum class Collection
    {
        Blanks,      // the blank templates
        Predesigned, // the ready-made templates
    };

    virtual ~mw_ProjectChooser() = default;

    virtual void setRootCollection(Collection collection) = 0;
    virtual void setShowItemTitles(bool show) = 0;
    virtual void showWindow() = 0;
    // The selected template file; empty when nothing is selected.
    [[nodiscard]] virtual QUrl selectedItemUrl() const = 0;
    // Clears the search, keeps the chooser's settings and hides it.
    virtual void hideChooseProject() = 0;
};
