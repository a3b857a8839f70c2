#pragma once
// Translating every text of a game record through the text dictionary.
class CGameRecord;
class CGbDictionary;

// Only a record whose LangType is the language the dictionary translates from
// (CGbDictionary::OutputKind) is translated: the information texts, every tag's message, every
// node's name and every comment's text and commentator, each in place. LangType stays as it was.
// False, and nothing changed, for a record in another language or a dictionary without a mode.
bool TranslateGameRecord(CGameRecord& record, const CGbDictionary& dictionary);
