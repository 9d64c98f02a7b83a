// The saved-record reader (FileSaveStore::load) on hostile files.
//
// An input is the whole content of a record file. It is laid in a scratch folder
// as "mySave" and read as the game reads its record. The reader's promises:
// - it gives entries (with a message when some were left out), or nothing with
//   a message;
// - whatever it says, the bytes of the record are still on disk (as they were, or
//   kept aside): a bad record is never lost;
// - entries it gives, saved again, read back the same.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "engine/core/SaveRecord.h"

namespace {

namespace fs = std::filesystem;
using tarvex::Value;
using tarvex::fuzz::broken;

bool sameEntries(const std::map<std::string, Value>& a, const std::map<std::string, Value>& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first) return false;
        const Value &x = i->second, &y = j->second;
        if (x.isNumber() != y.isNumber() || x.isBool() != y.isBool()) return false;
        if (x.isNumber() && !(x.asNumber() == y.asNumber() && std::signbit(x.asNumber()) == std::signbit(y.asNumber())))
            return false;
        if (x.isBool() && x.isTrue() != y.isTrue()) return false;
    }
    return true;
}

bool someFileHolds(const fs::path& folder, const std::string& bytes) {
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file() && fs::file_size(e.path()) == bytes.size() && tarvex::fuzz::readBytes(e.path()) == bytes)
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static tarvex::fuzz::ScratchFolder scratch("record");
    const fs::path& folder = scratch.path();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path(), ec);

    const std::string input(reinterpret_cast<const char*>(bytes), size);
    tarvex::FileSaveStore store(folder.string());
    tarvex::fuzz::writeBytes(store.pathOf("mySave"), input);

    std::string error;
    const std::optional<std::map<std::string, Value>> entries = store.load("mySave", error);
    if (!someFileHolds(folder, input)) broken("the record's bytes are gone from " + folder.string());
    if (!entries) {
        if (error.empty()) broken("a record refused without a message");
        return 0;
    }

    std::vector<std::pair<std::string, Value>> again(entries->begin(), entries->end());
    error.clear();
    if (!store.save("again", again, error)) broken("entries read from a record cannot be saved: " + error);
    const std::optional<std::map<std::string, Value>> back = store.load("again", error);
    if (!back) broken("a record just saved cannot be read: " + error);
    if (!error.empty()) broken("a record just saved reads with a complaint: " + error);
    if (!sameEntries(*entries, *back)) broken("a record saved and read again is not the same");
    return 0;
}
