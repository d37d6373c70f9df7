#pragma once

#include <vector>

#include "engine/type/EffectFamily.h"

// The order in which a row's cells are drawn (cells given left to right). Without split points the x
// progression decides; with them drawing starts at the cell under the start point, turns back at the
// cell under the reverse point and, at a row end, continues on the start cell's other side. With split
// points the x progression becomes the sign of start cell - reverse cell.
void OrderRowCells(std::vector<DrawingData>* cells);
