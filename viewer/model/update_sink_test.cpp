/*
 * Exercises UpdateSink's fan-out, where a source keeps a list of attached sinks and forwards each
 * On* notification to them in attach order. SetSource, AddSink and RemoveSink keep the link on
 * both sides in step. The tests fix the lifetime rules: a sink destroyed or detached during a walk
 * is skipped, and a destroyed source clears its sinks' source pointers. A sink that does not
 * override a notification passes it on to its own sinks. RecordingSink logs calls with labelled
 * arguments, while NamedSink logs only its name into a log that several sinks share, so their
 * order can be compared.
 */
#include "viewer/model/update_sink.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/model/go_editor_test_support.h"

namespace {

using editor_test::RecordingSink;

// A sink that records into a shared log under its own name.
class NamedSink : public UpdateSink {
public:
    // log_ is held by reference, so the vector must outlive the sink; every test declares its log
    // before its sinks.
    NamedSink(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void OnBoardChanged() override
    {
        // The name is logged before the hook runs, so a sink that destroys or detaches something
        // from onBoard is still recorded as called.
        log_.push_back(name_);
        if (onBoard)
            onBoard();
    }
    // Optional hook run after logging; it lets a test act from inside a notification walk.
    std::function<void()> onBoard;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

TEST(UpdateSinkTest, EveryNotificationReachesTheSinkWithItsArguments)
{
    GameTree tree;
    Node node;
    UpdateSink source;
    RecordingSink sink;
    sink.Label(&tree, "tree");
    sink.Label(&node, "node");
    sink.Label(&source, "source");
    // The labels make recorded arguments readable: the three pointers print by label and a null
    // pointer prints as "none", as the OnCurrentNodeChanged case shows.
    sink.SetSource(&source);

    struct Case {
        std::function<void()> send;
        std::string expected;
    };
    // One case per notification; the expected text is the name followed by the labelled arguments,
    // and plain numbers print as they are (3, 2, -1).
    const std::vector<Case> cases = {
        {[&] { source.OnReserved(); }, "OnReserved"},
        {[&] { source.OnStatusChanged(); }, "OnStatusChanged"},
        {[&] { source.OnDocumentChanged(); }, "OnDocumentChanged"},
        {[&] { source.OnBoardChanged(); }, "OnBoardChanged"},
        {[&] { source.OnScoreChanged(); }, "OnScoreChanged"},
        {[&] { source.OnOptionsChanged(); }, "OnOptionsChanged"},
        {[&] { source.OnCurrentNodeChanged(&source, &node, nullptr); }, "OnCurrentNodeChanged(source,node,none)"},
        {[&] { source.OnBranchAdded(&tree); }, "OnBranchAdded(tree)"},
        {[&] { source.OnBranchRemoving(&tree); }, "OnBranchRemoving(tree)"},
        {[&] { source.OnBranchRemoved(&tree, 3); }, "OnBranchRemoved(tree,3)"},
        {[&] { source.OnTreeChanged(&tree); }, "OnTreeChanged(tree)"},
        {[&] { source.OnNodeAdded(&node); }, "OnNodeAdded(node)"},
        {[&] { source.OnNodeRemoving(&node); }, "OnNodeRemoving(node)"},
        {[&] { source.OnNodeRemoved(&tree, 2); }, "OnNodeRemoved(tree,2)"},
        {[&] { source.OnNodeChanged(&node); }, "OnNodeChanged(node)"},
        {[&] { source.OnBoardClicked(-1, -1); }, "OnBoardClicked(-1,-1)"},
    };
    for (const Case& c : cases) {
        c.send();
        // Take returns and empties the record, so each case must produce exactly one entry; a
        // doubled or missed forward fails here.
        EXPECT_EQ(sink.Take(), std::vector<std::string>{c.expected});
    }
}

TEST(UpdateSinkTest, SinksAreCalledOnceEachInAttachOrder)
{
    std::vector<std::string> log;
    UpdateSink source;
    NamedSink a("a", log), b("b", log), c("c", log);
    b.SetSource(&source);
    a.SetSource(&source);
    c.SetSource(&source);
    a.SetSource(&source); // attached twice
    source.AddSink(&b);

    // One walk gives three entries in attach order b, a, c, so neither the second SetSource on a
    // nor AddSink(&b) added a duplicate.
    source.OnBoardChanged();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "c"}));
    // sinks is a pointer that stays null until the first attach (see the next test), so it is
    // checked before it is used.
    ASSERT_TRUE(source.sinks);
    EXPECT_EQ(source.sinks->size(), 3u);
    EXPECT_EQ(a.source, &source);
}

TEST(UpdateSinkTest, NoSourceAttachesNothingAndASourceWithoutSinksDoesNothing)
{
    UpdateSink lonely;
    lonely.OnBoardChanged(); // no list yet
    // The source creates its sink list lazily, and notifying with no sinks leaves it null.
    EXPECT_FALSE(lonely.sinks);

    RecordingSink sink;
    // Detaching a sink that was never attached leaves its source null and touches no list.
    sink.SetSource(nullptr);
    EXPECT_EQ(sink.source, nullptr);
    lonely.OnStatusChanged();
    EXPECT_TRUE(sink.events.empty());
}

