/*
 * Turns the dynamic values of the game into text, compares them by kind and content, and cuts
 * doubles down to ints without leaving the int range.
 */
#include "engine/core/Value.h"

#include <charconv>
#include <cmath>

namespace tarvex {

// The static empty string gives every miss a reference that outlives the call.
const std::string& Value::asText() const {
    static const std::string empty;
    return isText() ? std::get<std::string>(v_) : empty;
}

bool Value::operator==(const Value& o) const {
    if (kind() != o.kind()) return false;
    // Lists compare item by item; comparing the variants would compare the shared pointers, so two
    // equal lists held apart would differ.
    if (kind() == Kind::List) return *asList() == *o.asList();
    return v_ == o.v_;
}

std::string numberToText(double n) {
    if (std::isnan(n)) return "NaN";
    if (std::isinf(n)) return n > 0 ? "Infinity" : "-Infinity";
    // The bound keeps the cast to long long within range. 7.0 gives "7", while 1e15 and above take
    // the shortest form below.
    if (n == std::floor(n) && std::fabs(n) < 1e15) {
        if (n == 0) return "0";  // also -0
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(n));
        return std::string(buf, r.ptr);
    }
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, n);  // shortest form that reads back the same
    return std::string(buf, r.ptr);
}

std::string Value::toString() const {
    switch (kind()) {
    case Kind::Null: return "null";
    case Kind::Number: return numberToText(std::get<double>(v_));
    case Kind::Boolean: return std::get<bool>(v_) ? "true" : "false";
    case Kind::Text: return std::get<std::string>(v_);
    case Kind::Actor: return "[Actor]";
    case Kind::ActorType: return "[ActorType]";
    case Kind::Group: return "[Group]";
    case Kind::Region: return "[Region]";
    case Kind::Scene: return "[Scene]";
    case Kind::Image: return "[BitmapData]";
    case Kind::List: {
        std::string s = "[";
        const auto& items = *asList();
        for (size_t i = 0; i < items.size(); ++i) {
            if (i) s += ",";
            // Nested lists recurse and texts get no quotes: 1 and "a" give [1,a].
            s += items[i].toString();
        }
        return s + "]";
    }
    }
    return "null";
}

int Std::Int(double x) {
    if (std::isnan(x)) return 0;
    // Both bounds are tested before the cast, because converting a double outside the int range is
    // undefined.
    if (x >= 2147483647.0) return 2147483647;
    if (x <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(x);
}

}  // namespace tarvex
