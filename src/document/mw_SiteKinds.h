#pragma once

// Registers the site kinds' classes with the site factories and gives the engine's effect objects the
// site services they ask for. Run once at start-up (DocumentStartup.cpp); running it again is harmless.
namespace mw_SiteKinds {

void install();

} // namespace mw_SiteKinds
