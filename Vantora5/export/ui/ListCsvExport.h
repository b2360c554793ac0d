#pragma once
// The comma-separated export of a window's list: asks for the file, asks whether an existing file is
// overwritten or added to, and writes the list's rows with its header line, all or nothing.
#include <string>

class CVTListCtrl;

// The path written, or empty when the user cancelled or the export failed (after its message). The
// caller tells the user what was exported.
std::string ExportListToCsvFile(const CVTListCtrl& list);

// The writing half, for a caller that chose the file itself: the list's rows with its header line in
// place of the file at `path`, or after what it holds when `append`. False after the message saying
// why it failed; the file is then as it was.
bool WriteListToCsvFile(const CVTListCtrl& list, const std::string& path, bool append);
