#pragma once
// The one observer type of the editor: every change the engine makes is announced through it.
// A sink is attached to one source; each notification's default body passes the call on to the
// sinks attached to this object, in attach order.
#include <memory>
#include <vector>

class GameTree;
class Node;

class UpdateSink {
public:
    UpdateSink() = default;
    // Leaves the source and leaves every attached sink without one, so nobody keeps a pointer
    // to a destroyed object.
    virtual ~UpdateSink();
    UpdateSink(const UpdateSink&) = delete;
    UpdateSink& operator=(const UpdateSink&) = delete;

    // Leaves the previous source, then attaches to the new one (none only leaves).
    virtual void SetSource(UpdateSink* newSource);
    virtual void OnReserved();
    virtual void OnStatusChanged();
    virtual void OnDocumentChanged();
    virtual void OnBoardChanged();
    virtual void OnScoreChanged();
    virtual void OnOptionsChanged();
    virtual void OnCurrentNodeChanged(UpdateSink* origin, Node* newNode, Node* oldNode);
    virtual void OnBranchAdded(GameTree* branch);
    virtual void OnBranchRemoving(GameTree* branch);
    virtual void OnBranchRemoved(GameTree* parent, int index);
    virtual void OnTreeChanged(GameTree* tree);
    virtual void OnNodeAdded(Node* node);
    virtual void OnNodeRemoving(Node* node);
    virtual void OnNodeRemoved(GameTree* tree, int index);
    virtual void OnNodeChanged(Node* node);
    virtual void OnBoardClicked(int x, int y);

    // Appends the sink unless it is attached already. A sink is in one list at a time: it leaves
    // the list of its previous source and names this object as its source.
    void AddSink(UpdateSink* sink);
    // Takes the sink out of the list; its source becomes none.
    void RemoveSink(UpdateSink* sink);

    // Attached sinks in attach order (not owned); absent until the first attach.
    std::unique_ptr<std::vector<UpdateSink*>> sinks;
    // What this object is attached to (not owned), or none.
    UpdateSink* source = nullptr;

protected:
    // Called whenever `source` changes, also when the source is destroyed (then it is already
    // none): a sink that keeps anything derived from its source renews it here, never later.
    virtual void OnSourceChanged() {}

private:
    void ChangeSource(UpdateSink* newSource);
    // Takes the sink out of the list without touching its `source`; false when it was not in it.
    bool Detach(UpdateSink* sink);
    // Calls `notify` on every sink of a snapshot of the list that is still attached when its turn
    // comes: a notification may detach or destroy other sinks.
    template <class Notify>
    void Relay(Notify&& notify);
};
