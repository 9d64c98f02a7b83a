#pragma once
// Whole files as text, for tests that lay out or read back files.

#include <filesystem>
#include <string>

namespace tarvex::testsupport {

// The file's bytes; an empty text when it cannot be read.
std::string readText(const std::filesystem::path& file);

// Writes `text` as the file's bytes, making the folders on the way.
void writeText(const std::filesystem::path& file, const std::string& text);

}  // namespace tarvex::testsupport
