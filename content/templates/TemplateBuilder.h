// content/templates/: templates as data. Every template address the game loads (part
// templates, the car, projectiles and effects) is one JSON file under assets/templates/,
// read by one generic builder of objects, components and their fields.
//
// A file is {"Root": NODE}. A NODE is an object:
//   "Name"       text, the object's name (default: the file's name for the root)
//   "Active"     bool, default true
//   "Layer"      0..31, default 0;  "Tag": text
//   "Position"   [x, y], "Rotation" degrees, "Scale" [x, y]: the local pose
//   "Template"   another file under the asset root whose root becomes this node; the node's
//                own keys override its name, pose, layer and activity, and its components
//                and children come after the included ones
//   "Components" list of {"Type": registered type name, FIELD: value, ...}
//   "Children"   list of NODEs
// References in field values name objects by path from the scope root (the root of the file
// the field is written in): "" is that root, "Wheel/Hub" a descendant by names. A component
// is "path#Type" (the first component of that registered type on the object) or just
// "path" (the first component there of the field's type).
//
// Rules:
// - Objects are built inactive and fields are set before anything wakes: the root is
//   activated (unless it says "Active": false) once the whole tree is built, so Awake sees
//   every component with its fields, as the object would come out of a scene file.
// - Any fault (unreadable file, unknown type or field, bad value, unresolved reference) logs
//   one error naming the file and the place, destroys what was built and answers nullptr.
// - Parsed files are cached by name until ClearCache.
#pragma once
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Object.h"

namespace Kordan::Content {

class TemplateBuilder;

// What a field setter sees while a template is built: where references resolve, and how to
// report a fault.
class TemplateContext {
public:
    TemplateContext(std::string file, Engine::GameObject* scope) : file_(std::move(file)), scope_(scope) {}

    const std::string& File() const { return file_; }
    Engine::GameObject* Scope() const { return scope_; }
    // The object at path below the scope root; nullptr (with the fault recorded) when missing.
    Engine::GameObject* FindObject(std::string_view path);
    // The component a "path#Type" or "path" reference names, of C or a type derived from it.
    template <class C>
    C* FindComponent(std::string_view ref) {
        auto [path, type] = SplitRef(ref);
        Engine::GameObject* g = FindObject(path);
        if (!g) return nullptr;
        for (auto& c : g->Components()) {
            auto* t = dynamic_cast<C*>(c.get());
            if (t && (type.empty() || IsOfType(c.get(), type))) return t;
        }
        Fail("no " + std::string(type.empty() ? "matching component" : type) + " on '" + std::string(path) + "'");
        return nullptr;
    }
    void Fail(std::string message);
    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }

private:
    static std::pair<std::string_view, std::string_view> SplitRef(std::string_view ref);
    static bool IsOfType(Engine::Component* c, std::string_view type);
    std::string file_;
    Engine::GameObject* scope_;
    bool failed_ = false;
    std::string error_;
};

// Turns one JSON value into a field's type. Specialise for further types.
template <class T, class = void>
struct FieldReader;

template <class T>
struct FieldReader<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static T Read(const Engine::Json& v, TemplateContext& ctx) {
        if (!v.is_number()) {
            ctx.Fail("expected a number");
            return T{};
        }
        // A size no field of this type holds would not survive the cast (an integer) or
        // would come out infinite (a float: an infinite mass breaks the physics).
        using Limits = std::numeric_limits<T>;
        const double d = v.get<double>();
        const double high = static_cast<double>(Limits::max());
        const double low = std::is_integral_v<T> ? static_cast<double>(Limits::min()) : -high;
        if (!(d >= low && d <= high)) {
            ctx.Fail("number out of range");
            return T{};
        }
        return v.get<T>();
    }
};
template <>
struct FieldReader<bool> {
    static bool Read(const Engine::Json& v, TemplateContext& ctx) {
        if (!v.is_boolean()) {
            ctx.Fail("expected true or false");
            return false;
        }
        return v.get<bool>();
    }
};
template <>
struct FieldReader<std::string> {
    static std::string Read(const Engine::Json& v, TemplateContext& ctx) {
        if (!v.is_string()) {
            ctx.Fail("expected a text");
            return {};
        }
        return v.get<std::string>();
    }
};
template <>
struct FieldReader<Engine::Vec2> {
    static Engine::Vec2 Read(const Engine::Json& v, TemplateContext& ctx);
};
template <>
struct FieldReader<Engine::Color> {
    static Engine::Color Read(const Engine::Json& v, TemplateContext& ctx);
};
template <>
struct FieldReader<Engine::GameObject*> {
    static Engine::GameObject* Read(const Engine::Json& v, TemplateContext& ctx) {
        if (v.is_null()) return nullptr;
        if (!v.is_string()) {
            ctx.Fail("expected an object path");
            return nullptr;
        }
        return ctx.FindObject(v.get<std::string>());
    }
};
template <>
struct FieldReader<Engine::Ref<Engine::GameObject>> {
    static Engine::Ref<Engine::GameObject> Read(const Engine::Json& v, TemplateContext& ctx) {
        return FieldReader<Engine::GameObject*>::Read(v, ctx);
    }
};
template <class C>
struct FieldReader<C*, std::enable_if_t<std::is_base_of_v<Engine::Component, C>>> {
    static C* Read(const Engine::Json& v, TemplateContext& ctx) {
        if (v.is_null()) return nullptr;
        if (!v.is_string()) {
            ctx.Fail("expected a component reference");
            return nullptr;
        }
        return ctx.FindComponent<C>(v.get<std::string>());
    }
};
template <class C>
struct FieldReader<Engine::Ref<C>, std::enable_if_t<std::is_base_of_v<Engine::Component, C>>> {
    static Engine::Ref<C> Read(const Engine::Json& v, TemplateContext& ctx) { return FieldReader<C*>::Read(v, ctx); }
};
template <class T>
struct FieldReader<std::vector<T>> {
    static std::vector<T> Read(const Engine::Json& v, TemplateContext& ctx) {
        std::vector<T> out;
        if (!v.is_array()) {
            ctx.Fail("expected a list");
            return out;
        }
        for (auto& e : v) out.push_back(FieldReader<T>::Read(e, ctx));
        return out;
    }
};

