/*
 * Tests the message port with a scripted fake that records every message and question it gets and
 * returns a preset answer. The port is a single process-wide pointer, so the fixture's destructor
 * clears it. Otherwise a later test could reach a fake that has already been destroyed.
 */
#include "platform/message_port.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct ScriptedPort : IMessagePort {
    struct Shown {
        std::wstring text;
        MessageIcon icon;
        bool question;
        bool defaultNo;
    };
    std::vector<Shown> shown;
    bool answer = true;

    void ShowMessage(const std::wstring& text, MessageIcon icon) override
    {
        shown.push_back({text, icon, false, false});
    }
    bool AskYesNo(const std::wstring& text, MessageIcon icon, bool defaultNo) override
    {
        shown.push_back({text, icon, true, defaultNo});
        return answer;
    }
};

// Leaves no port behind for other tests.
struct MessagePortTest : testing::Test {
    ~MessagePortTest() override { SetMessagePort(nullptr); }
};

} // namespace

TEST_F(MessagePortTest, WithoutAPortNothingIsShownAndQuestionsTakeTheirDefault)
{
    // Set explicitly, so the result does not depend on which test ran before.
    SetMessagePort(nullptr);
    ShowModelMessage(L"lost", MessageIcon::Error);
    EXPECT_FALSE(AskModelYesNo(L"change encoding?", MessageIcon::Warning, true));
    EXPECT_TRUE(AskModelYesNo(L"go on?", MessageIcon::Question, false));
}

TEST_F(MessagePortTest, TheInstalledPortShowsAndAnswers)
{
    ScriptedPort port;
    SetMessagePort(&port);
    EXPECT_EQ(GetMessagePort(), &port);
    ShowModelMessage(L"Failed to load template file x.sgf.", MessageIcon::Error);
    port.answer = false;
    EXPECT_FALSE(AskModelYesNo(L"change encoding?", MessageIcon::Warning, true));
    port.answer = true;
    // The answer comes from the port, not from defaultNo: the same question with defaultNo true
    // returns Yes here.
    EXPECT_TRUE(AskModelYesNo(L"change encoding?", MessageIcon::Warning, true));

    ASSERT_EQ(port.shown.size(), 3u);
    EXPECT_EQ(port.shown[0].text, L"Failed to load template file x.sgf.");
    EXPECT_EQ(port.shown[0].icon, MessageIcon::Error);
    EXPECT_FALSE(port.shown[0].question);
    EXPECT_TRUE(port.shown[1].question);
    EXPECT_TRUE(port.shown[1].defaultNo);
    EXPECT_EQ(port.shown[1].icon, MessageIcon::Warning);
}
