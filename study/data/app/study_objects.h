#pragma once
// The Helper's program-wide data objects. study_objects.cpp defines them in the order in which the
// program builds them at load time, so they are destroyed in the reverse order at its end. Those
// that code of a lower layer uses by name stay in that layer: the log (study/data/base/log_file.h),
// the GFP, GLP and GFP2 stores (a rebuild reopens them, study/data/positions/position_store.h), the
// eye shapes and the knowledge database with its pattern libraries (study/data/library).
#include <string>

#include "study/data/library/custom_marks.h"
#include "study/data/library/game_library.h"
#include "study/data/library/gb_dictionary.h"
#include "study/data/library/odbc_database.h"
#include "study/data/positions/knowledge_store.h"
#include "study/data/positions/partial_position_store.h"
#include "study/data/positions/position_stat_store.h"
#include "study/data/positions/position_store.h"
#include "study/data/record/gofile_row.h"

extern CDatabase theGameDatabase; // go.mdb
// go.mdb again, on a connection that cannot write: SQL from block files and from the user.
extern CDatabase theGameQueryDatabase;
extern CGoFileRowList theGoFileRows; // every GoFile row, indexed by ID
extern CGameLibrary theGameLibrary;
extern CGoCustom theGoCustom;
// theGfpStore, theGlpStore and theGfp2Store: study/data/positions/position_store.h.
extern CPositionStatStore theGfpStatStore; // GFPStat.dat
extern CPositionStatStore theGlpStatStore; // GLPStat.dat
extern CKnowledgeStore theGfpKnowStore;    // GFPKnow.dat
extern CPartialPositionStore theGppStore;  // GPP.dat, the shapes of the user's knowledge base
extern CKnowledgeStore theGppKnowStore;    // GPPKnow.dat
extern CGbDictionary theDictionary;        // GB2Other of dic.mdb

// The board pictures and sounds: the folder "board" of the program folder with a trailing
// separator, empty when it is missing.
extern std::string theBoardModule;
