#pragma once
// Shared by the tests of the observer relay, the undo transactions and the engine: a sink that
// records what it is told, an options scope, records from SGF text, and fake sound and clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/message_port.h"
#include "platform/message_text.h"
#include "platform/sound_port.h"
#include "viewer/model/go_editor.h"
#include "viewer/model/options.h"
#include "viewer/model/record_test_support.h"
#include "viewer/model/sgf_writer.h"
#include "viewer/model/tree_test_support.h"
#include "viewer/model/update_sink.h"
#include "viewer/model/valdrin_strings.h"

// Test output: "{1,0}:2".
inline void PrintTo(const PlayPath& path, std::ostream* out)
{
    *out << "{";
    for (std::size_t i = 0; i < path.childIndices.size(); ++i)
        *out << (i ? "," : "") << path.childIndices[i];
    *out << "}:" << path.nodeIndex;
}

namespace editor_test {

// Writes every notification as one line: its name and, where it has them, its arguments.
class RecordingSink : public UpdateSink {
public:
    std::vector<std::string> events;
    // Called after each recorded notification, with its line.
    std::function<void(const std::string&)> onEvent;
    // The node of each OnNodeRemoving, described while the notification runs.
    std::vector<std::string> removingNodes;
    // The first tree or node argument of each notification that has one, in order.
    std::vector<const void*> objects;

    void OnReserved() override { Note("OnReserved"); }
    void OnStatusChanged() override { Note("OnStatusChanged"); }
    void OnDocumentChanged() override { Note("OnDocumentChanged"); }
    void OnBoardChanged() override { Note("OnBoardChanged"); }
    void OnScoreChanged() override { Note("OnScoreChanged"); }
    void OnOptionsChanged() override { Note("OnOptionsChanged"); }
    void OnCurrentNodeChanged(UpdateSink* origin, Node* newNode, Node* oldNode) override
    {
        objects.push_back(newNode);
        Note("OnCurrentNodeChanged(" + Name(origin) + "," + Name(newNode) + "," + Name(oldNode) + ")");
    }
    void OnBranchAdded(GameTree* branch) override
    {
        objects.push_back(branch);
        Note("OnBranchAdded(" + Name(branch) + ")");
    }
    void OnBranchRemoving(GameTree* branch) override
    {
        objects.push_back(branch);
        Note("OnBranchRemoving(" + Name(branch) + ")");
    }
    void OnBranchRemoved(GameTree* parent, int index) override
    {
        objects.push_back(parent);
        Note("OnBranchRemoved(" + Name(parent) + "," + std::to_string(index) + ")");
    }
    void OnTreeChanged(GameTree* tree) override
    {
        objects.push_back(tree);
        Note("OnTreeChanged(" + Name(tree) + ")");
    }
    void OnNodeAdded(Node* node) override
    {
        objects.push_back(node);
        Note("OnNodeAdded(" + Name(node) + ")");
    }
    void OnNodeRemoving(Node* node) override
    {
        removingNodes.push_back(node ? record_test::Describe(*node) : "none");
        objects.push_back(node);
        Note("OnNodeRemoving(" + Name(node) + ")");
    }
    void OnNodeRemoved(GameTree* tree, int index) override
    {
        objects.push_back(tree);
        Note("OnNodeRemoved(" + Name(tree) + "," + std::to_string(index) + ")");
    }
    void OnNodeChanged(Node* node) override
    {
        objects.push_back(node);
        Note("OnNodeChanged(" + Name(node) + ")");
    }
    void OnBoardClicked(int x, int y) override
    {
        Note("OnBoardClicked(" + std::to_string(x) + "," + std::to_string(y) + ")");
    }

