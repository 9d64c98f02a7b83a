#pragma once
// The engine's log, collected for a test to read.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace tarvex::testsupport {

// Whether one of the lines holds `part`.
bool logHas(const std::vector<std::string>& lines, std::string_view part);

// Collects the engine's log lines while it lives, into a list of its own or the
// one it is given; the sink before it comes back at the end.
class LogCapture {
public:
    LogCapture() : LogCapture(own_) {}
    explicit LogCapture(std::vector<std::string>& into);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return *lines_; }
    bool contains(std::string_view part) const { return logHas(*lines_, part); }

private:
    std::vector<std::string> own_;
    std::vector<std::string>* lines_;
    Log::Sink old_;
};

}  // namespace tarvex::testsupport
