/*
 * Fills the table of known SGF properties, one row per PropertyId in enum order, and maps a
 * property's letters back to its row. The map is built from the table on the first lookup. Each
 * one- or two-letter ID gets a slot in a fixed array that holds its row number, so a lookup costs
 * a few subtractions and one index.
 */
#include "viewer/model/property_table.h"

#include <cstdint>

namespace {

constexpr PropertyInfo Row(std::string_view id, int nameId, PropertyCategory category, PropValueType valueType,
                           PropListKind listKind)
{
    return PropertyInfo{id, nameId, category, valueType, listKind};
}

constexpr PropertyInfo GameInfo(std::string_view id, int nameId)
{
    return Row(id, nameId, CATEGORY_GAME_INFO, VALUE_TEXT, LIST_TEXT);
}

} // namespace

// Row i must describe PropertyId i, since rows are indexed by enum value; only the
// game-information rows carry name IDs.
const std::array<PropertyInfo, kPropertyRows> PropertyTable = {{
    Row("", 0, CATEGORY_UNKNOWN, VALUE_UNKNOWN, LIST_UNKNOWN),
    Row("B", 0, CATEGORY_MOVE, VALUE_POINT, LIST_POINT),
    Row("BL", 0, CATEGORY_MOVE, VALUE_REAL, LIST_REAL),
    Row("W", 0, CATEGORY_MOVE, VALUE_POINT, LIST_POINT),
    Row("WL", 0, CATEGORY_MOVE, VALUE_REAL, LIST_REAL),
    Row("MN", 0, CATEGORY_MOVE, VALUE_NUMBER, LIST_NUMBER),
    Row("AB", 0, CATEGORY_SETUP, VALUE_POINT, LIST_POINTS),
    Row("AE", 0, CATEGORY_SETUP, VALUE_POINT, LIST_POINTS),
    Row("AW", 0, CATEGORY_SETUP, VALUE_POINT, LIST_POINTS),
    Row("PL", 0, CATEGORY_SETUP, VALUE_TEXT, LIST_TEXT),
    Row("C", 0, CATEGORY_MARKUP, VALUE_TEXT, LIST_TEXT),
    Row("N", 0, CATEGORY_MARKUP, VALUE_TEXT, LIST_TEXT),
    Row("CR", 0, CATEGORY_MARKUP, VALUE_POINT, LIST_POINTS),
    Row("TR", 0, CATEGORY_MARKUP, VALUE_POINT, LIST_POINTS),
    Row("SQ", 0, CATEGORY_MARKUP, VALUE_POINT, LIST_POINTS),
    Row("MA", 0, CATEGORY_MARKUP, VALUE_POINT, LIST_POINTS),
    Row("LB", 0, CATEGORY_MARKUP, VALUE_POINT_TEXT, LIST_LABELS),
    Row("TB", 0, CATEGORY_MARKUP, VALUE_POINT, LIST_POINTS),
    Row("TW", 0, CATEGORY_MARKUP, VALUE_POINT, LIST_POINTS),
    Row("AP", 0, CATEGORY_ROOT, VALUE_TEXT, LIST_TEXT),
    // Listed as a number, but its value is always a PointValue of columns and rows.
    Row("SZ", 0, CATEGORY_ROOT, VALUE_NUMBER, LIST_NUMBER),
    Row("CA", 0, CATEGORY_ROOT, VALUE_TEXT, LIST_TEXT),
    GameInfo("GN", 60110),
    GameInfo("GC", 60111),
    GameInfo("EV", 60112),
    GameInfo("RO", 60113),
    GameInfo("DT", 60114),
    GameInfo("PC", 60115),
    GameInfo("PB", 60116),
    GameInfo("BR", 60117),
    GameInfo("BT", 60118),
    GameInfo("PW", 60119),
    GameInfo("WR", 60120),
    GameInfo("WT", 60121),
    Row("KM", 60122, CATEGORY_GAME_INFO, VALUE_REAL, LIST_REAL),
    GameInfo("HA", 60123),
    GameInfo("TM", 60124),
    GameInfo("RE", 60125),
    GameInfo("US", 60126),
    GameInfo("SO", 60127),
    GameInfo("CP", 60128),
    GameInfo("AN", 60129),
}};

namespace {

// Every ID is one or two upper-case letters, so the map is a small direct table:
// slot = first letter * 27 + (second letter + 1, or 0 for none). The reader looks up every
// property it reads, which makes this lookup part of its inner loop.
struct RowMap {
    // Zero-initialized, so a slot with no property maps to row 0; one byte holds each of the 42
    // row numbers.
    std::array<std::uint8_t, 26 * 27> rows{};

    // Worked example: "B" gives 1 × 27 = 27, and "KM" gives 10 × 27 + 12 + 1 = 283, within the 702
    // slots.
    static int Slot(std::string_view id)
    {
        if (id.empty() || id.size() > 2)
            return -1;
        // As unsigned, characters below 'A' wrap to large values, so one comparison rejects
        // anything outside 'A'..'Z', lower case included.
        unsigned first = static_cast<unsigned char>(id[0]) - 'A';
        if (first >= 26)
            return -1;
        if (id.size() == 1)
            return static_cast<int>(first * 27);
        unsigned second = static_cast<unsigned char>(id[1]) - 'A';
        if (second >= 26)
            return -1;
        return static_cast<int>(first * 27 + second + 1);
    }

    RowMap()
    {
        // Row 0 is skipped because its empty ID gives slot -1; every later ID must give a valid
        // slot.
        for (int row = 1; row < kPropertyRows; ++row)
            rows[static_cast<std::size_t>(Slot(PropertyTable[static_cast<std::size_t>(row)].ID))] =
                static_cast<std::uint8_t>(row);
    }
};

} // namespace

int FindPropertyRow(std::string_view id)
{
    static const RowMap map;
    int slot = RowMap::Slot(id);
    // Malformed IDs give -1 and unmapped slots hold 0, so both come out as row 0.
    return slot < 0 ? 0 : map.rows[static_cast<std::size_t>(slot)];
}
