/*
 * Every message goes through emit, which escapes it and hands it to the installed sink or, with
 * none, to standard error. The sink and the set of lines already logged by once are function-local
 * statics, built at first use, so logging works even during static initialization. Text quoted by
 * quote passes the second escaping in emit unchanged, since backslashes are escaped only in quoted
 * mode.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <unordered_set>

namespace tarvex {
namespace {
Log::Sink& sink() {
    static Log::Sink s;
    return s;
}
std::unordered_set<std::string>& seen() {
    static std::unordered_set<std::string> s;
    return s;
}
void emit(const std::string& text) {
    const std::string line = Log::escape(text);
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void escapeInto(std::string& out, std::string_view value, bool quoted) {
    for (size_t i = 0; i < value.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up do not turn negative and pass the test for control
        // characters below.
        const unsigned char c = static_cast<unsigned char>(value[i]);
        char buf[8];
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else if (c == 0xC2 && i + 1 < value.size() && static_cast<unsigned char>(value[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(value[i + 1]) <= 0x9F) {
            // The C1 controls, U+0080 to U+009F in UTF-8: some terminals act on them.
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(value[i + 1]));
            out += buf;
            ++i;
        } else if (quoted && (c == '"' || c == '\\')) {
            out += '\\';
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(c);
        }
    }
}
}  // namespace

std::string Log::escape(std::string_view value) {
    // Most lines hold nothing to escape.
    bool plain = true;
    for (unsigned char c : value)
        if (c < 0x20 || c == 0x7F || c == 0xC2) plain = false;
    if (plain) return std::string(value);
    std::string out;
    escapeInto(out, value, false);
    return out;
}

std::string Log::quote(std::string_view value, std::size_t max) {
    std::string out = "\"";
    // Measured in bytes before escaping, so the result can be longer than `max`.
    const bool cut = value.size() > max;
    escapeInto(out, cut ? value.substr(0, max) : value, true);
    out += cut ? "\"..." : "\"";
    return out;
}

void Log::info(const std::string& line) { emit(line); }
void Log::warn(const std::string& line) { emit(line); }
void Log::error(const std::string& line) { emit(line); }

void Log::once(const std::string& line) {
    // Bounds the memory; after the clearing, a line logged before can appear once more.
    if (seen().size() > 10000) seen().clear();
    if (seen().insert(line).second) emit(line);
}

void Log::resetOnce() { seen().clear(); }

Log::Sink Log::setSink(Sink s) {
    Sink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

}  // namespace tarvex
