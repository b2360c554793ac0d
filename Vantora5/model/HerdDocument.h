#pragma once
// The services herd objects call on the document that owns them. The shell's herd document
// implements them; tests implement them over a fixture file.
class CVTDatabase;
class CVantoraObjectList;

class CHerdDocument {
public:
    virtual ~CHerdDocument() = default;
    // The herd file's connection.
    virtual CVTDatabase* GetDatabase() = 0;
    // Every herd object of the herd, in ascending identifier order.
    virtual CVantoraObjectList& GetObjectList() = 0;
};
