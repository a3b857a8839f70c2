#pragma once
// Knowledge stores (GFPKnow.dat beside GFP2.dat, GPPKnow.dat beside GPP.dat): slot k holds the
// explanation of position k of the paired library, one game node as its chunk image.
#include "study/data/positions/record_store.h"

class CGameNode;

class CKnowledgeStore : public CRecordStore {
public:
    static constexpr int kSlotCount = 1000000;

    ~CKnowledgeStore() override;

    // The slot of an id in 0 .. 999,999 that holds a block; otherwise 0 and an empty slot.
    int LocateRecord(int id, RecordSlot& slot) const;
    // Clear the node first; 0 for a position without an explanation or a block that does not parse.
    int ReadEntry(int id, CGameNode& node) const;
    int ReadEntryAt(const RecordSlot& slot, CGameNode& node) const;
    // Stores the node under its own id. The new block is written before the old one is freed: on
    // failure 0, and the old entry still reads.
    int WriteEntry(const CGameNode& node, RecordSlot& slot);
};
