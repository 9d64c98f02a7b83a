#include "engine/core/SaveRecord.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace tarvex {
namespace fs = std::filesystem;

namespace {
constexpr const char* kHeader = "tarvex-record 1";

std::string escape(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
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
        if (i + 2 >= s.size()) return false;
        char hex[3] = {s[i + 1], s[i + 2], 0};
        char* end = nullptr;
        long v = std::strtol(hex, &end, 16);
        if (end != hex + 2) return false;
        out += static_cast<char>(v);
        i += 2;
    }
    return true;
}

// A record's name becomes a file name: only letters, digits, '-' and '_' stay.
bool safeName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '-' && c != '_') return false;
    return true;
}
}  // namespace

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
    const std::string data = text.str();
    const std::string path = pathOf(name);
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
    std::error_code existsError;
    if (!fs::exists(path, existsError)) return out;  // no record yet
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string line;
    int lineNo = 0;
    auto unreadable = [&](const std::string& why) -> std::optional<std::map<std::string, Value>> {
        in.close();
        error = path + ":" + std::to_string(lineNo) + ": " + why;
        std::error_code ec;
        fs::rename(path, path + ".unreadable", ec);
        if (!ec) error += " (kept as " + path + ".unreadable)";
        return std::nullopt;
    };
    if (!std::getline(in, line) || line != kHeader) {
        lineNo = 1;
        return unreadable("not a saved record");
    }
    lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string kind, key, value, extra;
        if (!(fields >> kind >> key >> value) || (fields >> extra)) return unreadable("bad entry");
        std::string plain;
        if (!unescape(key, plain)) return unreadable("bad name");
        if (kind == "n") {
            char* end = nullptr;
            double d = std::strtod(value.c_str(), &end);
            if (end != value.c_str() + value.size() || !std::isfinite(d)) return unreadable("bad number");
            out[plain] = d;
        } else if (kind == "b") {
            if (value != "true" && value != "false") return unreadable("bad boolean");
            out[plain] = value == "true";
        } else {
            return unreadable("unknown entry kind '" + kind + "'");
        }
    }
    return out;
}

}  // namespace tarvex
