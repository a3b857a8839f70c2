-- GoKB.mdb: the knowledge base. Thirteen tables of local shape patterns, each pattern a small
-- rectangle written as text (xsize * ysize characters, row by row), with its orientation class
-- and the annotation texts of its table; then the eye shapes and their father/son links.
-- IDs are not keys: the loaders drop negative IDs themselves.

CREATE TABLE Pattern_Eye (
  ID      INTEGER NOT NULL,
  pattern TEXT NOT NULL DEFAULT '',
  type    INTEGER NOT NULL DEFAULT -1,
  xsize   INTEGER NOT NULL DEFAULT 0,
  ysize   INTEGER NOT NULL DEFAULT 0,
  eyepattern TEXT NOT NULL DEFAULT '',
  bugpattern TEXT NOT NULL DEFAULT ''
);
CREATE TABLE Pattern_TrueEye (
  ID      INTEGER NOT NULL,
  pattern TEXT NOT NULL DEFAULT '',
  type    INTEGER NOT NULL DEFAULT -1,
  xsize   INTEGER NOT NULL DEFAULT 0,
  ysize   INTEGER NOT NULL DEFAULT 0,
  eyepattern TEXT NOT NULL DEFAULT '',
  bugpattern TEXT NOT NULL DEFAULT ''
);
CREATE TABLE Pattern_FalseEye (
  ID      INTEGER NOT NULL,
  pattern TEXT NOT NULL DEFAULT '',
  type    INTEGER NOT NULL DEFAULT -1,
  xsize   INTEGER NOT NULL DEFAULT 0,
  ysize   INTEGER NOT NULL DEFAULT 0,
  eyepattern TEXT NOT NULL DEFAULT ''
);
CREATE TABLE Pattern_HalfEye (
  ID      INTEGER NOT NULL,
  pattern TEXT NOT NULL DEFAULT '',
  type    INTEGER NOT NULL DEFAULT -1,
  xsize   INTEGER NOT NULL DEFAULT 0,
  ysize   INTEGER NOT NULL DEFAULT 0,
  eyepattern TEXT NOT NULL DEFAULT '',
  keypattern TEXT NOT NULL DEFAULT '',
  bugpattern TEXT NOT NULL DEFAULT ''
);
CREATE TABLE Pattern_HalfTrueEye (
  ID      INTEGER NOT NULL,
  pattern TEXT NOT NULL DEFAULT '',
  type    INTEGER NOT NULL DEFAULT -1,
  xsize   INTEGER NOT NULL DEFAULT 0,
  ysize   INTEGER NOT NULL DEFAULT 0,
  eyepattern TEXT NOT NULL DEFAULT '',
  keypattern TEXT NOT NULL DEFAULT '',
  bugpattern TEXT NOT NULL DEFAULT ''
);
CREATE TABLE Pattern_Life (
  ID      INTEGER NOT NULL,
  pattern TEXT NOT NULL DEFAULT '',
  type    INTEGER NOT NULL DEFAULT -1,
  xsize   INTEGER NOT NULL DEFAULT 0,
  ysize   INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE Pattern_HalfLife (
  ID      INTEGER NOT NULL,
  pattern TEXT NOT NULL DEFAULT '',
  type    INTEGER NOT NULL DEFAULT -1,
  xsize   INTEGER NOT NULL DEFAULT 0,
  ysize   INTEGER NOT NULL DEFAULT 0,
  keypattern TEXT NOT NULL DEFAULT '',
  bugpattern TEXT NOT NULL DEFAULT ''
);
CREATE TABLE Pattern_Dead (
  ID      INTEGER NOT NULL,
  pattern TEXT NOT NULL DEFAULT '',
  type    INTEGER NOT NULL DEFAULT -1,
  xsize   INTEGER NOT NULL DEFAULT 0,
  ysize   INTEGER NOT NULL DEFAULT 0,
  deadpattern TEXT NOT NULL DEFAULT ''
);
CREATE TABLE Pattern_Ko (
  ID      INTEGER NOT NULL,
  pattern TEXT NOT NULL DEFAULT '',
  type    INTEGER NOT NULL DEFAULT -1,
  xsize   INTEGER NOT NULL DEFAULT 0,
  ysize   INTEGER NOT NULL DEFAULT 0,
  kopattern TEXT NOT NULL DEFAULT ''
);
CREATE TABLE Pattern_Connect (
  ID      INTEGER NOT NULL,
  pattern TEXT NOT NULL DEFAULT '',
  type    INTEGER NOT NULL DEFAULT -1,
  xsize   INTEGER NOT NULL DEFAULT 0,
  ysize   INTEGER NOT NULL DEFAULT 0,
  keypattern TEXT NOT NULL DEFAULT ''
);
CREATE TABLE Pattern_HalfConnect (
  ID      INTEGER NOT NULL,
  pattern TEXT NOT NULL DEFAULT '',
  type    INTEGER NOT NULL DEFAULT -1,
  xsize   INTEGER NOT NULL DEFAULT 0,
  ysize   INTEGER NOT NULL DEFAULT 0,
  keypattern TEXT NOT NULL DEFAULT ''
);
CREATE TABLE Pattern_GoodMove (
  ID      INTEGER NOT NULL,
  pattern TEXT NOT NULL DEFAULT '',
  type    INTEGER NOT NULL DEFAULT -1,
  xsize   INTEGER NOT NULL DEFAULT 0,
  ysize   INTEGER NOT NULL DEFAULT 0,
  keypattern TEXT NOT NULL DEFAULT '',
  score INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE Life (
  ID      INTEGER NOT NULL,
  pattern TEXT NOT NULL DEFAULT '',
  type    INTEGER NOT NULL DEFAULT -1,
  xsize   INTEGER NOT NULL DEFAULT 0,
  ysize   INTEGER NOT NULL DEFAULT 0,
  libertypattern TEXT NOT NULL DEFAULT '',
  enemyreplace INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE eye (
  ID             INTEGER NOT NULL,
  mp             TEXT NOT NULL DEFAULT '',
  BuildedFathers INTEGER NOT NULL DEFAULT 0,
  BuildedSons    INTEGER NOT NULL DEFAULT 0,
  EyeType        INTEGER NOT NULL DEFAULT 0,
  NextMove1      INTEGER NOT NULL DEFAULT -1,
  NextMove2      INTEGER NOT NULL DEFAULT -1,
  NextMove3      INTEGER NOT NULL DEFAULT -1,
  NextMove4      INTEGER NOT NULL DEFAULT -1
);
CREATE TABLE EyeRelation (
  FatherID INTEGER NOT NULL,
  SonID    INTEGER NOT NULL
);

CREATE INDEX Pattern_Eye_ID ON Pattern_Eye (ID);
CREATE INDEX Pattern_TrueEye_ID ON Pattern_TrueEye (ID);
CREATE INDEX Pattern_FalseEye_ID ON Pattern_FalseEye (ID);
CREATE INDEX Pattern_HalfEye_ID ON Pattern_HalfEye (ID);
CREATE INDEX Pattern_HalfTrueEye_ID ON Pattern_HalfTrueEye (ID);
CREATE INDEX Pattern_Life_ID ON Pattern_Life (ID);
CREATE INDEX Pattern_HalfLife_ID ON Pattern_HalfLife (ID);
CREATE INDEX Pattern_Dead_ID ON Pattern_Dead (ID);
CREATE INDEX Pattern_Ko_ID ON Pattern_Ko (ID);
CREATE INDEX Pattern_Connect_ID ON Pattern_Connect (ID);
CREATE INDEX Pattern_HalfConnect_ID ON Pattern_HalfConnect (ID);
CREATE INDEX Pattern_GoodMove_ID ON Pattern_GoodMove (ID);
CREATE INDEX Life_ID ON Life (ID);
CREATE INDEX eye_ID ON eye (ID);
CREATE INDEX EyeRelation_FatherID ON EyeRelation (FatherID, SonID);
