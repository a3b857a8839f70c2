/*
 * Drives CShortCutEdit with synthesized key-down events through its own event handler and checks
 * the text it shows. It also checks that every key the shortcut table names maps to a wx key code
 * and back to the same virtual key.
 */
#include "viewer/tools/shortcut_edit.h"

#include <gtest/gtest.h>

#include "viewer/model/shortcut_table.h"
#include "viewer/tools/tools_test_support.h"
#include "viewer/ui/main_menu.h"

namespace {

struct ShortCutEditTest : tools_test::ToolsTest {
    ShortcutTable table;
    // Made as a child of the fixture's frame, which destroys it with itself; key names come from
    // `table`.
    CShortCutEdit* edit = new CShortCutEdit(frame, 1077, &table);

    // A key press as the edit receives it.
    void Press(int key, bool control = false, bool shift = false, bool alt = false)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = key;
        event.SetControlDown(control);
        event.SetShiftDown(shift);
        event.SetAltDown(alt);
        event.SetEventObject(edit);
        // Processed by the edit's own handler, so the same key-down path as a real press runs.
        edit->GetEventHandler()->ProcessEvent(event);
    }
};

TEST_F(ShortCutEditTest, APressShowsItsKeyTextAndModifiersOrNamelessKeysAloneAreIgnored)
{
    const struct {
        int key;
        bool control, shift, alt;
        const wchar_t* shown; // null: ignored, the text before stays
    } cases[] = {
        {WXK_PAGEDOWN, true, false, false, L"Ctrl+Pagedown"},
        {'A', false, true, true, L"Alt+Shift+A"},
        {WXK_F16, false, false, false, L"F16"},
        {WXK_NUMPAD_MULTIPLY, true, false, false, L"Ctrl+Multiply"},
        {'7', false, false, false, L"7"},
        {WXK_CONTROL, true, false, false, nullptr},
        {WXK_SHIFT, false, true, false, nullptr},
        {WXK_ALT, false, false, true, nullptr},
        {WXK_NUMPAD0, false, false, false, nullptr},
        {WXK_F17, false, false, false, nullptr},
        {';', false, false, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Reset before each case so that an ignored press shows as the text left at "before".
        edit->ChangeValue("before");
        Press(c.key, c.control, c.shift, c.alt);
        EXPECT_EQ(edit->GetValue().ToStdWstring(), c.shown ? c.shown : L"before");
    }
}

TEST_F(ShortCutEditTest, EveryNamedKeyCanBePressed)
{
    int named = 0;
    // Walks every one-byte virtual-key code, skipping those without a name in the table. Each
    // named code must give a nonzero wx key that converts back to the same code.
    for (int vk = 1; vk <= 0xFF; ++vk) {
        if (table.KeyName(static_cast<std::uint16_t>(vk)).empty())
            continue;
        ++named;
        const int key = WxKeyFromVirtualKey(static_cast<std::uint16_t>(vk));
        ASSERT_NE(key, 0) << vk;
        EXPECT_EQ(VirtualKeyFromWxKey(key), vk);
    }
    // The total pins how many codes carry names, so a name added or dropped fails here.
    EXPECT_EQ(named, 36 + 10 + 26);
}

} // namespace
