#pragma once
// The 41 SGF properties the editor knows by name, one row each; row 0 stands for every other one.
#include <array>
#include <string>
#include <string_view>

// Rows of the table: what a Property stores, and the order in which a node's properties are written.
enum PropertyId : int {
    PROP_UNKNOWN = 0,
    PROP_B = 1,
    PROP_BL,
    PROP_W,
    PROP_WL,
    PROP_MN,
    PROP_AB,
    PROP_AE,
    PROP_AW,
    PROP_PL,
    PROP_C,
    PROP_N,
    PROP_CR,
    PROP_TR,
    PROP_SQ,
    PROP_MA,
    PROP_LB,
    PROP_TB,
    PROP_TW,
    PROP_AP,
    PROP_SZ,
    PROP_CA,
    PROP_GN,
    PROP_GC,
    PROP_EV,
    PROP_RO,
    PROP_DT,
    PROP_PC,
    PROP_PB,
    PROP_BR,
    PROP_BT,
    PROP_PW,
    PROP_WR,
    PROP_WT,
    PROP_KM,
    PROP_HA,
    PROP_TM,
    PROP_RE,
    PROP_US,
    PROP_SO,
    PROP_CP,
    PROP_AN,
};

enum PropertyCategory : int {
    CATEGORY_UNKNOWN = 0,
    CATEGORY_MOVE = 1,
    CATEGORY_SETUP = 2,
    CATEGORY_ROOT = 3,
    CATEGORY_GAME_INFO = 4,
    CATEGORY_MARKUP = 5,
};

// Which PropValue kind a row holds.
enum PropValueType : int {
    VALUE_UNKNOWN = 0,
    VALUE_NUMBER = 1,
    VALUE_REAL = 2,
    VALUE_POINT = 3,
    VALUE_TEXT = 4,
    VALUE_POINT_TEXT = 5,
};

// How the raw values of a row are read and written: the value type for single-valued rows,
// or a list of points / of point:text pairs.
enum PropListKind : int {
    LIST_UNKNOWN = 0,
    LIST_NUMBER = 1,
    LIST_REAL = 2,
    LIST_POINT = 3,
    LIST_TEXT = 4,
    LIST_POINT_TEXT = 5,
    LIST_POINTS = 6,
    LIST_LABELS = 7,
};

struct PropertyInfo {
    std::string_view ID;
    int nameId;
    PropertyCategory category;
    PropValueType valueType;
    PropListKind listKind;
};

constexpr int kPropertyRows = 42;
constexpr int kFirstGameInfoRow = PROP_GN; // rows 22..41, addressed as 22 + i
constexpr int kGameInfoRows = 20;

// Indexed by row number.
extern const std::array<PropertyInfo, kPropertyRows> PropertyTable;

// The row whose ID equals `id` exactly (case-sensitive); 0 when none does.
int FindPropertyRow(std::string_view id);

// The display name of a game-information row (22 to 41) in the interface language; empty for a
// row without a name (property_display_name.cpp).
std::wstring GetPropertyDisplayName(int row);
