/*
 * Connects each listed project class to the parser for its old binary form. Install registers one
 * reader function per class, which a load can later call with a stream and an empty or existing
 * project.
 */
#include "persistence/legacy/ds_LegacyForms.h"

#include "model/dm_LegacyForm.h"
#include "model/dm_MWModelCalendar.h"
#include "model/dm_MWModelGreeting.h"
#include "model/dm_MWModelLabel.h"
#include "model/dm_MWModelPhotoCard.h"
#include "model/dm_MWModelPostcard.h"
#include "model/dm_MWModelSign.h"
#include "persistence/legacy/SCalendarDocParser.h"
#include "persistence/legacy/SGreetingDocParser.h"
#include "persistence/legacy/SLabelDocParser.h"

namespace {

template <class Project, class Parser> void InstallForm()
{
    // The lambda captures nothing and builds a new parser on each call, so no parse state carries
    // over between documents.
    pf::Service<typename dm_LegacyForm<Project>::Installation>::install(
        [](ds_InStream& stream, Project& project) { Parser(stream).Parse(project); });
}

} // namespace

void ds_LegacyForms::Install()
{
    InstallForm<dm_MWModelSign, SSignDocParser>();
    InstallForm<dm_MWModelCalendar, SCalendarDocParser>();
    InstallForm<dm_MWModelGreeting, SGreetingDocParser>();
    // Label sheets, postcards and photo cards are read as signs with label panels.
    InstallForm<dm_MWModelLabel, SLabelDocParser>();
    InstallForm<dm_MWModelPostcard, SLabelDocParser>();
    InstallForm<dm_MWModelPhotoCard, SLabelDocParser>();
}
