/*
 * Loads the knowledge base's eye shapes and their father–son relations into the global
 * theEyeDatabase. Load first empties both vectors. It then reads the eye table in ID order,
 * keeping only rows with a non-negative ID and a shape of exactly 9 bytes. Last it reads the
 * relation table and keeps only the pairs with no negative ID.
 */
#include "study/data/library/eye_database.h"

#include <cstring>
#include <string>

#include "platform/text_toolkit.h"
#include "study/data/library/kb_pattern_library.h"
#include "study/data/library/odbc_database.h"

CEyeDatabase theEyeDatabase;

namespace {

// The shape length, taken from the record field: 9 bytes.
constexpr std::size_t kShapeLength = sizeof(EyeRecord::mp);

} // namespace

void CEyeDatabase::Clear()
{
    eyes_.clear();
    // Also asks for the capacity to be released, not only the elements.
    eyes_.shrink_to_fit();
    relations_.clear();
    relations_.shrink_to_fit();
}

int CEyeDatabase::Load(CDatabase& db)
{
    Clear();
    CRecordset eyes(&db);
    if (!SqlOpenRecordset(eyes, "SELECT * FROM eye ORDER BY ID"))
        return 0;
    const int column[] = {
        eyes.GetFieldIndex("ID"),          eyes.GetFieldIndex("mp"),        eyes.GetFieldIndex("BuildedFathers"),
        eyes.GetFieldIndex("BuildedSons"), eyes.GetFieldIndex("EyeType"),   eyes.GetFieldIndex("NextMove1"),
        eyes.GetFieldIndex("NextMove2"),   eyes.GetFieldIndex("NextMove3"), eyes.GetFieldIndex("NextMove4"),
    };
    // Reads field text as an int. The tests show that out-of-range text clamps to the int limits
    // and that ' 12abc' reads as 12.
    const auto number = [&](int c) { return platform::ReadInt(eyes.FieldText(column[c])); };
    for (; !eyes.IsEOF(); eyes.MoveNext()) {
        EyeRecord eye{};
        eye.ID = number(0);
        if (eye.ID < 0)
            continue;
        const std::string shape = eyes.FieldText(column[1]);
        // The size is counted in bytes, not characters, so a multibyte text of 9 bytes is accepted
        // and 8 or 10 bytes are not.
        if (shape.size() != kShapeLength)
            continue;
        std::memcpy(eye.mp, shape.data(), kShapeLength);
        eye.BuildedFathers = number(2);
        eye.BuildedSons = number(3);
        eye.EyeType = number(4);
        // The cast narrows the move columns to 16 bits.
        eye.NextMove1 = static_cast<std::int16_t>(number(5));
        eye.NextMove2 = static_cast<std::int16_t>(number(6));
        eye.NextMove3 = static_cast<std::int16_t>(number(7));
        eye.NextMove4 = static_cast<std::int16_t>(number(8));
        eyes_.push_back(eye);
    }
    // The eye recordset is closed before the relation query opens.
    eyes.Close();

    CRecordset relations(&db);
    if (!SqlOpenRecordset(relations, "SELECT * FROM EyeRelation ORDER BY FatherID,SonID"))
        return 0;
    const int father = relations.GetFieldIndex("FatherID");
    const int son = relations.GetFieldIndex("SonID");
    for (; !relations.IsEOF(); relations.MoveNext()) {
        const EyeRelation pair{platform::ReadInt(relations.FieldText(father)),
                               platform::ReadInt(relations.FieldText(son))};
        if (pair.FatherID >= 0 && pair.SonID >= 0)
            relations_.push_back(pair);
    }
    return 1;
}

int LoadEyeDatabase()
{
    return theEyeDatabase.Load(theKnowledgeDatabase);
}
