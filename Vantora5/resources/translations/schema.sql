-- The translation database: the texts of the interface in English, Spanish, Turkish and
-- Portuguese (Lookup) and the short forms of property and month names (Abbreviations).
PRAGMA page_size = 1024;
PRAGMA encoding = 'UTF-8';

CREATE TABLE [Lookup] (
    [LookupID] int NOT NULL,
    [LookupText] varchar(255) NOT NULL,
    [English] varchar(255),
    [Spanish] varchar(255),
    [Turkish] varchar(255),
    [Portuguese] varchar(255),
    [Flags] int DEFAULT 0,
    CONSTRAINT [PK_Lookup] PRIMARY KEY ([LookupID])
);
CREATE INDEX [INX_Lookup] ON [Lookup] ([LookupText]);

CREATE TABLE [Abbreviations] (
    [AbbreviationID] int NOT NULL,
    [LookupKey] varchar(100) NOT NULL,
    [English] varchar(12),
    [Spanish] varchar(12),
    [Turkish] varchar(12),
    [Portuguese] varchar(12),
    [Flags] int DEFAULT 0,
    CONSTRAINT [PK_Abbreviations] PRIMARY KEY ([AbbreviationID])
);
CREATE INDEX [INX_Abbreviations] ON [Abbreviations] ([LookupKey]);

-- The sources are loaded here first, then numbered into the tables above.
CREATE TABLE [LookupSource] ([LookupText], [English], [Spanish], [Turkish], [Portuguese]);
CREATE TABLE [AbbreviationSource] ([LookupKey], [English], [Spanish], [Turkish], [Portuguese], [Flags]);
