#include "database/VTDBException.h"

#include <algorithm>
#include <cstring>

CVTDBException::CVTDBException(std::string message) : m_message(std::move(message)) {
    m_errorInfo.m_description = m_message;
}

bool CVTDBException::GetErrorMessage(char* buffer, size_t size, unsigned* /*helpContext*/) const {
    if (buffer == nullptr || size == 0)
        return true;
    size_t n = std::min(m_message.size(), size - 1);
    // Back off over continuation bytes so that a cut never leaves half a character.
    if (n < m_message.size())
        while (n > 0 && (static_cast<unsigned char>(m_message[n]) & 0xC0) == 0x80)
            --n;
    std::memcpy(buffer, m_message.data(), n);
    buffer[n] = '\0';
    return true;
}
