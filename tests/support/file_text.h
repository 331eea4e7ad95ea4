#pragma once
// Shared by the unit tests of every folder: #include "tests/support/file_text.h".
// The whole contents of a file, byte for byte; "" when it cannot be read.
#include <fstream>
#include <iterator>
#include <string>

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