TEST(UpdateSinkTest, ASinkThatDoesNotOverrideRelaysToItsOwnSinks)
{
    UpdateSink source;
    UpdateSink relay;
    RecordingSink leaf;
    relay.SetSource(&source);
    // relay is a plain UpdateSink, so its default OnScoreChanged forwards to its own sinks and
    // leaf hears a source two links away.
    leaf.SetSource(&relay);
    source.OnScoreChanged();
    EXPECT_EQ(leaf.Take(), std::vector<std::string>{"OnScoreChanged"});
}

TEST(UpdateSinkTest, MovingToAnotherSourceLeavesTheFirst)
{
    std::vector<std::string> log;
    UpdateSink first, second;
    NamedSink sink("sink", log);
    sink.SetSource(&first);
    // Moving to the second source takes the sink off the first source's list, so the first
    // source's notification logs nothing.
    sink.SetSource(&second);
    first.OnBoardChanged();
    EXPECT_TRUE(log.empty());
    second.OnBoardChanged();
    EXPECT_EQ(log, std::vector<std::string>{"sink"});

    // Detaching with nullptr takes it off the second list too, and the log stays at one entry.
    sink.SetSource(nullptr);
    second.OnBoardChanged();
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(sink.source, nullptr);
}

TEST(UpdateSinkTest, ADestroyedSinkIsNeverCalledAgain)
{
    std::vector<std::string> log;
    UpdateSink source;
    NamedSink kept("kept", log);
    {
        NamedSink gone("gone", log);
        gone.SetSource(&source);
        // gone is attached first, so it is walked first; its destructor at the end of the scope
        // must remove it from the list, leaving kept alone.
        kept.SetSource(&source);
        source.OnBoardChanged();
    }
    source.OnBoardChanged(); // under ASan a dangling call would show here
    // The first walk logs gone then kept; the second logs only kept.
    EXPECT_EQ(log, (std::vector<std::string>{"gone", "kept", "kept"}));
    EXPECT_EQ(source.sinks->size(), 1u);
}

TEST(UpdateSinkTest, ASourceDestroyedFirstLeavesItsSinksWithoutSource)
{
    std::vector<std::string> log;
    NamedSink a("a", log), b("b", log);
    {
        UpdateSink source;
        a.SetSource(&source);
        b.SetSource(&source);
    }
    // Destroying the source cleared each attached sink's pointer; otherwise the later
    // SetSource(nullptr) would try to leave a freed list.
    EXPECT_EQ(a.source, nullptr);
    EXPECT_EQ(b.source, nullptr);
    a.SetSource(nullptr); // must not reach the destroyed source
}

// A sink that keeps something derived from its source hears of every change of it when it
// happens: attached, moved, detached, or the source destroyed.
TEST(UpdateSinkTest, ASinkHearsOfEveryChangeOfItsSource)
{
    struct Follower : UpdateSink {
        std::vector<const UpdateSink*> seen;
        // Records the source at each change notification, so seen is the history of the source
        // pointer.
        void OnSourceChanged() override { seen.push_back(source); }
    };
    Follower follower;
    UpdateSink first;
    const UpdateSink* secondAt = nullptr;
    {
        UpdateSink second;
        secondAt = &second;
        follower.SetSource(&first);
        follower.SetSource(&first); // no change, nothing heard
        follower.SetSource(&second);
        // Only two entries: the repeated SetSource(&first) was no change and fired nothing.
        EXPECT_EQ(follower.seen, (std::vector<const UpdateSink*>{&first, &second}));
    }
    first.AddSink(&follower);
    first.RemoveSink(&follower);
    // Trace: first, second, then nullptr when second was destroyed, &first when AddSink attached
    // it from the source side, and nullptr when RemoveSink detached it, so AddSink and RemoveSink
    // notify just as SetSource does.
    EXPECT_EQ(follower.seen, (std::vector<const UpdateSink*>{&first, secondAt, nullptr, &first, nullptr}));
}

TEST(UpdateSinkTest, ASinkDestroyedByAnEarlierSinkInTheSameWalkIsSkipped)
{
    std::vector<std::string> log;
    UpdateSink source;
    NamedSink killer("killer", log);
    auto victim = std::make_unique<NamedSink>("victim", log);
    NamedSink after("after", log);
    killer.SetSource(&source);
    victim->SetSource(&source);
    after.SetSource(&source);
    // killer runs first and destroys victim mid-walk; the walk must see that victim left the list
    // and go on to after without calling it.
    killer.onBoard = [&] { victim.reset(); };

    source.OnBoardChanged();
    EXPECT_EQ(log, (std::vector<std::string>{"killer", "after"}));
}

TEST(UpdateSinkTest, ASinkThatDetachesItselfInsideANotificationLetsTheWalkGoOn)
{
    std::vector<std::string> log;
    UpdateSink source;
    NamedSink leaving("leaving", log), staying("staying", log);
    leaving.SetSource(&source);
    staying.SetSource(&source);
    // leaving detaches itself inside its own notification; the walk must still reach staying, and
    // the second walk reaches only staying.
    leaving.onBoard = [&] { leaving.SetSource(nullptr); };

    source.OnBoardChanged();
    source.OnBoardChanged();
    EXPECT_EQ(log, (std::vector<std::string>{"leaving", "staying", "staying"}));
}

} // namespace
