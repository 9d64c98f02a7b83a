#pragma once
// The engine's log: one line per message on standard error, or into a sink that
// tests install. `once` keeps a message from repeating in the same scene (a call
// on a missing actor made every step logs one line, not a hundred a second).

#include <functional>
#include <string>

namespace tarvex {

class Log {
public:
    using Sink = std::function<void(const std::string& line)>;

    static void info(const std::string& line);
    static void warn(const std::string& line);
    static void error(const std::string& line);
    // Logs `line` unless the same line was logged with `once` since the last scene change.
    static void once(const std::string& line);
    // Forgets what `once` has logged (the engine calls it at every scene change).
    static void resetOnce();

    // Replaces where lines go; an empty sink restores standard error. Returns the old one.
    static Sink setSink(Sink sink);
};

}  // namespace tarvex
