#pragma once
// Value: the dynamic value that game attributes, behaviour attributes read by
// name, messages and the data carry. A test for true or false holds only for a
// boolean of that value; numeric tests first check that the value is a number;
// a missing value is nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace tarvex {

class Actor;
class ActorType;
class Group;
class Scene;
struct Region;
struct BitmapData;

class Value;
using ValueList = std::vector<Value>;

class Value {
public:
    enum class Kind { Null, Number, Boolean, Text, Actor, ActorType, Group, Region, Scene, Image, List };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(double n) : v_(n) {}
    Value(int n) : v_(static_cast<double>(n)) {}
    Value(long n) : v_(static_cast<double>(n)) {}
    Value(long long n) : v_(static_cast<double>(n)) {}
    Value(unsigned n) : v_(static_cast<double>(n)) {}
    Value(bool b) : v_(b) {}
    Value(const char* s) { if (s) v_ = std::string(s); }
    Value(std::string s) : v_(std::move(s)) {}
    Value(Actor* a) { if (a) v_ = a; }
    Value(ActorType* t) { if (t) v_ = t; }
    Value(Group* g) { if (g) v_ = g; }
    Value(const Region* r) { if (r) v_ = r; }
    Value(Scene* s) { if (s) v_ = s; }
    Value(std::shared_ptr<BitmapData> img) { if (img) v_ = std::move(img); }
    Value(ValueList list) : v_(std::make_shared<ValueList>(std::move(list))) {}
    static Value list(ValueList items = {}) { return Value(std::move(items)); }

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isBool() const { return kind() == Kind::Boolean; }
    bool isText() const { return kind() == Kind::Text; }

    // Tests of the dynamic value.
    bool isTrue() const { return isBool() && std::get<bool>(v_); }
    bool isFalse() const { return isBool() && !std::get<bool>(v_); }

    // The number, or 0 for nothing and for any value that is not a number.
    double asNumber() const { return isNumber() ? std::get<double>(v_) : 0.0; }
    // The text, or "" when the value is not a text.
    const std::string& asText() const;
    Actor* asActor() const { return kind() == Kind::Actor ? std::get<Actor*>(v_) : nullptr; }
    ActorType* asActorType() const { return kind() == Kind::ActorType ? std::get<ActorType*>(v_) : nullptr; }
    Group* asGroup() const { return kind() == Kind::Group ? std::get<Group*>(v_) : nullptr; }
    const Region* asRegion() const { return kind() == Kind::Region ? std::get<const Region*>(v_) : nullptr; }
    Scene* asScene() const { return kind() == Kind::Scene ? std::get<Scene*>(v_) : nullptr; }
    std::shared_ptr<BitmapData> asImage() const {
        return kind() == Kind::Image ? std::get<std::shared_ptr<BitmapData>>(v_) : nullptr;
    }
    // The list's items (shared: a copy of the value refers to the same list).
    ValueList* asList() const { return kind() == Kind::List ? std::get<std::shared_ptr<ValueList>>(v_).get() : nullptr; }

    // Typed equality: a number equals only a number of the same value, and so on.
    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

    // The usual dynamic text form: whole numbers without a fraction part ("7"),
    // other numbers in the shortest form that reads back the same, booleans
    // "true"/"false", nothing "null".
    std::string toString() const;

private:
    std::variant<std::monostate, double, bool, std::string, Actor*, ActorType*, Group*, const Region*, Scene*,
                 std::shared_ptr<BitmapData>, std::shared_ptr<ValueList>>
        v_;
};

// The text of a number as the dynamic conversion gives it.
std::string numberToText(double n);

// Helpers the game code reads as it reads the behaviours it implements.
struct Std {
    // Truncates toward zero.
    static int Int(double x);
    static std::string string(const Value& v) { return v.toString(); }
};

}  // namespace tarvex
