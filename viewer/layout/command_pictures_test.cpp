/*
 * Checks the command pictures against the toolbar resource and the default toolbars. Every button
 * must have a picture, and no two buttons may look alike with or without the theme. Chosen
 * commands must be drawn or themed as expected, and every point must lie on the 16 x 16 grid.
 * Describe turns a drawing into text, so drawings can be compared and used as map keys.
 */
#include "viewer/layout/command_pictures.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "viewer/layout/main_commands.h"

namespace {

// A drawing as text, so two drawings compare by what they draw.
std::string Describe(const PictureDrawing& drawing)
{
    std::ostringstream out;
    for (const PictureShape& s : drawing) {
        // Every field goes in, plus the text's length and character codes. Two drawings give the
        // same string only when all of these match.
        out << static_cast<int>(s.kind) << ':' << static_cast<int>(s.colour) << ':' << s.size << ':' << s.width << ':'
            << s.marker << ':' << s.white << s.faint << ':' << s.from << ':' << s.to << ':' << s.text.size() << '[';
        for (wchar_t c : s.text)
            out << static_cast<int>(c) << ',';
        for (const PicturePoint& p : s.points)
            out << p.x << ',' << p.y << ' ';
        out << "] ";
    }
    return out.str();
}

std::vector<int> ResourceCommands()
{
    std::vector<int> ids;
    // Ids of 0 are left out.
    for (int id : ToolbarResource())
        if (id != 0)
            ids.push_back(id);
    return ids;
}

TEST(CommandPictures, EveryButtonHasAPictureOfItsOwn)
{
    // Every command of both default sets, and every other button the customise dialog offers.
    for (int toolbar : {0, 1})
        for (int id : DefaultToolbarCommands(toolbar))
            EXPECT_NE(FindCommandPicture(id), nullptr) << id;
    std::map<std::string, int> seen;
    std::map<std::string, int> seenDrawings;
    for (int id : ResourceCommands()) {
        const CommandPicture* picture = FindCommandPicture(id);
        ASSERT_NE(picture, nullptr) << id;
        // What the button shows with the theme, and without it.
        const std::string shown = picture->themeIcon.empty() ? "drawn " + Describe(picture->drawing)
                                                             : "theme " + std::string(picture->themeIcon) +
                                                                   (picture->mirrored ? " mirrored" : "");
        // emplace fails on a repeated key, and the message names the earlier id with the same
        // look.
        EXPECT_TRUE(seen.emplace(shown, id).second) << id << " looks like " << seen[shown];
        ASSERT_FALSE(picture->drawing.empty()) << id << ": no drawing for a theme without the icon";
        // Drawings must differ too, because a theme lacking the icon shows them.
        EXPECT_TRUE(seenDrawings.emplace(Describe(picture->drawing), id).second)
            << id << " is drawn like " << seenDrawings[Describe(picture->drawing)];
    }
    EXPECT_EQ(FindCommandPicture(57665), nullptr) << "no button, no picture";
}

TEST(CommandPictures, GoCommandsAreDrawnAndCommonOnesComeFromTheTheme)
{
    const struct {
        int id;
        bool themed;
        PictureShape::Kind shows; // a shape the drawing must hold
    } cases[] = {
        {57600, true, PictureShape::Kind::Line},    // New
        {32773, true, PictureShape::Kind::Polygon}, // Next Move
        {32830, false, PictureShape::Kind::Stone},  // Add Black Stone
        {32778, false, PictureShape::Kind::Stone},  // Add White Stone
        {32837, false, PictureShape::Kind::Marker}, // Add Triangle
        {32780, false, PictureShape::Kind::Stone},  // Pass
        {32905, false, PictureShape::Kind::Stone},  // Branch Mode: a tree of stones
        {32920, false, PictureShape::Kind::Arc},    // Rotate
    };
    for (const auto& c : cases) {
        const CommandPicture* picture = FindCommandPicture(c.id);
        ASSERT_NE(picture, nullptr);
        // A nonempty themeIcon is what marks a themed picture.
        EXPECT_EQ(!picture->themeIcon.empty(), c.themed) << c.id;
        bool found = false;
        // Themed pictures are checked through their drawings, which every picture carries.
        for (const PictureShape& s : picture->drawing)
            found = found || s.kind == c.shows;
        EXPECT_TRUE(found) << c.id;
    }
    // The two stone buttons show one stone each, black and white.
    EXPECT_FALSE(FindCommandPicture(32830)->drawing.front().white);
    EXPECT_TRUE(FindCommandPicture(32778)->drawing.front().white);
}

TEST(CommandPictures, ShapesStayOnTheGrid)
{
    // The program's picture is checked along with each resource command's drawing.
    std::vector<const PictureDrawing*> drawings{&ApplicationPicture()};
    for (int id : ResourceCommands())
        drawings.push_back(&FindCommandPicture(id)->drawing);
    for (const PictureDrawing* drawing : drawings) {
        for (const PictureShape& s : *drawing) {
            for (const PicturePoint& p : s.points) {
                EXPECT_GE(p.x, 0) << Describe(*drawing);
                EXPECT_LE(p.x, 16) << Describe(*drawing);
                EXPECT_GE(p.y, 0) << Describe(*drawing);
                EXPECT_LE(p.y, 16) << Describe(*drawing);
            }
            if (s.kind == PictureShape::Kind::Rect)
                EXPECT_EQ(s.points.size(), 2u);
            else
                EXPECT_FALSE(s.points.empty());
        }
    }
    // The program's picture: a black and a white stone.
    std::multiset<bool> stones;
    for (const PictureShape& s : ApplicationPicture())
        if (s.kind == PictureShape::Kind::Stone)
            stones.insert(s.white);
    // Exactly one black and one white stone.
    EXPECT_EQ(stones, (std::multiset<bool>{false, true}));
}

} // namespace
