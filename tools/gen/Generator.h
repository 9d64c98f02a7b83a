#pragma once
// Generates every graphics file, bitmap font and sound that resources.xml
// describes into <assets>/graphics/1x, <assets>/sfx and <assets>/music, and
// writes the asset list ("manifest") with their paths relative to <root>. The level
// previews draw the levels' scenes from the game data beside resources.xml.

#include <string>
#include <vector>

namespace tarvex::gen {

struct Options {
    std::string resources;  // assets/data/resources.xml
    std::string root;       // the program's folder: manifest paths are relative to it
    std::string assets;     // where to write (default <root>/assets)
    std::string manifest;   // default <root>/manifest
    std::string fontDir;    // the DejaVu fonts (default: the system's)
    std::string sheet;      // optional: a contact sheet of all sprites, for looking at
    int sheetScale = 0;     // enlargement of the sheet's strips (0: 2x for small ones)
    int threads = 0;        // 0: one per processor (at most 16)
};

struct Result {
    bool skipped = false;            // resources.xml absent: nothing done
    std::string message;             // why skipped, or the first error
    std::vector<std::string> files;  // generated files, relative to root, sorted
    std::vector<std::string> inputs; // the data files read: resources.xml, and the game data of the level previews
    bool ok() const { return message.empty() || skipped; }
};

// Never throws: a missing, unreadable or malformed input gives a message.
Result generate(const Options& options);

}  // namespace tarvex::gen
