/*
 * Translates a game record's texts in place through a CGbDictionary, but only after checking that
 * the record's LangType matches the language the dictionary translates from.
 */
#include "study/data/library/game_record_translation.h"

#include "study/data/library/gb_dictionary.h"
#include "study/data/record/game_record.h"

bool TranslateGameRecord(CGameRecord& record, const CGbDictionary& dictionary)
{
    // A dictionary without a mode translates from no language, not from the unknown one (-1).
    if (dictionary.OutputKind() < 0 || record.Info.LangType != dictionary.OutputKind()) {
        return false;
    }
    CGameInfo& info = record.Info;
    // The thirteen information fields are walked through pointers, so each one is rewritten where
    // it lives.
    for (std::string* text :
         {&info.Event, &info.Name, &info.GameDate, &info.Site, &info.TimeLimit, &info.RuleText, &info.Black,
          &info.BlackRank, &info.White, &info.WhiteRank, &info.Result, &info.Author, &info.Source}) {
        // Each text's own result is ignored, so a text with no translation does not make the whole
        // record fail.
        dictionary.TranslateInPlace(*text);
    }
    for (const auto& tag : record.Tags.tags) {
        // Null tags and null nodes are skipped rather than dereferenced.
        if (tag) {
            dictionary.TranslateInPlace(tag->Message);
        }
    }
    for (const auto& node : record.Nodes.Nodes()) {
        if (!node) {
            continue;
        }
        dictionary.TranslateInPlace(node->NodeName);
        for (CCommentEntry& comment : node->Comments) {
            dictionary.TranslateInPlace(comment.Text);
            dictionary.TranslateInPlace(comment.Commentator);
        }
    }
    return true;
}
