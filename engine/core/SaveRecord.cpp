/*
 * Keeps each record as a small text file: a header line, then one line per entry with its kind,
 * escaped key and value. Saving writes a fresh temporary file beside the record, syncs it and
 * renames it over the old one, so a failed save leaves the previous record as it was. Loading
 * reads the whole file before parsing it, and one bad line rejects the record. A file that is no
 * valid record is moved aside and the error tells where, while a failure to open or read leaves it
 * in place. Names are checked before they become part of a path.
 */
#include "engine/core/SaveRecord.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace tarvex {
namespace fs = std::filesystem;

namespace {
constexpr const char* kHeader = "tarvex-record 1";

std::string escape(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        // The loader splits lines at white space, so spaces and line breaks in a key must go; '%'
        // goes too because it starts an escape. "high score" becomes "high%20score", and bytes
        // from 0x80 up stay as they are.
        if (c <= 0x20 || c == '%' || c == 0x7F) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool unescape(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Both digits must be there: "a%2" ends too early and is refused.
        if (i + 2 >= s.size()) return false;
        char hex[3] = {s[i + 1], s[i + 2], 0};
        char* end = nullptr;
        long v = std::strtol(hex, &end, 16);
        // strtol stops at the first character that is no hex digit, so "%2G" ends one short and
        // fails.
        if (end != hex + 2) return false;
        out += static_cast<char>(v);
        i += 2;
    }
    return true;
}

// A record's name becomes a file name: only letters, digits, '-' and '_' stay.
bool safeName(const std::string& name) {
    // With '/' and '.' refused as well, a name such as "../x" cannot lead out of the folder when
    // pathOf builds the path.
    if (name.empty() || name.size() > 64) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '-' && c != '_') return false;
    return true;
}

constexpr int kTemporaryNames = 8;
// When this many names are taken, keepAside gives up and the record stays where it is.
constexpr int kKeptCopies = 1000;

// What a file that is not a regular file is, for the message.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Moves an unreadable record aside under a name that no earlier kept copy has
// ("<record>.unreadable", then "-2", "-3", ...), so every copy stays. Returns the
// new name, or nothing when it could not be moved.
std::string keepAside(const std::string& path) {
    for (int n = 1; n <= kKeptCopies; ++n) {
        const std::string aside = path + ".unreadable" + (n == 1 ? std::string() : "-" + std::to_string(n));
        struct stat st {};
        if (::lstat(aside.c_str(), &st) == 0) continue;  // an earlier copy
        // Any other failure, such as a folder that may not be searched, would hit the next names
        // too.
        if (errno != ENOENT) return {};
        // A hard link never replaces what is there; where the file system has none
        // (or the record is a folder), the rename after the look above does.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        // Something took the name between the look and the link, so the next number is tried.
        if (errno == EEXIST) continue;
        if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        return {};
    }
    return {};
}
}  // namespace

// Candidates for save, in the record's own folder so that the final rename stays within one file
// system. The process id keeps running programs apart: process 4321 saving "slot1" tries
// "slot1.sol.tmp-4321-1" first, then "-2" and so on.
std::vector<std::string> FileSaveStore::temporaryPaths(const std::string& name) const {
    std::vector<std::string> out;
    const std::string base = pathOf(name) + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int n = 1; n <= kTemporaryNames; ++n) out.push_back(base + std::to_string(n));
    return out;
}

// A variable that is set but empty counts as unset. With neither one usable, the folder is
// relative to the working directory.
std::string FileSaveStore::defaultFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/Tarvex022916";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/Tarvex022916";
    return ".Tarvex022916";
}

FileSaveStore::FileSaveStore(std::string folder) : folder_(folder.empty() ? defaultFolder() : std::move(folder)) {}

std::string FileSaveStore::pathOf(const std::string& name) const { return folder_ + "/" + name + ".sol"; }

