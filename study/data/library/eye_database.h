#pragma once
// The eye shapes of the knowledge base (GoKB.mdb tables "eye" and "EyeRelation"), held in memory
// from start-up to the end of the run.
#include <cstdint>
#include <vector>

class CDatabase;

#pragma pack(push, 1)
struct EyeRecord {
    char mp[9]; // exactly 9 characters, no terminator
    std::int32_t ID;
    std::int32_t BuildedFathers;
    std::int32_t BuildedSons;
    std::int32_t EyeType;
    std::int16_t NextMove1;
    std::int16_t NextMove2;
    std::int16_t NextMove3;
    std::int16_t NextMove4;
};
#pragma pack(pop)
static_assert(sizeof(EyeRecord) == 33, "EyeRecord is 33 packed bytes");

struct EyeRelation {
    std::int32_t FatherID;
    std::int32_t SonID;
};

class CEyeDatabase {
public:
    void Clear();
    // Reads both tables: 1 when both queries gave rows, else 0 (the eyes read before a failed
    // relation query stay loaded).
    int Load(CDatabase& db);

    // In ID order.
    const std::vector<EyeRecord>& Eyes() const { return eyes_; }
    // In (FatherID, SonID) order.
    const std::vector<EyeRelation>& Relations() const { return relations_; }

private:
    std::vector<EyeRecord> eyes_;
    std::vector<EyeRelation> relations_;
};

extern CEyeDatabase theEyeDatabase;

// Start-up: loads theEyeDatabase from theKnowledgeDatabase.
int LoadEyeDatabase();
