#pragma once

#include <cstdint>

// The model's one check of an engine result. Success and "nothing to draw" pass; an abort is
// reported and thrown as uint16_t; charting errors and invalid data are reported and pass; anything
// else is thrown as int16_t without a report. The site operation that called the engine catches.
void CheckDapResult(uint16_t result);