bool FileSaveStore::save(const std::string& name, const std::vector<std::pair<std::string, Value>>& entries,
                         std::string& error) {
    if (!safeName(name)) {
        error = "not a record name: \"" + name + "\"";
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        error = "cannot make the folder " + folder_ + ": " + ec.message();
        return false;
    }
    std::ostringstream text;
    text << kHeader << "\n";
    // Numbers and booleans are the kinds that get a line; an entry of another kind is left out of
    // the file.
    for (const auto& [key, value] : entries) {
        if (value.isNumber()) {
            char buf[64];
            // Seventeen significant digits are enough to read back the same double: 0.1 is written
            // as 0.10000000000000001.
            std::snprintf(buf, sizeof buf, "%.17g", value.asNumber());
            text << "n " << escape(key) << " " << buf << "\n";
        } else if (value.isBool()) {
            text << "b " << escape(key) << " " << (value.isTrue() ? "true" : "false") << "\n";
        }
    }
    const std::string data = text.str();
    const std::string path = pathOf(name);
    // A new file of our own: never one that is there already, nor through a link
    // planted at its name; readable by the user only.
    std::string tmp;
    int fd = -1;
    for (const std::string& candidate : temporaryPaths(name)) {
        fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        tmp = candidate;
        // Only a name already in use is worth another try. `tmp` keeps the last name tried, for
        // the error message and the clean-up.
        if (fd >= 0 || errno != EEXIST) break;
    }
    if (fd < 0) {
        error = "cannot write " + tmp + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    // write may take only part of the data, so each round goes on from what is done; a call
    // interrupted by a signal is repeated.
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = "cannot write " + tmp + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the record's name on
    // an incomplete file.
    const bool synced = ::fsync(fd) == 0;
    // Kept now because close can overwrite errno before the message is built.
    const int syncError = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        error = "cannot finish " + tmp + ": " + std::strerror(synced ? errno : syncError);
        ::unlink(tmp.c_str());
        return false;
    }
    // rename replaces the old record in one step: anyone opening the path gets the old content or
    // the new, never a mixture.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

std::optional<std::map<std::string, Value>> FileSaveStore::load(const std::string& name, std::string& error) {
    std::map<std::string, Value> out;
    if (!safeName(name)) {
        error = "not a record name: \"" + name + "\"";
        return std::nullopt;
    }
    const std::string path = pathOf(name);
    // Appends the new place to `error`, so the reason must be set before the call. It returns the
    // empty result itself, which lets callers end with "return keptAs()".
    auto keptAs = [&] {
        const std::string aside = keepAside(path);
        if (!aside.empty()) error += " (kept as " + aside + ")";
        return std::nullopt;
    };

    // Only a regular file is opened: a named pipe or a device in the record's
    // place could block the start or never end.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // A missing record is a success with no entries and no error text, which callers can tell
        // from the empty optional of a failure.
        if (errno == ENOENT) return out;  // no record yet
        error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + ": " + kindOf(st.st_mode) + ", not a saved record";
        return keptAs();
    }
    // Not blocking even if it was swapped for a pipe since the look above.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    // Asks the open descriptor, not the path, so the answer is about the very file that will be
    // read.
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular) {
        char buf[4096];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = "cannot read " + path + ": " + std::strerror(errno);
                ::close(fd);
                return std::nullopt;
            }
            if (n == 0) break;
            text.append(buf, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    if (!regular) {
        error = path + ": " + kindOf(st.st_mode) + ", not a saved record";
        return keptAs();
    }

    // A text editor may have left a byte-order mark and Windows line ends.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto nextLine = [&] {
        if (!std::getline(in, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++lineNo;
        return true;
    };
    auto unreadable = [&](const std::string& why) {
        error = path + ":" + std::to_string(std::max(lineNo, 1)) + ": " + why;
        return keptAs();
    };
    if (!nextLine() || line != kHeader) return unreadable("not a saved record");
    while (nextLine()) {
        if (line.empty()) continue;
        const std::string quoted = " in " + Log::quote(line, 80);
        std::istringstream fields(line);
        std::string kind, key, value, extra;
        // Exactly three fields: a fourth, as in "n lives 3 4", makes the entry bad just as a
        // missing one does.
        if (!(fields >> kind >> key >> value) || (fields >> extra)) return unreadable("bad entry" + quoted);
        std::string plain;
        if (!unescape(key, plain)) return unreadable("bad name" + quoted);
        if (kind == "n") {
            char* end = nullptr;
            double d = std::strtod(value.c_str(), &end);
            // The whole field must be used, so "12x" fails, and so does "1e999", which overflows
            // to infinity.
            if (end != value.c_str() + value.size() || !std::isfinite(d)) return unreadable("bad number" + quoted);
            // If a key occurs twice, the later line wins.
            out[plain] = d;
        } else if (kind == "b") {
            if (value != "true" && value != "false") return unreadable("bad boolean" + quoted);
            out[plain] = value == "true";
        } else {
            return unreadable("unknown entry kind" + quoted);
        }
    }
    return out;
}

}  // namespace tarvex
