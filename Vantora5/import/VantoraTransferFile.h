#pragma once
// The herd transfer file (".vtf"): chosen animals with their identity, pedigree, events and milk
// tests, carried from one herd file to another as XML. One class writes it (the Export Selected
// Animals command) and reads it (import format 19), so both sides share one format.
//
// The file is ASCII: every character above 127 is a numeric character reference, control
// characters other than tab and line ends are left out, and every line ends with CR LF. It is read
// as UTF-8 (Windows-1252 where it is not), and a document type declaration is refused.
#include "import/ImportFile.h"

#include <memory>
#include <string>
#include <vector>

class CAnimal;
namespace platform {
class ExportFile;
}
class QDomElement;

class CVantoraTransferFile : public CImportFile {
public:
    // The version the writer writes and the reader knows: 5.7.C.
    static constexpr int kMajor = 5;
    static constexpr int kMinor = 7;
    static constexpr char kRelease = 'C';
    // A file larger than this is not read into memory.
    static constexpr long long kMaxFileSize = 256LL * 1024 * 1024;

    explicit CVantoraTransferFile(CHerdDocument* document);
    ~CVantoraTransferFile() override;

    // Writing: set the path (SetImportPath), BeginWrite, WriteAnimal per animal, EndWrite. After a
    // false result the file is closed and GetErrorText says why; nothing reaches the path until
    // EndWrite succeeds, so a failed export leaves what the path held before.
    bool BeginWrite();
    bool WriteAnimal(CAnimal& animal);
    bool EndWrite();
    // The text of the last failure, written or read.
    std::string GetErrorText() const { return m_lastError; }

    // Reading: the first call parses the whole file into records (the animal, its recorded
    // events of the six kinds the import applies, its tests); each call hands out the next.
    bool ReadNextRecord() override;
    // Records handed out against records parsed.
    int GetPercentDone() override;

private:
    bool WriteLine(const std::string& line);
    bool WriteProperties(CAnimal& animal);
    bool WriteEvents(CAnimal& animal);
    bool WriteTests(CAnimal& animal);
    bool WriteFailed(const std::string& reason);

    bool Parse();
    bool ParseFailed(std::string text);
    void ReadAnimal(const QDomElement& animal);

    std::unique_ptr<platform::ExportFile> m_output;
    std::string m_lastError;

    bool m_parsed = false;
    std::vector<CImportRecord> m_records;
    size_t m_next = 0;
    // The receiving herd's names of the event types the import applies, and the prompt of the
    // breeding's sire argument.
    std::vector<std::pair<int, std::string>> m_eventTypeNames;
    std::string m_sirePrompt;
    std::vector<std::pair<int, std::string>> m_breeds;
};
