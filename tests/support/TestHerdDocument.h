#pragma once
// A herd document for tests of the herd objects: a connection to a fixture herd file and an object
// list, nothing more.
#include "database/VTDatabase.h"
#include "model/HerdDocument.h"
#include "model/VantoraObject.h"

#include <string>

namespace vttest {

class TestHerdDocument : public CHerdDocument {
public:
    explicit TestHerdDocument(const std::string& path) : m_objects(this) { m_database.Open(path, true); }
    CVTDatabase* GetDatabase() override { return &m_database; }
    CVantoraObjectList& GetObjectList() override { return m_objects; }

private:
    CVTDatabase m_database;
    CVantoraObjectList m_objects;
};

} // namespace vttest
