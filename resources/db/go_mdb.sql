-- go.mdb: the game library. Texts are bytes in the database's code page (GB, BIG5 or ASCII).
-- Texts are never NULL: the undated query asks for GameDate=''. Names and events compare without
-- regard to case, as the library's queries expect.
CREATE TABLE GoFile (
  ID            INTEGER PRIMARY KEY,
  LangType      INTEGER NOT NULL DEFAULT -1,
  AppType       INTEGER NOT NULL DEFAULT 0,
  Event         TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  Name          TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  GameDate      TEXT NOT NULL DEFAULT '',
  Site          TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  Black         TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  BlackRank     TEXT NOT NULL DEFAULT '',
  White         TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  WhiteRank     TEXT NOT NULL DEFAULT '',
  Result        TEXT NOT NULL DEFAULT '',
  ResultType    INTEGER NOT NULL DEFAULT -1,
  TotalCount    INTEGER NOT NULL DEFAULT 0,
  LastBoardKey  INTEGER NOT NULL DEFAULT -1,
  GameMediaType INTEGER NOT NULL DEFAULT 0,
  ExpositType   INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX GoFile_GameDate ON GoFile (GameDate);
CREATE INDEX GoFile_Black ON GoFile (Black);
CREATE INDEX GoFile_White ON GoFile (White);
CREATE INDEX GoFile_Event ON GoFile (Event);

CREATE TABLE Player (
  ID          INTEGER PRIMARY KEY,
  Name        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  Sex         TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  Nation      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  Rank        TEXT NOT NULL DEFAULT '',
  Birthday    TEXT NOT NULL DEFAULT '',
  Information TEXT NOT NULL DEFAULT ''
);
CREATE INDEX Player_Name ON Player (Name);

-- Statistics of whole-board and local positions, written by the administrator tools.
CREATE TABLE GFPStatAnly (
  ID         INTEGER NOT NULL,
  PlayerType INTEGER NOT NULL DEFAULT 0,
  StonesSize INTEGER NOT NULL DEFAULT 0,
  TotalCount INTEGER NOT NULL DEFAULT 0,
  Winper     REAL NOT NULL DEFAULT 0
);
CREATE TABLE GLPStatAnly (
  ID         INTEGER NOT NULL,
  PlayerType INTEGER NOT NULL DEFAULT 0,
  StonesSize INTEGER NOT NULL DEFAULT 0,
  TotalCount INTEGER NOT NULL DEFAULT 0,
  Winper     REAL NOT NULL DEFAULT 0
);
