#pragma once
// The engine's log: one line per message on standard error, or into a sink that
// tests install. `once` keeps a message from repeating in the same scene (a call
// on a missing actor made every step logs one line, not a hundred a second).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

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

    // A value from outside the program (a web address, text read from a file) as
    // it may stand in a log line: control characters become escapes ("\n", "\r",
    // "\t", "\x1b", "\u009b"), so the value can neither start a line of its own
    // nor steer a terminal. Every line is passed through this on its way out too.
    static std::string escape(std::string_view value);
    // The same in double quotes, with '"' and '\' escaped as well, cut after `max`
    // bytes ("..." marks the cut): "https://example.com/\nforged".
    static std::string quote(std::string_view value, std::size_t max = 200);
};

}  // namespace tarvex
