#pragma once
// The old herd database read straight from its Access (Jet) file through mdbtools. The file is
// opened read-only: the conversion never writes to the user's old herd.
//
// The file may be damaged, so nothing it says is taken on trust: the pages a table lists must lie in
// the file and belong to the table, a page's row table must fit the page, and a memo or long binary
// value is followed part by part only as far as its stated length, never round in a circle.
#include "OldHerdSource.h"

#include <cstddef>
#include <cstdint>

typedef struct S_MdbTableDef MdbTableDef;

class CMdbSource : public IOldHerdSource {
public:
    CMdbSource();
    ~CMdbSource() override;
    CMdbSource(const CMdbSource&) = delete;
    CMdbSource& operator=(const CMdbSource&) = delete;

    bool Open(const std::string& path, std::string& error) override;
    bool OpenTable(const std::string& table, std::vector<CSourceColumn>& columns,
                   std::string& error) override;
    int NextRow(std::vector<CSourceValue>& row, std::string& error) override;
    std::vector<std::string> TakeWarnings() override;
    void Close() override;

    // Decodes a value of a fixed-size Jet type (yes/no excepted, which a row keeps in its null
    // mask) or a Binary value from the bytes the row stores; false when the bytes cannot hold one.
    static bool DecodeStoredValue(int type, const unsigned char* bytes, size_t length, CSourceValue& value);
    // The number of rows a data page lists, or -1 when its row table (the count at `rowCountAt`,
    // then two bytes a row) would not fit the page's `pageSize` bytes. Nothing past the page is read.
    static int RowsOnPage(const unsigned char* page, size_t pageSize, size_t rowCountAt);

private:
    void CloseTable();
    // Lists the data pages of the open table from its usage map; false, with the reason, when a
    // page of the map cannot be read (the pages listed before it stay).
    bool ListDataPages(std::string& error);
    // Reads a data page of the open table into the reader's page buffer and counts its rows; false,
    // with the reason naming the table, when it lies beyond the file, cannot be read, is not the
    // table's, or lists more rows than it can hold.
    bool ReadTablePage(uint32_t page, std::string& error);
    // Finds the next live row of the open table and marks where each of its values lies: 1 a row,
    // 0 the end, -1 a damaged page (with the reason).
    int FindNextRow(std::string& error);
    // Reads a memo or long binary value whose 12-byte header and, for a short value, its bytes
    // stand at `value` in the row; empty when read, else why the value was left out.
    std::string ReadLongValue(const unsigned char* value, size_t length, std::vector<unsigned char>& bytes);
    // Finds one row of a long value page (page number times 256 plus the row's number): false when
    // it does not lie in a readable data page. `data` points into the reader's second page buffer.
    bool ReadLongValuePart(uint32_t part, const unsigned char*& data, size_t& length);

    void* m_mdb = nullptr; // the MdbHandle, whose type cannot be declared ahead
    uint64_t m_fileSize = 0;
    MdbTableDef* m_table = nullptr;
    std::string m_tableName;
    std::vector<CSourceColumn> m_columns;
    std::vector<uint32_t> m_pages; // the table's data pages, in the order of its usage map
    std::string m_mapError;        // why the usage map could not be read past m_pages
    size_t m_nextPage = 0;
    uint32_t m_page = 0;         // the data page in the reader's page buffer
    bool m_onPage = false;       // m_page is the current page
    unsigned m_rowsOnPage = 0;   // the rows that page lists
    unsigned m_row = 0;          // the next row of that page
    bool m_awayFromPage = false; // the buffer holds the page a moved row was read from
    int m_rowNumber = 0;         // the live rows of the table read so far
    std::vector<std::string> m_warnings;
};