    // Names given to objects so that lines compare as text; anything else is "?" or "none".
    void Label(const void* object, std::string name) { names_.push_back({object, std::move(name)}); }
    // Names go when their objects may have been freed and the addresses reused.
    void ClearLabels() { names_.clear(); }
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        out.swap(events);
        objects.clear();
        removingNodes.clear();
        return out;
    }

private:
    void Note(std::string line)
    {
        events.push_back(line);
        if (onEvent)
            onEvent(line);
    }
    std::string Name(const void* object) const
    {
        if (!object)
            return "none";
        for (const auto& [known, name] : names_)
            if (known == object)
                return name;
        return "?";
    }
    std::vector<std::pair<const void*, std::string>> names_;
};

// The process-wide options with their defaults and the English message texts for one test; the
// previous options come back afterwards. Sounds are off unless a test turns them on.
class OptionsScope {
public:
    OptionsScope() : saved_(Options::Global())
    {
        Options& options = Options::Global();
        platform::StringTable strings;
        strings.SetBuiltIn(ValdrinBuiltInStrings());
        options.messageTexts.Fill(strings);
        options.installFolder = L"/opt/valdrin";
        options.SetDefaults();
        options.playSound = false;
        options.useTemplate = false;
    }
    ~OptionsScope() { Options::Global() = saved_; }
    OptionsScope(const OptionsScope&) = delete;
    OptionsScope& operator=(const OptionsScope&) = delete;

    Options& operator*() const { return Options::Global(); }
    Options* operator->() const { return &Options::Global(); }

private:
    Options saved_;
};

using tree_test::Parse;

inline std::string WriteRecord(GameTree& tree)
{
    std::string out;
    WriteSgf(tree, out);
    return out;
}

// The node at a play path of the engine's record (EXPECTs that it exists).
inline Node* NodeAt(GoEditor& editor, std::vector<int> children, int nodeIndex)
{
    PlayPath path{std::move(children), nodeIndex};
    NodePos pos;
    EXPECT_TRUE(editor.ResolvePath(path, pos));
    return pos.GetNode();
}

inline PlayPath CurrentPath(const GoEditor& editor)
{
    PlayPath path;
    if (editor.currentTree)
        editor.currentTree->GetPath(editor.currentIndex, path);
    return path;
}

struct FakeSoundPort : ISoundPort {
    std::vector<std::wstring> played;
    void PlaySoundFile(const std::wstring& path) override { played.push_back(path); }
};

// Installs a fake sound port and a clock the test moves by hand; both go afterwards.
class SoundScope {
public:
    explicit SoundScope(std::uint32_t start = 100000) : now(start)
    {
        SetSoundPort(&port);
        SetTickSource([this] { return now; });
    }
    ~SoundScope()
    {
        SetSoundPort(nullptr);
        SetTickSource({});
    }
    SoundScope(const SoundScope&) = delete;
    SoundScope& operator=(const SoundScope&) = delete;

    FakeSoundPort port;
    std::uint32_t now;
};

// A message port that keeps what it was asked to show; removed afterwards.
class MessageScope : public IMessagePort {
public:
    MessageScope() { SetMessagePort(this); }
    ~MessageScope() override { SetMessagePort(nullptr); }
    void ShowMessage(const std::wstring& text, MessageIcon icon) override { shown.push_back({text, icon}); }
    bool AskYesNo(const std::wstring& text, MessageIcon icon, bool) override
    {
        shown.push_back({text, icon});
        return false;
    }
    struct Shown {
        std::wstring text;
        MessageIcon icon;
    };
    std::vector<Shown> shown;
};

// An engine with default options and a recording sink attached.
struct EditorFixture : testing::Test {
    OptionsScope options;
    GoEditor editor;
    RecordingSink sink;

    EditorFixture() { sink.SetSource(&editor); }

    void Attach(std::string_view sgf, const PlayPath* path = nullptr)
    {
        editor.AttachRecord(Parse(sgf).release(), path, true);
        sink.Take();
    }
    void GoTo(std::vector<int> children, int nodeIndex)
    {
        ASSERT_TRUE(editor.GoToNode(NodeAt(editor, std::move(children), nodeIndex)));
        sink.Take();
    }
    static PlayPath Path(std::vector<int> children, int nodeIndex) { return PlayPath{std::move(children), nodeIndex}; }
};

} // namespace editor_test
