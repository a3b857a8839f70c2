#pragma once
// Undo transactions (Tran) and the undoable edits they hold (Action and its eight kinds).
// Actions move nodes, variations and property lists between the record and themselves; what an
// action holds when it is destroyed is no longer part of the record and goes with it.
#include <cstdint>
#include <memory>

#include "viewer/model/record_tree.h"

class GoEditor;
class Tran;

// What made a transaction.
enum TranKind : int {
    TRAN_EDIT = 0,
    TRAN_MOVE = 1, // GoEditor::MakeMoveTran
};

class Action {
public:
    virtual ~Action() = default;
    // False when the action finds nothing to work on; it then changes and announces nothing.
    virtual bool Do() = 0;
    virtual bool Undo() = 0;
    // Estimated bytes held, for the undo list's bound.
    virtual std::int64_t Size() const { return 8; }

    // The engine of the transaction the action belongs to; none without one.
    GoEditor* GetEditor() const;

    Tran* tran = nullptr;
};

class Tran {
public:
    Tran() = default;
    virtual ~Tran() = default;
    Tran(const Tran&) = delete;
    Tran& operator=(const Tran&) = delete;

    // Applies the actions in order, then moves to `nodeAfter` and announces it. When an action
    // fails, the ones already applied are undone and the result is false: the record, the current
    // node and the modified flag stay as they were.
    virtual bool Do();
    // The reverse, last action first, back to `nodeBefore`.
    virtual bool Undo();
    virtual std::int64_t Size() const;

    // Takes the action and makes it part of this transaction.
    Action* Append(std::unique_ptr<Action> action);

    autoreleaselist<Action> actions;
    GoEditor* editor = nullptr;
    Node* nodeBefore = nullptr;
    Node* nodeAfter = nullptr;
    bool modifiedBefore = false;
    bool modifiedAfter = true;
    std::int64_t size = -1; // measured once, by the first Do
    int kind = TRAN_EDIT;
    int moveRow = 0; // for a move transaction, the row placed

private:
    // Announces the new current node after the actions ran.
    void Finish(Node* current, Node* previous, bool modifiedFrom, bool modifiedTo);
};

// Inserts a node into a sequence.
class ActionAddNode : public Action {
public:
    // `index` -1 appends.
    ActionAddNode(std::unique_ptr<Node> node, GameTree* tree, int index);
    bool Do() override;
    bool Undo() override;
    std::int64_t Size() const override;

    Node* node;
    GameTree* tree;
    int index;

private:
    std::unique_ptr<Node> held_;
};

// Takes a node out of its sequence.
class ActionDeleteNode : public Action {
public:
    explicit ActionDeleteNode(Node* node);
    bool Do() override;
    bool Undo() override;
    std::int64_t Size() const override;

    Node* node;
    GameTree* tree = nullptr;
    int index = -1;
    bool inTree = true;

private:
    std::unique_ptr<Node> held_;
};

// Adds a variation: as the last child of the current sequence, or, when the current node is not
// the last of its sequence, after splitting the sequence (the old continuation becomes the first
// child, the new variation the second).
class ActionAddBranch : public Action {
public:
    ActionAddBranch(std::unique_ptr<GameTree> branch, GameTree* target, int index, bool split);
    bool Do() override;
    bool Undo() override;
    std::int64_t Size() const override;

    GameTree* branch;
    GameTree* target;
    GameTree* tail = nullptr; // with a split: the continuation's variation
    int index;
    bool split;

private:
    std::unique_ptr<GameTree> heldBranch_;
    std::unique_ptr<GameTree> heldTail_;
};

// Takes a variation out of its parent's children.
class ActionDeleteBranch : public Action {
public:
    explicit ActionDeleteBranch(GameTree* branch);
    bool Do() override;
    bool Undo() override;
    std::int64_t Size() const override;

    GameTree* branch;
    GameTree* parent = nullptr;
    int index = -1;
    bool inTree = true;

private:
    std::unique_ptr<GameTree> held_;
};

// Appends a variation's nodes and children to its parent and takes the emptied variation out.
class ActionMergeBranch : public Action {
public:
    explicit ActionMergeBranch(GameTree* branch);
    bool Do() override;
    bool Undo() override;
    std::int64_t Size() const override;

    GameTree* branch;
    GameTree* parent = nullptr;
    int index = -1;
    int nodeCount = 0;
    int childCount = 0;
    bool inTree = true;

private:
    std::unique_ptr<GameTree> held_;
};

// Puts a new variation (or a whole new record) in the place of an old one.
class ActionReplaceBranch : public Action {
public:
    ActionReplaceBranch(GameTree* oldTree, std::unique_ptr<GameTree> newTree);
    bool Do() override;
    bool Undo() override;
    std::int64_t Size() const override;

    // The new tree while the action still holds it (its transaction was refused); none after.
    std::unique_ptr<GameTree> TakeBackNew();

    bool holdsNew = true;
    GameTree* oldTree;
    GameTree* newTree;

private:
    // Puts `in` where `out` is; the action then holds `out`.
    bool Exchange(GameTree* out, GameTree* in);
    std::unique_ptr<GameTree> held_;
};

// Gives a node of the record the properties of an edited copy. Only the property lists are
// exchanged: the node's tree and its tree-view handle never change.
class ActionReplaceNode : public Action {
public:
    ActionReplaceNode(Node* node, std::unique_ptr<Node> content);
    bool Do() override;
    bool Undo() override;
    std::int64_t Size() const override;

    Node* node;
    std::unique_ptr<Node> content;
    std::unique_ptr<Node> saved;
};

// Adds a property to a node, first removing the one of the same family at the same point.
class ActionADProp : public Action {
public:
    ActionADProp(std::unique_ptr<Property> property, Node* node);
    bool Do() override;
    bool Undo() override;
    std::int64_t Size() const override;

    std::unique_ptr<Property> property;
    Node* node;
    std::unique_ptr<Node> saved;
};
