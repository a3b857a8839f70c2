/*
 * Checks the property table and FindPropertyRow in the ways the viewer relies on them. Lookup by
 * identifier is exact and case-sensitive, and it gives row 0 for anything unknown. The rows' ids,
 * name ids, categories, value types and list kinds keep the layout that other code indexes into by
 * row number.
 */
#include "viewer/model/property_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(PropertyTableRows, FindPropertyRowIsExactAndCaseSensitive)
{
    // Every miss gives row 0: lower case, empty, a prefix such as A, a longer id such as ANN, a
    // doubled letter, a leading digit, or an id the table lacks.
    const struct {
        const char* id;
        int row;
    } cases[] = {
        {"B", PROP_B}, {"W", PROP_W}, {"AN", PROP_AN}, {"SZ", PROP_SZ}, {"KM", PROP_KM}, {"LB", PROP_LB}, {"b", 0},
        {"", 0},       {"FF", 0},     {"GM", 0},       {"BB", 0},       {"ANN", 0},      {"A", 0},        {"2B", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindPropertyRow(c.id), c.row) << c.id;
    // The view's length counts a NUL after B, so the match takes the whole view and this is not B.
    EXPECT_EQ(FindPropertyRow(std::string_view("B\0", 2)), 0);
    // A byte outside ASCII before B is not skipped.
    EXPECT_EQ(FindPropertyRow("\xC2"
                              "B"),
              0);
    // Every row is found by its own identifier.
    for (int row = 1; row < kPropertyRows; ++row)
        EXPECT_EQ(FindPropertyRow(PropertyTable[row].ID), row);
}

TEST(PropertyTableRows, RowsAsTheProgramUsesThem)
{
    EXPECT_EQ(PropertyTable[0].ID, "");
    std::set<std::string_view> ids;
    for (const PropertyInfo& row : PropertyTable)
        ids.insert(row.ID);
    // There are 42 distinct identifiers, and row 0's empty one is among them.
    EXPECT_EQ(ids.size(), 42u);

    // The game-information block: 20 contiguous text rows (KM a real) with name ids 60110..60129.
    for (int i = 0; i < kGameInfoRows; ++i) {
        const PropertyInfo& row = PropertyTable[kFirstGameInfoRow + i];
        // Name ids rise with the rows, so a row inserted in the block shifts every later id.
        EXPECT_EQ(row.nameId, 60110 + i) << row.ID;
        EXPECT_EQ(row.category, CATEGORY_GAME_INFO) << row.ID;
        EXPECT_EQ(row.valueType, row.ID == "KM" ? VALUE_REAL : VALUE_TEXT) << row.ID;
    }
    EXPECT_EQ(PropertyTable[kFirstGameInfoRow].ID, "GN");
    EXPECT_EQ(PropertyTable[kFirstGameInfoRow + kGameInfoRows - 1].ID, "AN");
    for (int row = 0; row < kFirstGameInfoRow; ++row)
        EXPECT_EQ(PropertyTable[row].nameId, 0);

    // List kinds: point lists and labels differ from their value types, all others equal them.
    for (const PropertyInfo& row : PropertyTable) {
        // A row's list kind and value type share a number, except for the two list kinds tested
        // first.
        if (row.listKind == LIST_POINTS)
            EXPECT_EQ(row.valueType, VALUE_POINT) << row.ID;
        else if (row.listKind == LIST_LABELS)
            EXPECT_EQ(row.valueType, VALUE_POINT_TEXT) << row.ID;
        else
            EXPECT_EQ(static_cast<int>(row.listKind), static_cast<int>(row.valueType)) << row.ID;
    }
    const std::string pointLists[] = {"AB", "AE", "AW", "CR", "TR", "SQ", "MA", "TB", "TW"};
    for (const std::string& id : pointLists)
        EXPECT_EQ(PropertyTable[FindPropertyRow(id)].listKind, LIST_POINTS) << id;
    // B holds a single point, unlike AB, AW and AE, which are point lists.
    EXPECT_EQ(PropertyTable[PROP_B].listKind, LIST_POINT);
    EXPECT_EQ(PropertyTable[PROP_MN].valueType, VALUE_NUMBER);
    EXPECT_EQ(PropertyTable[PROP_HA].valueType, VALUE_TEXT);
    EXPECT_EQ(PropertyTable[PROP_SZ].valueType, VALUE_NUMBER);
    EXPECT_EQ(PropertyTable[PROP_B].category, CATEGORY_MOVE);
    EXPECT_EQ(PropertyTable[PROP_PL].category, CATEGORY_SETUP);
    EXPECT_EQ(PropertyTable[PROP_C].category, CATEGORY_MARKUP);
    EXPECT_EQ(PropertyTable[PROP_CA].category, CATEGORY_ROOT);
}

} // namespace
