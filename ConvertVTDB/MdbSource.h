#pragma once
// The old herd database read straight from its Access (Jet) file through mdbtools. The file is
// opened read-only: the conversion never writes to the user's old herd.
#include "OldHerdSource.h"

#include <cstddef>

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
    void Close() override;

    // Decodes a value of a fixed-size Jet type (yes/no excepted, which a row keeps in its null
    // mask) or a Binary value from the bytes the row stores; false when the bytes cannot hold one.
    static bool DecodeStoredValue(int type, const unsigned char* bytes, size_t length, CSourceValue& value);

private:
    void CloseTable();
    // Finds the next live row of the open table and marks where each of its values lies: 1 a row,
    // 0 the end, -1 a page of the table that cannot be read.
    int FindNextRow();
    bool ReadLongBinary(void* column, std::vector<unsigned char>& bytes);

    void* m_mdb = nullptr; // the MdbHandle, whose type cannot be declared ahead
    MdbTableDef* m_table = nullptr;
    std::string m_tableName;
    std::vector<CSourceColumn> m_columns;
    bool m_onPage = false;       // a data page of the table is in the reader's page buffer
    unsigned m_row = 0;          // the next row of that page
    bool m_awayFromPage = false; // the buffer holds the page a moved row was read from
};
