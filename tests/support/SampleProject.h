#pragma once

#include <memory>

#include <QByteArray>

#include "foundation/cf_String.h"

class dm_MWModel;

namespace pwtest {

// A project (a sign unless another model type is given) of `panels` pages with `sitesPerPanel`
// gradient fills each, in a few colours, sizes and angles, so that a drawn page shows them. Made the
// same way every time.
std::unique_ptr<dm_MWModel> makeSampleProject(int panels, int sitesPerPanel, OSType modelType = 0);

// The project as the native document's bytes: what a save would write (drawing its thumbnails).
QByteArray projectBytes(dm_MWModel& model);

} // namespace pwtest
