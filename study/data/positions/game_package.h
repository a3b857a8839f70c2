#pragma once
// A game package: a record store whose slot k holds the whole SGG image of one game record.
#include "study/data/positions/record_store.h"

class CGameRecord;

class CGamePackage : public CRecordStore {
public:
    ~CGamePackage() override;

    // Each clears the record first; 0 for an empty slot or a block that does not parse.
    int ReadRecordAt(const RecordSlot& slot, CGameRecord& record) const;
    int ReadRecord(int id, CGameRecord& record) const;
    // 0, with the old record still in place, when the image cannot be made or stored.
    int WriteRecord(int id, const CGameRecord& record, RecordSlot& slot);
};
