#pragma once
// Tests that read files written on the spot, in a temporary folder of their own.
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace vttest {

class ImportFileTestBase : public ::testing::Test {
protected:
    // Writes the bytes as they are (no line-end translation) and returns the path.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = m_dir.path().toStdString() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    QTemporaryDir m_dir;
};

} // namespace vttest
