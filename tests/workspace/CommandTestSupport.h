#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>

#include "document/mw_DocumentCommands.h"
#include "workspace/WorkspaceTestSupport.h"
#include "workspace/mw_WindowController.h"
#include "workspace/mw_WindowServices.h"

namespace wstest {

// A usage event as recorded: type, identifier, message.
using UsageEvent = std::tuple<int, int, QString>;

// Empties the window services and records the usage events for a test; each override lasts until the
// test ends, a later one of the same service winning, and the services before the test come back.
class FakeServices
{
public:
    FakeServices()
    {
        using namespace mw_WindowServices;
        override<PromptForUrl>(nullptr);
        override<BasicShapePath>(nullptr);
        override<TakePicture>(nullptr);
        override<PickCalendarDate>(nullptr);
        override<BrandWebSite>(nullptr);
        override<OpenUrl>(nullptr);
        override<mw_DocumentCommands::RecordEvent>(
            [this](int type, int id, const QString& message) { events.emplace_back(type, id, message); });
    }
    ~FakeServices()
    {
        while (!mScopes.empty())
            mScopes.pop_back();
    }
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    template <class S> void override(typename S::Type value)
    {
        mScopes.push_back(std::make_shared<pf::ServiceOverride<S>>(std::move(value)));
    }

    std::vector<UsageEvent> events;

private:
    std::vector<std::shared_ptr<void>> mScopes;
};

// An editing window on a document whose first page holds fills named A, B, C ... bottom first.
class CommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        document = emptyDocument(2);
        for (int i = 0; i < sitesOnPage(); ++i) {
            const auto site = addFill(panel(), {400.0 + 300 * i, 500.0 + 200 * i}, QSize(512, 256));
            names[site.get()] = char('A' + i);
        }
        forgetUndo(*document);
        window = showWindow(*document);
    }

    // A fresh document and window, for tables of cases that each start from the same page.
    void rebuild()
    {
        window.reset();
        document.reset();
        names.clear();
        CommandTest::SetUp();
    }

    [[nodiscard]] virtual int sitesOnPage() const { return 5; }
    [[nodiscard]] mw_Panel& panel() const { return *document->panels()[0]; }
    [[nodiscard]] pf::UndoManager& undo() const { return *document->undoManager(); }
    [[nodiscard]] std::shared_ptr<mw_Site> site(char name) const
    {
        for (const auto& site : panel().sites()) {
            const auto found = names.find(site.get());
            if (found != names.end() && found->second == name)
                return site;
        }
        return nullptr;
    }
    // The page's sites bottom first by name; '?' for a site the test did not name.
    [[nodiscard]] std::string order() const
    {
        std::string text;
        for (const auto& site : panel().sites()) {
            const auto found = names.find(site.get());
            text += found == names.end() ? '?' : found->second;
        }
        return text;
    }
    [[nodiscard]] std::string selected() const
    {
        std::string text;
        for (const auto& site : window->selection().selectedSites()) {
            const auto found = names.find(site.get());
            text += found == names.end() ? '?' : found->second;
        }
        return text;
    }
    void select(const std::string& which)
    {
        mw_SiteList sites;
        for (char name : which)
            sites.push_back(site(name));
        window->selection().sites().setSelectedObjects(sites);
    }
    // Runs a command as a menu item would, then ends the event.
    bool perform(const char* id, const QVariant& argument = {})
    {
        const bool done = window->tryToPerform(QString::fromLatin1(id), argument);
        undo().closeEventGroup();
        return done;
    }

    FakeServices services;
    std::unique_ptr<mw_Document> document;
    std::unique_ptr<mw_WindowController> window;
    std::map<const mw_Site*, char> names;
};

} // namespace wstest
