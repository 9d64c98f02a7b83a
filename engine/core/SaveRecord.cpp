#include "engine/core/SaveRecord.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace tarvex {
namespace fs = std::filesystem;

namespace {
// Version 2 promises the end line; a record of version 1 (the saves of earlier
// builds) has none and is read as it always was.
constexpr std::string_view kHeader = "tarvex-record 2";
constexpr std::string_view kHeaderVersion1 = "tarvex-record 1";
constexpr std::string_view kEndLine = "end";
// A record holds a few hundred bytes; one past this is refused unread.
constexpr size_t kMaxRecordBytes = size_t{1} << 20;
// The faults of a record read in part named in its report; the rest are counted.
constexpr size_t kReportedFaults = 5;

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
        if (errno != ENOENT) return {};
        // A hard link never replaces what is there; where the file system has none
        // (or the record is a folder), the rename after the look above does.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        if (errno == EEXIST) continue;
        if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        return {};
    }
    return {};
}

// The text of a record: its version (0: not a record), the entries read and
// what could not be read: the first faults, one "<line>: <what>" each, and how
// many there are.
struct RecordText {
    int version = 0;
    std::map<std::string, Value> entries;
    std::vector<std::string> faults;
    size_t faultCount = 0;
    void fault(int lineNo, const std::string& what) {
        if (faultCount++ < kReportedFaults) faults.push_back(std::to_string(lineNo) + ": " + what);
    }
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The blank-separated fields of a line.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        size_t from = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        if (i > from) out.push_back(line.substr(from, i - from));
    }
    return out;
}

// A finite decimal number, the whole text: digits with a fraction and an
// exponent, as the saves write them; no hexadecimal, no "inf" or "nan".
std::optional<double> decimalNumber(std::string_view text) {
    double d = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, d, std::chars_format::general);
    if (ec != std::errc() || ptr != end || !std::isfinite(d)) return std::nullopt;
    return d;
}

