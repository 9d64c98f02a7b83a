#pragma once
// A small reflection facility for the classes that are found by name at run
// time: the launch class, the engine root, the game registry and its holder.
// A class is described once, at static initialisation, by its full name, its
// static members in declared order (variables by address, operations as
// callables), whether writing a static by name is allowed, and how to create an
// instance. Instances answer member lookups themselves (Object::field).

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Value.h"

namespace tarvex {

using Arguments = std::vector<std::any>;
using Function = std::function<Value(const Arguments& args)>;

// What a lookup by name finds: a variable's current value or an operation.
struct Field {
    Value value;
    Function function;
    int arity = 0;  // the operation's number of arguments
    bool isFunction() const { return static_cast<bool>(function); }
};

// The base of objects whose members are looked up by name.
class Object {
public:
    virtual ~Object() = default;
    // The member `name`, or nothing when the object has none of that name.
    virtual std::optional<Field> field(const std::string& name) {
        (void)name;
        return std::nullopt;
    }
};

class ClassInfo {
public:
    enum class Kind { Boolean, Integer, Number, Text, Reference, Function };

    explicit ClassInfo(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    // --- description (at registration) ---------------------------------------------------
    ClassInfo& var(const char* name, bool& v) { return add(name, Kind::Boolean, &v); }
    ClassInfo& var(const char* name, std::int32_t& v) { return add(name, Kind::Integer, &v); }
    ClassInfo& var(const char* name, double& v) { return add(name, Kind::Number, &v); }
    ClassInfo& var(const char* name, std::string& v) { return add(name, Kind::Text, &v); }
    // An object reference: it reads as nothing while empty.
    template <class T>
    ClassInfo& var(const char* name, std::shared_ptr<T>& v) {
        add(name, Kind::Reference, &v);
        statics_.back().isSet = [&v] { return v != nullptr; };
        return *this;
    }
    ClassInfo& function(const char* name, int arity, Function f);
    // Writing a static member by name is refused from then on.
    ClassInfo& refuseStaticWrites() {
        staticWrites_ = false;
        return *this;
    }
    ClassInfo& constructor(std::function<std::shared_ptr<Object>()> make) {
        make_ = std::move(make);
        return *this;
    }

    // --- use -----------------------------------------------------------------------------------
    // The static members' names, in declared order.
    std::vector<std::string> staticNames() const;
    std::optional<Field> getStatic(const std::string& name) const;
    // False when the class refuses, has no such variable, or the value is of another kind.
    bool setStatic(const std::string& name, const Value& value) const;
    // A new instance, or nothing when the class cannot be created.
    std::shared_ptr<Object> create() const { return make_ ? make_() : nullptr; }

    // Direct access to a static variable, as compiled code has it; throws
    // std::logic_error when there is no variable of that name and type.
    template <class T>
    T& staticVar(const std::string& name) const {
        return *static_cast<T*>(address(name, kindOf<T>()));
    }

private:
    struct Static {
        std::string name;
        Kind kind;
        void* address = nullptr;
        Function function;
        int arity = 0;
        std::function<bool()> isSet;
    };
    ClassInfo& add(const char* name, Kind kind, void* address);
    void* address(const std::string& name, Kind kind) const;
    const Static* find(const std::string& name) const;
    template <class T>
    static constexpr Kind kindOf() {
        if constexpr (std::is_same_v<T, bool>) return Kind::Boolean;
        else if constexpr (std::is_same_v<T, std::int32_t>) return Kind::Integer;
        else if constexpr (std::is_same_v<T, double>) return Kind::Number;
        else if constexpr (std::is_same_v<T, std::string>) return Kind::Text;
        else static_assert(sizeof(T) == 0, "no static variable of this type");
    }

    std::string name_;
    std::vector<Static> statics_;
    bool staticWrites_ = true;
    std::function<std::shared_ptr<Object>()> make_;
};

class Reflect {
public:
    // Registers the class `name`, described by `describe`; returns true so that a
    // namespace-scope constant can hold the registration.
    static bool define(const std::string& name, const std::function<void(ClassInfo&)>& describe);
    // Nothing when no class of that name is registered.
    static const ClassInfo* resolveClass(const std::string& name);
    static std::vector<std::string> getClassFields(const ClassInfo& cls) { return cls.staticNames(); }
    static std::optional<Field> field(const ClassInfo& cls, const std::string& name) { return cls.getStatic(name); }
    static std::optional<Field> field(Object& object, const std::string& name) { return object.field(name); }
    static bool setField(const ClassInfo& cls, const std::string& name, const Value& value) {
        return cls.setStatic(name, value);
    }
    // A new instance of the class `name`, or nothing.
    static std::shared_ptr<Object> createInstance(const std::string& name);
};

}  // namespace tarvex
