/*
 * Checks that language-file entries replace built-in dialog texts pair by pair while missing
 * entries keep the built-in English. It checks this through DialogText and through a constructed
 * dialog's title, buttons and checkbox.
 */
#include "viewer/tools/dialog_texts.h"

#include <gtest/gtest.h>
#include <wx/button.h>

#include "viewer/tools/dlg_save_bmp.h"
#include "viewer/tools/tools_test_support.h"

namespace {

using DialogTextsTest = tools_test::ToolsTest;

TEST_F(DialogTextsTest, TheLanguageFileOverridesTheBuiltInTextsById)
{
    // Before any language file is loaded these come from the built-in table, and an unknown
    // control gives empty text.
    EXPECT_EQ(DialogText(171, 0), L"Save As Picture");
    EXPECT_EQ(DialogText(171, 1034), L"&Show removed stones (May increase image height)");
    EXPECT_EQ(DialogText(181, 9001).rfind(L"Now you can mark dead stones", 0), 0u);
    EXPECT_EQ(DialogText(171, 4242), L"");

    // The file gives dialog 171 a caption, OK and control 1034 but no Cancel or 1035, so those
    // stay English; the dialog 145 section must not leak into 171.
    ui_test::WriteBytes(installDir + "/ValdrinChs.lang",
                        "[dialog 171]\n0 = 另存为图片\n1 = 确定\n1034 = 显示提子(&S)\n[dialog 145]\n1 = OK!\n");
    ASSERT_TRUE(AppStrings().LoadLanguageFile(installDir, "ValdrinChs"));
    EXPECT_EQ(DialogText(171, 1034), L"显示提子(&S)");
    EXPECT_EQ(DialogText(171, 1035), L"&Automatically clip empty area") << "what the file lacks stays English";

    CDlgSaveBmp dialog(frame);
    EXPECT_EQ(dialog.GetTitle().ToStdWstring(), L"另存为图片");
    EXPECT_EQ(dialog.FindWindow(wxID_OK)->GetLabel().ToStdWstring(), L"确定");
    EXPECT_EQ(dialog.FindWindow(wxID_CANCEL)->GetLabel().ToStdWstring(), L"Cancel");
    EXPECT_EQ(dialog.FindWindow(CDlgSaveBmp::kShowDeadStonesId)->GetLabel().ToStdWstring(), L"显示提子(&S)");
}

} // namespace
