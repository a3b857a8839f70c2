#pragma once
// The translation dictionary of GB texts (table GB2Other of dic.mdb): GB -> English, GB -> BIG5
// (table first, else conversion) and BIG5 -> GB (conversion only).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CDatabase;

struct CGbDictEntry {
    std::int32_t ID = -1;
    std::string GbText;
    std::string OtherText; // English or BIG5, by the dictionary's mode
};

class CGbDictionary {
public:
    enum Mode { ModeNone = -1, ModeEnglish = 0, ModeBig5 = 1, ModeBig5ToGb = 1000 };

    CGbDictionary() = default;
    CGbDictionary(const CGbDictionary&) = delete;
    CGbDictionary& operator=(const CGbDictionary&) = delete;

    // Mode -1, no entries.
    void Clear();
    // Clears, sets the mode and reads the table for modes 0 and 1. 1 when the query gave rows; 0
    // otherwise and for every other mode (the dictionary then stays empty in that mode).
    int Load(CDatabase& db, int mode);

    int GetMode() const { return mode_; }
    void SetMode(int mode) { mode_ = mode; }
    int GetCount() const { return static_cast<int>(entries_.size()); }
    const CGbDictEntry* GetAt(int index) const;

    int IndexOf(const std::string& gbText) const;
    CGbDictEntry* FindEntry(const std::string& gbText);
    const CGbDictEntry* FindEntry(const std::string& gbText) const;

    // Translates by the mode; `out` may be `text` itself. False when nothing came out.
    bool Translate(const std::string& text, std::string& out) const;
    bool TranslateInPlace(std::string& text) const;
    // In place, in modes 0 and 1 only.
    bool TranslateGb(std::string& text) const;
    bool TranslateToEnglish(const std::string& text, std::string& out) const;
    bool TranslateToBig5(const std::string& text, std::string& out) const;
    bool TranslateBig5ToGb(const std::string& text, std::string& out) const;

    // An existing GB text takes the entry's texts and keeps its ID; a new one gets NextId. The
    // caller's entry receives the ID. 0 for an empty GB text.
    int AddEntry(CGbDictEntry& entry);
    std::int32_t NextId() const;

    // The language code of the texts this dictionary translates from: 1 GB, 2 BIG5, -1 none.
    int OutputKind() const;

private:
    void Append(const CGbDictEntry& entry);

    int mode_ = ModeNone;
    std::vector<std::unique_ptr<CGbDictEntry>> entries_;
    std::unordered_map<std::string, int> index_; // GB text -> its latest entry
};
