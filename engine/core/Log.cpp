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
void emit(const std::string& line) {
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}
}  // namespace

void Log::info(const std::string& line) { emit(line); }
void Log::warn(const std::string& line) { emit(line); }
void Log::error(const std::string& line) { emit(line); }

void Log::once(const std::string& line) {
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
