/*
 * Drives PromptSaveFile through a scripted UI port in a temporary folder that holds one existing
 * game file. It checks which names pass without a question, which gain ".sgf", and that an
 * existing file is returned only after Yes.
 */
#include "desktop/save_prompt.h"

#include <gtest/gtest.h>

#include "desktop/app_test_support.h"

namespace {

using ui_test::Wide;

struct SavePromptTest : ui_test::AppEnvironment {
    // A file that really exists, so naming it must raise the replace question.
    std::string existing = temp / "kept.sgf";
    SavePromptTest() { ui_test::WriteBytes(existing, "(;C[old])"); }

    std::optional<std::wstring> Ask()
    {
        FilePrompt prompt;
        prompt.fileName = L"proposed.sgf";
        return PromptSaveFile(
            prompt, L".sgf", [](const std::wstring& path) { return L"replace " + path + L"?"; }, 60165);
    }
};

TEST_F(SavePromptTest, NewNamesPassAndTypedNamesGainTheExtension)
{
    struct Case {
        std::wstring typed;
        std::wstring result;
    } cases[] = {
        {Wide(temp / "fresh.sgf"), Wide(temp / "fresh.sgf")},
        {Wide(temp / "fresh"), Wide(temp / "fresh.sgf")},
        {Wide(temp / "game.gib"), Wide(temp / "game.gib")},           // a name with its own extension keeps it
        {Wide(temp / "dot.d/plain"), Wide(temp / "dot.d/plain.sgf")}, // a "." in a folder does not count
    };
    for (const Case& c : cases) {
        port.saveAnswers.push_back(c.typed);
        // Each typed name is new in the temporary folder, so no question is asked; the check on
        // boxes below confirms it.
        EXPECT_EQ(Ask(), c.result);
    }
    EXPECT_TRUE(port.boxes.empty());
    // The prompt still opens with the proposed name, since no refusal replaced it.
    EXPECT_EQ(port.savePrompts.back().fileName, L"proposed.sgf");
    EXPECT_EQ(Ask(), std::nullopt) << "cancelled";
}

TEST_F(SavePromptTest, AnExistingFileIsReplacedOnlyAfterYes)
{
    // Typed without the extension: the question is about the file that would really be replaced.
    port.saveAnswers.push_back(Wide(temp / "kept"));
    port.boxAnswers.push_back({IDNO, false});
    // The reopened prompt is cancelled, so the whole call returns nothing.
    port.saveAnswers.push_back(std::nullopt);
    EXPECT_EQ(Ask(), std::nullopt);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, L"replace " + Wide(existing) + L"?");
    EXPECT_EQ(port.boxes[0].type, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    EXPECT_EQ(port.boxes[0].promptId, 60165u);
    // No shows the prompt again with the refused name.
    ASSERT_EQ(port.savePrompts.size(), 2u);
    EXPECT_EQ(port.savePrompts[1].fileName, Wide(existing));

    port.saveAnswers.push_back(Wide(existing));
    port.boxAnswers.push_back({IDYES, false});
    EXPECT_EQ(Ask(), Wide(existing));
    EXPECT_EQ(ui_test::ReadBytes(existing), "(;C[old])") << "asking writes nothing";
}

} // namespace