// Reads the record's text entry by entry: a bad entry is left out and noted,
// the others are read. A record of version 2 ends with its end line; one
// without it was cut short, and its last line, when no line end follows it, may
// be cut in the middle, so it is left out too.
RecordText readRecord(std::string_view text) {
    RecordText r;
    // A text editor may have left a byte-order mark and Windows line ends.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    size_t pos = 0;
    int lineNo = 0;
    std::string_view line;
    bool lineEnded = false;
    auto nextLine = [&] {
        if (pos >= text.size()) return false;
        size_t end = text.find('\n', pos);
        lineEnded = end != std::string_view::npos;
        if (!lineEnded) end = text.size();
        line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++lineNo;
        return true;
    };
    if (!nextLine()) return r;
    if (line == kHeader) r.version = 2;
    else if (line == kHeaderVersion1) r.version = 1;
    else return r;

    auto fault = [&](const std::string& why) { r.fault(lineNo, why + " in " + Log::quote(line, 80)); };
    bool ended = false;
    while (nextLine()) {
        if (line.empty()) continue;
        if (r.version == 2 && line == kEndLine) {
            ended = true;
            break;
        }
        if (r.version == 2 && !lineEnded) break;  // cut: see below
        const std::vector<std::string_view> fields = fieldsOf(line);
        if (fields.size() != 3) {
            fault("bad entry");
            continue;
        }
        std::string plain;
        if (!unescape(std::string(fields[1]), plain)) {
            fault("bad name");
            continue;
        }
        if (fields[0] == "n") {
            const std::optional<double> d = decimalNumber(fields[2]);
            if (!d) fault("bad number");
            else r.entries[plain] = *d;
        } else if (fields[0] == "b") {
            if (fields[2] != "true" && fields[2] != "false") fault("bad boolean");
            else r.entries[plain] = fields[2] == "true";
        } else {
            fault("unknown entry kind");
        }
    }
    if (r.version == 2 && !ended) {
        if (!lineEnded && lineNo > 1 && !line.empty())
            fault("cut short: no end line, and this last entry is cut off; left out");
        else
            r.fault(lineNo, "cut short: no end line after the last entry");
    } else if (ended) {
        while (nextLine())
            if (!line.empty()) {
                fault("text after the end line; left out");
                break;
            }
    }
    return r;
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
    for (const auto& [key, value] : entries) {
        if (value.isNumber()) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.17g", value.asNumber());
            text << "n " << escape(key) << " " << buf << "\n";
        } else if (value.isBool()) {
            text << "b " << escape(key) << " " << (value.isTrue() ? "true" : "false") << "\n";
        }
    }
    text << kEndLine << "\n";
    const std::string data = text.str();
    const std::string path = pathOf(name);
    // A new file of our own: never one that is there already, nor through a link
    // planted at its name; readable by the user only.
    std::string tmp;
    int fd = -1;
    for (const std::string& candidate : temporaryPaths(name)) {
        fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        tmp = candidate;
        if (fd >= 0 || errno != EEXIST) break;
    }
    if (fd < 0) {
        error = "cannot write " + tmp + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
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
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        error = "cannot finish " + tmp + ": " + std::strerror(synced ? errno : syncError);
        ::unlink(tmp.c_str());
        return false;
    }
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
    auto keptAs = [&] {
        const std::string aside = keepAside(path);
        if (!aside.empty()) error += " (kept as " + aside + ")";
        return std::nullopt;
    };
    auto tooLarge = [&](unsigned long long size) {
        error = path + ": " + std::to_string(size) + " bytes, more than a saved record holds (at most " +
                std::to_string(kMaxRecordBytes) + "); not read";
        return keptAs();
    };

    // Only a regular file is opened: a named pipe or a device in the record's
    // place could block the start or never end. One far larger than any record
    // is not read at all.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return out;  // no record yet
        error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + ": " + kindOf(st.st_mode) + ", not a saved record";
        return keptAs();
    }
    if (static_cast<unsigned long long>(st.st_size) > kMaxRecordBytes) return tooLarge(st.st_size);
    // Not blocking even if it was swapped for a pipe since the look above.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    bool large = regular && static_cast<unsigned long long>(st.st_size) > kMaxRecordBytes;
    if (regular && !large) {
        // Read straight into the text; a file that grew since the look above is
        // read no further than one byte past the limit.
        text.resize(static_cast<size_t>(st.st_size) + 1);
        size_t got = 0;
        for (;;) {
            if (got == text.size()) {
                if (got > kMaxRecordBytes) break;
                text.resize(std::min<size_t>(got * 2, kMaxRecordBytes + 1));
            }
            ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = "cannot read " + path + ": " + std::strerror(errno);
                ::close(fd);
                return std::nullopt;
            }
            if (n == 0) break;
            got += static_cast<size_t>(n);
        }
        text.resize(got);
        large = got > kMaxRecordBytes;
    }
    ::close(fd);
    if (!regular) {
        error = path + ": " + kindOf(st.st_mode) + ", not a saved record";
        return keptAs();
    }
    if (large) return tooLarge(std::max<unsigned long long>(st.st_size, text.size()));

    RecordText record = readRecord(text);
    if (record.version == 0) {
        error = path + ":1: not a saved record";
        return keptAs();
    }
    if (record.faultCount == 0) return std::move(record.entries);

    // Read in part: what was read is used and written back whole at once, the
    // record as it was is kept aside.
    std::string faults;
    for (size_t i = 0; i < record.faults.size(); ++i) faults += (i ? "; " : "") + path + ":" + record.faults[i];
    if (record.faultCount > record.faults.size())
        faults += "; and " + std::to_string(record.faultCount - record.faults.size()) + " more";
    error = faults;
    const std::string aside = keepAside(path);
    if (aside.empty()) return std::move(record.entries);  // left in its place: nothing is lost
    error += " (kept as " + aside + ")";
    std::vector<std::pair<std::string, Value>> entries(record.entries.begin(), record.entries.end());
    std::string saveError;
    if (!save(name, entries, saveError)) error += "; the entries read could not be written back: " + saveError;
    return std::move(record.entries);
}

}  // namespace tarvex
