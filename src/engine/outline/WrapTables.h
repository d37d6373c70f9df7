#pragma once

#include <array>
#include <cstdint>

#include "engine/outline/Outline.h"

// Polygon bookkeeping for the banded and solid effects: wrap tables (each vertex's successor and
// predecessor within its polygon, turning one way whatever the polygons' orientation), sides (runs of
// edges facing a direction, sorted back to front) and slicing (cutting the polygons to a horizontal
// band, joining the segments along the band's edges). Coordinates are read as box fractions.

struct WrapTable
{
    std::array<int16_t, Outline::kMaxVertices> successor{};
    std::array<int16_t, Outline::kMaxVertices> predecessor{}; // -1 marks a vertex sliced away
};

struct Side
{
    uint16_t first = 0;
    uint16_t last = 0;
};

struct SideArray
{
    static constexpr int kMaxSides = 96;
    std::array<Side, kMaxSides> sides{};
    int count = 0;
};

WrapTable& TheWrapTable();
SideArray& TheSideArray();

void BuildTheWrapTable(const Outline& outline);
// Also settles an unknown orientation (from the topmost vertex), rebuilding the tables when it is -1.
void BuildSafeWrapTable(Outline* outline);
// The same on halved coordinates, so that the whole unsigned range fits the angle arithmetic.
void BuildSafe64KWrapTable(Outline* outline);

// Whether the edge from one vertex to the next faces the wanted way.
using SegmentVisible = bool (*)(uint16_t from, uint16_t to);
// The sides of the polylist workspace, from its wrap tables; sides beyond 96 are dropped.
void BuildTheSideArray(SegmentVisible visible);
void AddToTheSideArray(uint16_t first, uint16_t last);
// Vertical order where two sides overlap in x: negative when a lies above b, 0 when they do not meet.
int CompareSides(const Side& a, const Side& b);
// -1 when the edge i->j lies wholly above vertex k, +1 when wholly below, else the edge's y at k's x
// minus k's y.
int CompareSegmentToPoint(uint16_t i, uint16_t j, uint16_t k);
// Orders the sides back to front.
void SortTheSideArray();

// Adds a vertex to the polylist being built; 0 or -1 at the vertex limit.
using VertexFunction = int (*)(uint16_t x, uint16_t y);
int AddVertex90Counterclockwise(uint16_t x, uint16_t y);
// Cuts the path workspace's polygons to low <= y < high (high 0xFFFF: no upper limit) into the
// polylist, shrinking the vector scales while it overflows. 0 done; 1 the segments could not be joined
// (the polylist is empty); -1 it never fitted.
int BuildSlicedPolylist(uint16_t low, uint16_t high, uint16_t code, VertexFunction vertex);
int AttemptSlicedPolylist(uint16_t low, uint16_t high, VertexFunction vertex);