class TemplateBuilder {
public:
    using FieldFn = std::function<void(Engine::Component&, const Engine::Json&, TemplateContext&)>;
    struct ComponentType {
        std::string name;
        std::function<Engine::Component*(Engine::GameObject&)> add;
        std::function<bool(const Engine::Component*)> is;
        std::map<std::string, FieldFn> fields;
    };

    // Adds fields to one registered type; every form takes the field's name in the file.
    template <class T>
    class Registrar {
    public:
        explicit Registrar(ComponentType& type) : type_(type) {}
        // A public data member (of T or a base).
        template <class B, class M>
        Registrar& Member(const std::string& name, M B::*member) {
            static_assert(std::is_base_of_v<B, T>);
            return Custom(name, [member](T& c, const Engine::Json& v, TemplateContext& ctx) {
                c.*member = FieldReader<M>::Read(v, ctx);
            });
        }
        // A setter taking one value (of T or a base).
        template <class B, class R, class A>
        Registrar& Setter(const std::string& name, R (B::*setter)(A)) {
            static_assert(std::is_base_of_v<B, T>);
            using V = std::remove_cvref_t<A>;
            return Custom(name, [setter](T& c, const Engine::Json& v, TemplateContext& ctx) {
                V value = FieldReader<V>::Read(v, ctx);
                if (!ctx.Failed()) (c.*setter)(std::move(value));
            });
        }
        // An enumeration given by the names of its values.
        template <class E, class Apply>
        Registrar& Enum(const std::string& name, std::vector<std::pair<std::string, E>> values, Apply apply) {
            return Custom(name, [values = std::move(values), apply](T& c, const Engine::Json& v, TemplateContext& ctx) {
                if (v.is_string())
                    for (auto& [n, e] : values)
                        if (n == v.get<std::string>()) {
                            apply(c, e);
                            return;
                        }
                std::string names;
                for (auto& [n, e] : values) names += (names.empty() ? "" : ", ") + n;
                ctx.Fail("expected one of " + names);
            });
        }
        // Anything else: fn(component, value, context).
        template <class Fn>
        Registrar& Custom(const std::string& name, Fn fn) {
            type_.fields[name] = [fn](Engine::Component& c, const Engine::Json& v, TemplateContext& ctx) {
                fn(static_cast<T&>(c), v, ctx);
            };
            return *this;
        }

    private:
        ComponentType& type_;
    };

    // Registers (or extends) the component type T under name.
    template <class T>
    static Registrar<T> Register(const std::string& name) {
        static_assert(std::is_base_of_v<Engine::Component, T>);
        ComponentType& t = Types()[name];
        t.name = name;
        t.add = [](Engine::GameObject& g) -> Engine::Component* { return g.AddComponent<T>(); };
        t.is = [](const Engine::Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        return Registrar<T>(t);
    }
    static const ComponentType* FindType(std::string_view name);

    // Builds the template in file (relative to the asset root) under parent (a scene root
    // when nullptr); nullptr, with the fault logged, when it cannot be built.
    static Engine::GameObject* Build(const std::string& file, Engine::GameObject* parent = nullptr);
    // The parsed file; nullptr (and error set) when it is unreadable or not JSON.
    static std::shared_ptr<const Engine::Json> Load(const std::string& file, std::string& error);
    static void ClearCache();

private:
    static std::map<std::string, ComponentType, std::less<>>& Types();
};

}  // namespace Kordan::Content
