#pragma once
// Saved records on disk: one file per record, "<name>.sol" in the user's data
// folder ($XDG_DATA_HOME/Tarvex022916, else ~/.local/share/Tarvex022916).
// A record is written to a temporary file and renamed over the old one, so a
// crash never leaves half a record. The temporary file is a new one, made
// exclusively (never a file or link that is there already), readable by the
// user only. A record that cannot be read (not a record, larger than 1 MiB,
// which is never read, or anything but a regular file, which is never opened
// for reading) is reported, moved aside to "<name>.sol.unreadable" or, when that
// is taken by an earlier copy, to "<name>.sol.unreadable-2", "-3", ... (so
// neither the next save nor a later unreadable record destroys it) and counts as
// no record.
//
// The file is text: a first line "tarvex-record 2", then one entry per line,
// "<kind> <name> <value>" with kind "n" (a decimal number) or "b" ("true" or
// "false"), then the end line "end"; names are written with %XX escapes for
// blanks, '%' and control characters. A record of version 1 ("tarvex-record 1",
// as earlier builds wrote it) has no end line. Windows line ends and a leading
// UTF-8 byte-order mark read the same. Each entry is read on its own: a bad one
// is reported and left out, the others are read. A record of version 2 without
// its end line was cut short: its complete lines are read, a last line without
// its line end is left out, and that is reported. A record read in part is
// kept aside as above, and what was read is written back in its place at once.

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
    // The temporary files a save may use, tried in this order.
    std::vector<std::string> temporaryPaths(const std::string& name) const;

    static std::string defaultFolder();

private:
    std::string folder_;
};

}  // namespace tarvex
