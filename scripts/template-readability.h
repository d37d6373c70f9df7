#pragma once

// Makes the words of a designed panel readable where they are drawn: above the art, in an ink that
// stands out from the pixels behind their letters (contrast 4.5:1 under 24 pt, 3:1 from 24 pt), on a
// plate of the paper where no ink of the theme stands out from the ground.

#include <vector>

#include "foundation/HORef.h"
#include "template-themes.h"

class SPanel;
class SSite;

namespace templatereadability {

// False when a text still falls short after the plates (the panel cannot be drawn, or its words are
// drawn nowhere), with the words in `why`. The texts given a new ink are added to `recoloured`.
bool makeReadable(const HORef<SPanel>& panel, const templatethemes::Theme& theme, QString* why,
                  std::vector<HORef<SSite>>* recoloured);

} // namespace templatereadability
