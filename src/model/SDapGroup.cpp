/*
 * Builds the group element through SDapGraphic's constructor without a picture lookup.
 */
#include "model/SDapGroup.h"

SDapGroup::SDapGroup(SSite& site) : SDapGraphic(site, kGroupDrawFlags, GroupTag{}) {}
