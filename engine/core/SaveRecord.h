#pragma once
// Saved records on disk: one file per record, "<name>.sol" in the user's data
// folder ($XDG_DATA_HOME/Tarvex022916, else ~/.local/share/Tarvex022916).
// A record is written to a temporary file and renamed over the old one, so a
// crash never leaves half a record. A record that cannot be read is reported,
// moved aside to "<name>.sol.unreadable" (so the next save does not destroy it)
// and counts as no record.
//
// The file is text: a first line "tarvex-record 1", then one entry per line,
// "<kind> <name> <value>" with kind "n" (number) or "b" (boolean); names are
// written with %XX escapes for blanks, '%' and control characters.

#include <string>

#include "engine/core/Devices.h"

namespace tarvex {

class FileSaveStore : public SaveStore {
public:
    // `folder` empty: the user's data folder for the game.
    explicit FileSaveStore(std::string folder = {});
    bool save(const std::string& name, const std::vector<std::pair<std::string, Value>>& entries,
              std::string& error) override;
    std::optional<std::map<std::string, Value>> load(const std::string& name, std::string& error) override;
    const std::string& folder() const { return folder_; }
    std::string pathOf(const std::string& name) const;

    static std::string defaultFolder();

private:
    std::string folder_;
};

}  // namespace tarvex
