/*
 * Links observers into a tree: each UpdateSink has at most one source and a list of attached
 * sinks. The default notification bodies pass each call on to that list through Relay. Relay walks
 * a copy of the list and skips any sink that was detached in the meantime. AddSink, RemoveSink and
 * the destructor keep the sink's source pointer and the source's list consistent with each other,
 * and OnSourceChanged runs on each real change of source.
 */
#include "viewer/model/update_sink.h"

#include <algorithm>

UpdateSink::~UpdateSink()
{
    if (source)
        source->RemoveSink(this);
    if (sinks) {
        // The list is moved out and reset before any callback runs. If an OnSourceChanged calls
        // back into this object, it then finds no list.
        const std::vector<UpdateSink*> attached = std::move(*sinks);
        sinks.reset();
        // A sink may have moved to another source during an earlier callback. Only sinks still
        // pointing here are cleared.
        for (UpdateSink* sink : attached)
            if (sink->source == this)
                sink->ChangeSource(nullptr);
    }
}

void UpdateSink::ChangeSource(UpdateSink* newSource)
{
    // Setting the same source again produces no OnSourceChanged call.
    if (source == newSource)
        return;
    source = newSource;
    OnSourceChanged();
}

void UpdateSink::SetSource(UpdateSink* newSource)
{
    if (newSource)
        newSource->AddSink(this); // leaves the previous source and sets `source`
    else if (source)
        source->RemoveSink(this);
}

void UpdateSink::AddSink(UpdateSink* sink)
{
    // Self-attachment and null are ignored, and a sink already in the list is not added twice.
    if (!sink || sink == this)
        return;
    if (!sinks)
        sinks = std::make_unique<std::vector<UpdateSink*>>();
    if (std::find(sinks->begin(), sinks->end(), sink) != sinks->end())
        return;
    // Moved straight from its previous source to this one: it hears of the change once.
    if (sink->source && sink->source != this)
        sink->source->Detach(sink);
    // The sink is added to the list before its source changes. OnSourceChanged then sees it
    // attached.
    sinks->push_back(sink);
    sink->ChangeSource(this);
}

void UpdateSink::RemoveSink(UpdateSink* sink)
{
    // The source is cleared only when the sink was in this list and still names this object as its
    // source.
    if (Detach(sink) && sink->source == this)
        sink->ChangeSource(nullptr);
}

bool UpdateSink::Detach(UpdateSink* sink)
{
    if (!sinks)
        return false;
    auto found = std::find(sinks->begin(), sinks->end(), sink);
    if (found == sinks->end())
        return false;
    sinks->erase(found);
    return true;
}

template <class Notify>
void UpdateSink::Relay(Notify&& notify)
{
    if (!sinks || sinks->empty())
        return;
    // Copying the list means an erase during a notification cannot invalidate the walk.
    const std::vector<UpdateSink*> snapshot = *sinks;
    for (UpdateSink* sink : snapshot) {
        // Attaching during a walk is not allowed, so a pointer still in the list is the same sink.
        if (!sinks || std::find(sinks->begin(), sinks->end(), sink) == sinks->end())
            continue;
        notify(*sink);
    }
}

void UpdateSink::OnReserved()
{
    Relay([](UpdateSink& s) { s.OnReserved(); });
}
void UpdateSink::OnStatusChanged()
{
    Relay([](UpdateSink& s) { s.OnStatusChanged(); });
}
void UpdateSink::OnDocumentChanged()
{
    Relay([](UpdateSink& s) { s.OnDocumentChanged(); });
}
void UpdateSink::OnBoardChanged()
{
    Relay([](UpdateSink& s) { s.OnBoardChanged(); });
}
void UpdateSink::OnScoreChanged()
{
    Relay([](UpdateSink& s) { s.OnScoreChanged(); });
}
void UpdateSink::OnOptionsChanged()
{
    Relay([](UpdateSink& s) { s.OnOptionsChanged(); });
}

void UpdateSink::OnCurrentNodeChanged(UpdateSink* origin, Node* newNode, Node* oldNode)
{
    // The arguments are captured by value, so each sink receives the same pointers and index.
    Relay([=](UpdateSink& s) { s.OnCurrentNodeChanged(origin, newNode, oldNode); });
}

void UpdateSink::OnBranchAdded(GameTree* branch)
{
    Relay([=](UpdateSink& s) { s.OnBranchAdded(branch); });
}
void UpdateSink::OnBranchRemoving(GameTree* branch)
{
    Relay([=](UpdateSink& s) { s.OnBranchRemoving(branch); });
}

void UpdateSink::OnBranchRemoved(GameTree* parent, int index)
{
    Relay([=](UpdateSink& s) { s.OnBranchRemoved(parent, index); });
}

void UpdateSink::OnTreeChanged(GameTree* tree)
{
    Relay([=](UpdateSink& s) { s.OnTreeChanged(tree); });
}
void UpdateSink::OnNodeAdded(Node* node)
{
    Relay([=](UpdateSink& s) { s.OnNodeAdded(node); });
}
void UpdateSink::OnNodeRemoving(Node* node)
{
    Relay([=](UpdateSink& s) { s.OnNodeRemoving(node); });
}

void UpdateSink::OnNodeRemoved(GameTree* tree, int index)
{
    Relay([=](UpdateSink& s) { s.OnNodeRemoved(tree, index); });
}

void UpdateSink::OnNodeChanged(Node* node)
{
    Relay([=](UpdateSink& s) { s.OnNodeChanged(node); });
}
void UpdateSink::OnBoardClicked(int x, int y)
{
    Relay([=](UpdateSink& s) { s.OnBoardClicked(x, y); });
}
