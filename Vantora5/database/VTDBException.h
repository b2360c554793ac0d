#pragma once
// The one exception of the database layer. Every failure of a connection, statement or recordset
// is thrown as a CVTDBException by value; the operation that started the work catches it by
// reference (`catch (CVTDBException& e)`), ends a transaction it began with a quiet Rollback, and
// reports it.

#include <cstddef>
#include <exception>
#include <string>

// What a catcher reads to describe the failure: the description is the exception's message.
struct CVTDBErrorInfo {
    std::string m_description;
};

class CVTDBException : public std::exception {
public:
    // The message is the database library's error text where a statement failed, else one of the
    // layer's own texts ("Database not open", ...). It may be empty.
    explicit CVTDBException(std::string message);

    const std::string& GetMessage() const { return m_message; }
    const CVTDBErrorInfo& GetErrorInfo() const { return m_errorInfo; }
    const char* what() const noexcept override { return m_message.c_str(); }

    // Copies the message into a caller's buffer of `size` bytes, cut to fit (never inside a UTF-8
    // character) and always terminated; `helpContext` is left untouched. Always true.
    bool GetErrorMessage(char* buffer, size_t size, unsigned* helpContext = nullptr) const;

private:
    CVTDBErrorInfo m_errorInfo;
    std::string m_message;
};
