#pragma once
// The maintenance tool's work on the position libraries of P: rebuilding one library file from the
// game library (background modes 1 to 4), compacting GFP.dat, GLP.dat and GFP2.dat, copying the
// knowledge store GFPKnow.dat afresh (modes 5 and 6) and filling the statistics tables
// GFPStatAnly and GLPStatAnly.
#include <string>

#include "study/data/positions/position_library_builder.h"

class CAdminSession;
struct AdminProgress;

// Modes 1 to 4: reads every game of the library as staging does and writes only `file`.
bool RebuildLibraryFile(CAdminSession& session, CPositionLibraryBuilder::LibraryFile file, AdminProgress* progress,
                        std::string& summary);
// Compacts a position library file of P ("GFP.dat", "GLP.dat", "GFP2.dat"): ids are kept.
bool CompactPositionFile(CAdminSession& session, const std::string& name, std::string& summary);
// Copies every readable entry of GFPKnow.dat under its id into a fresh store of 1,000,000 slots,
// which replaces the old one only when complete.
bool RebuildKnowledgeStore(CAdminSession& session, AdminProgress* progress, std::string& summary);
// Empties GFPStatAnly (or GLPStatAnly) and inserts a row for every position with a position and a
// statistics record: the side to move, its stones, games and the side's wins in percent; only
// positions of more than 4 games for GFP. One transaction: a failure or a stop leaves the old rows.
bool FillStatAnly(CAdminSession& session, bool local, AdminProgress* progress, std::string& summary);
