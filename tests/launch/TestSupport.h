#pragma once
// Helpers of the launch tests: small PNG files and the start-up fixture, beside
// the shared temporary folders, files and captured log lines.

#include <filesystem>

#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace tarvex::test {

namespace fs = std::filesystem;

using testsupport::CwdGuard;
using testsupport::LogCapture;
using testsupport::readText;
using testsupport::TempDir;
using testsupport::writeText;

// Writes the first bytes of a PNG file of the given size (enough for a reader of the size).
void writePngHeader(const fs::path& file, int width, int height);

// Copies the start-up fixture into `root` as it lies beside the program:
// root/assets/data, root/assets/graphics/1x, root/manifest.
void layOutFixture(const fs::path& root);

}  // namespace tarvex::test
