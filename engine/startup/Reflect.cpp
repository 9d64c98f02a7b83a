/*
 * Keeps a registry of class descriptions by name and reads or writes the static variables they
 * point to. Registration stores the address of a variable, not its value, so each lookup sees the
 * current state and a write changes the real variable. The stored Kind decides which type the
 * untyped address is cast to, so it has to match the variable. The described variables must
 * outlive their ClassInfo.
 */
#include "engine/startup/Reflect.h"

#include <map>
#include <stdexcept>

namespace tarvex {

ClassInfo& ClassInfo::add(const char* name, Kind kind, void* address) {
    Static s;
    s.name = name;
    s.kind = kind;
    s.address = address;
    statics_.push_back(std::move(s));
    return *this;
}

ClassInfo& ClassInfo::function(const char* name, int arity, Function f) {
    Static s;
    s.name = name;
    s.kind = Kind::Function;
    s.function = std::move(f);
    s.arity = arity;
    statics_.push_back(std::move(s));
    return *this;
}

// A linear search in declared order: if a name was declared twice, the first entry wins.
const ClassInfo::Static* ClassInfo::find(const std::string& name) const {
    for (const auto& s : statics_)
        if (s.name == name) return &s;
    return nullptr;
}

std::vector<std::string> ClassInfo::staticNames() const {
    std::vector<std::string> out;
    out.reserve(statics_.size());
    for (const auto& s : statics_) out.push_back(s.name);
    return out;
}

std::optional<Field> ClassInfo::getStatic(const std::string& name) const {
    const Static* s = find(name);
    if (!s) return std::nullopt;
    Field f;
    switch (s->kind) {
    case Kind::Boolean: f.value = *static_cast<const bool*>(s->address); break;
    case Kind::Integer: f.value = *static_cast<const std::int32_t*>(s->address); break;
    case Kind::Number: f.value = *static_cast<const double*>(s->address); break;
    case Kind::Text: f.value = *static_cast<const std::string*>(s->address); break;
    case Kind::Reference:
        // No value kind holds a display object; an empty reference is nothing.
        if (s->isSet && s->isSet()) f.value = Value("[object]");
        break;
    case Kind::Function:
        f.function = s->function;
        f.arity = s->arity;
        break;
    }
    return f;
}

// Can be const because the write goes through the stored address and leaves the description
// unchanged. The value's kind is checked before the write, so a refused value leaves the variable
// as it was.
bool ClassInfo::setStatic(const std::string& name, const Value& value) const {
    if (!staticWrites_) return false;
    const Static* s = find(name);
    if (!s) return false;
    switch (s->kind) {
    case Kind::Boolean:
        if (!value.isBool()) return false;
        *static_cast<bool*>(s->address) = value.isTrue();
        return true;
    case Kind::Integer:
        if (!value.isNumber()) return false;
        *static_cast<std::int32_t*>(s->address) = Std::Int(value.asNumber());
        return true;
    case Kind::Number:
        if (!value.isNumber()) return false;
        *static_cast<double*>(s->address) = value.asNumber();
        return true;
    case Kind::Text:
        if (!value.isText()) return false;
        *static_cast<std::string*>(s->address) = value.asText();
        return true;
    // References and operations cannot be replaced by name, even where the class allows writes.
    case Kind::Reference:
    case Kind::Function:
        return false;
    }
    return false;
}

void* ClassInfo::address(const std::string& name, Kind kind) const {
    const Static* s = find(name);
    // The kind must match exactly, as the caller casts the address without a further check: asking
    // for a double where an std::int32_t is registered throws. The refusal of writes by name is
    // not consulted here.
    if (!s || s->kind != kind)
        throw std::logic_error("class " + name_ + " has no static variable " + name + " of the expected type");
    return s->address;
}

namespace {
std::map<std::string, ClassInfo>& classes() {
    // Built on first use, so registrations that run during static initialisation find the map
    // ready whatever the order of the source files.
    static std::map<std::string, ClassInfo> all;
    return all;
}
}  // namespace

bool Reflect::define(const std::string& name, const std::function<void(ClassInfo&)>& describe) {
    auto& all = classes();
    // emplace would keep an existing entry, and describe would then append to its members. Erasing
    // first makes a second definition replace the first, but pointers that resolveClass gave for
    // that name become invalid; those to other classes stay good, as std::map does not move its
    // nodes.
    all.erase(name);
    auto it = all.emplace(name, ClassInfo(name)).first;
    describe(it->second);
    return true;
}

const ClassInfo* Reflect::resolveClass(const std::string& name) {
    auto& all = classes();
    auto it = all.find(name);
    return it == all.end() ? nullptr : &it->second;
}

std::shared_ptr<Object> Reflect::createInstance(const std::string& name) {
    const ClassInfo* cls = resolveClass(name);
    // Null covers both an unknown name and a class described without a constructor.
    return cls ? cls->create() : nullptr;
}

}  // namespace tarvex
