-- Numbers the loaded sources; a key that two sources give keeps its first translation.
INSERT INTO [Lookup] ([LookupID], [LookupText], [English], [Spanish], [Turkish], [Portuguese], [Flags])
SELECT ROW_NUMBER() OVER (ORDER BY first), s.LookupText, s.English, s.Spanish, s.Turkish, s.Portuguese, 0
FROM (SELECT MIN(rowid) AS first, LookupText FROM [LookupSource] GROUP BY LookupText) AS keys
JOIN [LookupSource] AS s ON s.rowid = keys.first;

INSERT INTO [Abbreviations] ([AbbreviationID], [LookupKey], [English], [Spanish], [Turkish], [Portuguese], [Flags])
SELECT 181 + ROW_NUMBER() OVER (ORDER BY first), s.LookupKey, s.English, s.Spanish, s.Turkish, s.Portuguese,
       CAST(s.Flags AS INTEGER)
FROM (SELECT MIN(rowid) AS first, LookupKey FROM [AbbreviationSource] GROUP BY LookupKey) AS keys
JOIN [AbbreviationSource] AS s ON s.rowid = keys.first;

DROP TABLE [LookupSource];
DROP TABLE [AbbreviationSource];
