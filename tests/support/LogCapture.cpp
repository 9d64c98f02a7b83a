/*
 * Diverts the log through a replaceable sink, so nested captures must end in the reverse order of
 * their start.
 */
#include "LogCapture.h"

namespace tarvex::testsupport {

bool logHas(const std::vector<std::string>& lines, std::string_view part) {
    for (const auto& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

LogCapture::LogCapture(std::vector<std::string>& into) : lines_(&into) {
    // The sink keeps this object's address, so the object must stay in place until the destructor
    // restores old_.
    old_ = Log::setSink([this](const std::string& line) { lines_->push_back(line); });
}

LogCapture::~LogCapture() { Log::setSink(old_); }

}  // namespace tarvex::testsupport
