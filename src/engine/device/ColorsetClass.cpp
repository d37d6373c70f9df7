/*
 * Holds the fixed records that tell the colour-set loader how to fill and transform the slots of
 * each class, and the array that maps a class index to its record. A caller gets a record from
 * ColorsetClassAt, then pairs each slot code with the row byte at the same index. Several records
 * read the same table with different offsets and codes, and several indexes share one record, so
 * changing a table or a record can affect more than one class.
 */
#include "engine/device/ColorsetClass.h"

#include <array>
#include <numeric>

#include "engine/device/ColorsetTables.h"

// The position is worked out in signed long so that an offset of -1 can be tested before the cast
// to size_t. For strata_6_class, set 1 and index 0 give 2 + 2 * 1 * 12 + 0 = 26.
uint8_t ColorsetClass::rowByte(int set, int index) const
{
    const long position = long(tableOffset) + 2L * set * stride + index;
    return position >= 0 && size_t(position) < table.size() ? table[size_t(position)] : 0;
}

namespace {

using namespace ColorsetTables;

// Both ends are included, so range(4, 21) gives 18 codes. from must not exceed to.
std::vector<uint8_t> range(uint8_t from, uint8_t to)
{
    std::vector<uint8_t> codes(size_t(to - from + 1));
    std::iota(codes.begin(), codes.end(), from);
    return codes;
}

std::vector<uint8_t> join(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> codes;
    for (const std::vector<uint8_t>& part : parts)
        codes.insert(codes.end(), part.begin(), part.end());
    return codes;
}

// Slot 0 is fixed at 70 - 69 = 1, the fifteen middle slots at 0, and only slot 16 takes a set
// colour.
std::vector<uint8_t> transform2Codes()
{
    std::vector<uint8_t> codes(17, 69);
    codes.front() = 70;
    codes.back() = 2;
    return codes;
}

// Each record: surfaces, stride, table, offset, step, first, last, slot codes.
const ColorsetClass plain_1_class{4, 2, plain_colorset_data, 0, 1, 2, 3, {2, 3}};
// Below class 41 the codes begin at slot 2, so their number is surfaces - 2: here three codes fill
// slots 2 to 4. Slot 4 is fixed at 86 - 69 = 17 and lies outside the transform slots 2 and 3.
const ColorsetClass strata_2_class{5, 3, outlines_2_colorset_data, 0, 1, 2, 3, {2, 13, 86}};
// Offset 2 skips the first two bytes of each row, so slot 2 gets the byte that plus_6_class puts
// in slot 4.
const ColorsetClass strata_6_class{9, 12, plus_6_plus_outline_colorset_data, 2, 1,
                                   2, 7,  {5, 8, 11, 14, 17, 20, 69}};
const ColorsetClass strata_18_class{21, 21, plus_18_plus_outline_colorset_data, 2, 1,
                                    2,  19, join({range(4, 21), {69}})};
// Codes 26 and 36 replace a set colour of 0 with 17 in slots 3 and 4, the two transform slots.
// Slot 2 takes its byte unchanged and is left out of the transforms.
const ColorsetClass outlines_2_class{5, 3, outlines_2_colorset_data, 0, 1, 3, 4, {2, 26, 36}};
const ColorsetClass outlines_3_class{6, 5, plus_2_plus_outline_colorset_data, 0, 1, 3, 5, {2, 30, 36, 41}};
const ColorsetClass outlines_4_class{
    7, 5, plus_2_plus_outline_colorset_data, 0, 1, 3, 6, {2, 29, 33, 38, 45}};
const ColorsetClass outlines_5_class{
    8, 12, plus_6_plus_outline_colorset_data, 0, 1, 3, 7, {2, 29, 32, 36, 39, 42}};
const ColorsetClass outlines_6_class{9, 12, plus_6_plus_outline_colorset_data, 0, 1,
                                     3, 8,  {2, 28, 31, 34, 37, 40, 43}};
const ColorsetClass outlines_7_class{10, 12, plus_6_plus_outline_colorset_data, 0, 1,
                                     3,  9,  {2, 26, 28, 31, 34, 37, 40, 43}};
const ColorsetClass outlines_8_class{11, 12, plus_6_plus_outline_colorset_data,  0, 1,
                                     3,  10, {2, 26, 28, 31, 34, 37, 40, 43, 45}};
const ColorsetClass strata_4_class{7, 12, plus_6_plus_outline_colorset_data, 2, 1, 2, 5, {6, 11, 15, 19, 69}};
// Twelve codes use the row's bytes 0 to 11 for slots 2 to 13, the three codes of 0 being plain set
// colours. Only slots 4 to 9 are transformed.
const ColorsetClass balloon_class{14, 12, plus_6_plus_outline_colorset_data,        0, 1,
                                  4,  9,  {2, 3, 5, 8, 11, 14, 17, 20, 22, 0, 0, 0}};
// Step 2 makes slots 2 and 4 the transform slots; slot 3 between them keeps its colour.
const ColorsetClass plus_1_class{5, 4, plus_1_plus_outline_colorset_data, 0, 2, 2, 4, {2, 3, 12}};
const ColorsetClass plus_2_class{6, 5, plus_2_plus_outline_colorset_data, 0, 1, 4, 5, {2, 3, 8, 17}};
const ColorsetClass plus_6_class{10, 12, plus_6_plus_outline_colorset_data, 0, 1,
                                 4,  9,  {2, 3, 5, 8, 11, 14, 17, 20}};
const ColorsetClass plus_18_class{22, 21, plus_18_plus_outline_colorset_data, 0, 1, 4, 21, range(2, 21)};
// Code 68 turns a set colour of 1 into 0 in slot 5.
const ColorsetClass layers_2_class{6, 4, plus_1_plus_outline_colorset_data, 0, 2, 2, 4, {2, 3, 12, 68}};
// Reversing swaps slots 2 and 6, leaves 4 in place and does not touch 3 and 5.
const ColorsetClass layers_3_class{8, 6, layers_3_colorset_data, 0, 2, 2, 6, {2, 3, 6, 11, 15, 20}};
const ColorsetClass layers_7_class{11, 12, plus_6_plus_outline_colorset_data, 0, 1,
                                   4,  9,  {2, 3, 5, 8, 11, 14, 17, 20, 69}};
// 21 codes from slot 2 reach slot 22, the last one an array has, so a record cannot grow beyond
// this.
const ColorsetClass layers_19_class{23, 21, plus_18_plus_outline_colorset_data, 0, 1,
                                    4,  21, join({range(2, 21), {69}})};
const ColorsetClass plus_1_plus_outline_class{
    6, 4, plus_1_plus_outline_colorset_data, 0, 2, 2, 4, {2, 3, 12, 22}};
const ColorsetClass plus_2_plus_outline_class{
    7, 5, plus_2_plus_outline_colorset_data, 0, 1, 4, 5, {2, 3, 8, 17, 22}};
const ColorsetClass plus_6_plus_outline_class{11, 12, plus_6_plus_outline_colorset_data, 0, 1,
                                              4,  9,  {2, 3, 5, 8, 11, 14, 17, 20, 22}};
const ColorsetClass plus_18_plus_outline_class{23, 21,          plus_18_plus_outline_colorset_data, 0, 1, 4,
                                               21, range(2, 22)};
// Differs from plus_1_plus_outline_class only in its last code: slot 5 is always 17 instead of a
// set colour.
const ColorsetClass plus_1_plus_ladder_class{
    6, 4, plus_1_plus_outline_colorset_data, 0, 2, 2, 4, {2, 3, 12, 86}};
const ColorsetClass plus_6_plus_ladder_class{11, 12, plus_6_plus_outline_colorset_data, 0, 1,
                                             4,  9,  {2, 3, 5, 8, 11, 14, 17, 20, 86}};
const ColorsetClass plus_18_plus_ladder_class{23, 21, plus_18_plus_outline_colorset_data, 0, 1,
                                              4,  21, join({range(2, 21), {86}})};
// Offset -1 lines up index 1, the first slot read from the table, with byte 0 of the set. Index 0
// would fall one byte earlier, but code 70 ignores it and gives 1.
const ColorsetClass transform_17_class{17, 15, transform_colorset_data,         -1, 1,
                                       1,  15, join({{70}, range(6, 20), {86}})};
// Step 16 makes slots 0 and 16 the transform pair, so reversing swaps just those two.
const ColorsetClass transform_2_class{17, 2, transform_2_colorset_data, 0, 16, 0, 16, transform2Codes()};
// Reads the same rows as transform_17_class but is one slot shorter: the fixed 17 moves to slot 15
// and the transforms end at 14.
const ColorsetClass bitmap_shades_class{16, 15, transform_colorset_data,         -1, 1,
                                        1,  14, join({{70}, range(6, 19), {86}})};

// The position here is the class index, so entries cannot be moved freely. LoadNumberedColorset
// fills from slot 0 for indexes 41 and up, which fits the last three records, whose code count
// equals their surfaces.
const std::array<const ColorsetClass*, 48> class_pointer_array = {
    &plain_1_class,
    &strata_2_class,
    &strata_6_class,
    &strata_18_class,
    &plain_1_class,
    &outlines_2_class,
    &outlines_3_class,
    &outlines_4_class,
    &outlines_5_class,
    &outlines_6_class,
    &outlines_7_class,
    &outlines_8_class,
    &strata_2_class,
    &strata_4_class,
    &strata_6_class,
    &strata_18_class,
    &balloon_class,
    &plus_1_class,
    &plus_2_class,
    &plus_6_class,
    &plus_18_class,
    &layers_2_class,
    &layers_3_class,
    &layers_7_class,
    &layers_19_class,
    &plus_1_plus_outline_class,
    &plus_2_plus_outline_class,
    &plus_6_plus_outline_class,
    &plus_18_plus_outline_class,
    &plus_1_class,
    &plus_2_class,
    &plus_6_class,
    &plus_18_class,
    &plus_1_plus_outline_class,
    &plus_2_plus_outline_class,
    &plus_6_plus_outline_class,
    &plus_18_plus_outline_class,
    &plus_1_plus_ladder_class,
    &layers_3_class,
    &plus_6_plus_ladder_class,
    &plus_18_plus_ladder_class,
    &transform_17_class,
    &transform_2_class,
    &bitmap_shades_class,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

} // namespace

// Gives null for a negative index, for 48 and above, and for the null entries, so callers need
// just one null test. The records last as long as the program and are not the caller's to free.
const ColorsetClass* ColorsetClassAt(int index)
{
    return index >= 0 && index < int(class_pointer_array.size()) ? class_pointer_array[size_t(index)]
                                                                 : nullptr;
}
