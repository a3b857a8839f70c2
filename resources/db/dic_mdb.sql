-- dic.mdb: the translation dictionary. GB_TEXT is matched byte for byte.
CREATE TABLE GB2Other (
  ID           INTEGER PRIMARY KEY,
  GB_TEXT      TEXT NOT NULL DEFAULT '' COLLATE BINARY,
  English_Text TEXT NOT NULL DEFAULT '',
  Big5_Text    TEXT NOT NULL DEFAULT ''
);
CREATE INDEX GB2Other_GB_TEXT ON GB2Other (GB_TEXT);
