#pragma once
// The exports of a list view: which format a chosen file gets, and the I.D.ology file that the
// LightningROD reader loads (one animal a line: tag, RFID number, the list's note, group number).
#include <string>
#include <vector>

class CHerdDocument;

enum class ListExportFormat { CommaSeparated, IDology };

// The file's own final extension decides (".txt" I.D.ology, ".csv" comma-separated); any other
// name follows the filter the user chose.
ListExportFormat ChooseListExportFormat(const std::string& path, bool idologyFilterChosen);

struct CIDologyExportResult {
    enum Outcome { Written, MissingRFID, CommaInValue, CannotOpen, WriteError } outcome = Written;
    std::string detail; // the value holding a comma, or the system's reason for a file error
};

// Checks every animal first and writes nothing when one lacks an RFID number or has a comma in a
// value (the reader splits lines at commas); then writes or appends the lines in Windows-1252
// with CR LF, all or nothing. Values are read as of today.
CIDologyExportResult ExportIDologyFile(CHerdDocument* document, const std::vector<int>& animalIDs,
                                       const std::string& rfidNote, const std::string& path, bool append);
