/*
 * Turns a parsed template into live objects in two passes. Build creates the root inactive and
 * BuildNode walks the nodes depth first, making objects, applying names and poses and adding
 * components, while field values are queued in a shared Build record. Once the tree stands, the
 * queue runs through the registered field setters, so a reference may name something made later.
 * The first fault ends the build; faults in values pass through a TemplateContext on their way to
 * that record. Component types must be registered beforehand, and parsed files stay cached for the
 * whole process until cleared.
 */
#include "content/templates/TemplateBuilder.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace Kordan::Content {
using Engine::GameObject;
using Engine::Json;

// ---------------------------------------------------------------- context
std::pair<std::string_view, std::string_view> TemplateContext::SplitRef(std::string_view ref) {
    // Cuts at the first '#': "Wheel/Hub#Health" gives the path "Wheel/Hub" and the type "Health",
    // and "#Health" an empty path, which is the scope root. Both halves are views into the
    // caller's text, which has to outlive them.
    auto hash = ref.find('#');
    if (hash == std::string_view::npos) return {ref, {}};
    return {ref.substr(0, hash), ref.substr(hash + 1)};
}

bool TemplateContext::IsOfType(Engine::Component* c, std::string_view type) {
    auto* t = TemplateBuilder::FindType(type);
    return t && t->is(c);
}

// Takes one name off the path per turn: "Wheel/Hub" looks for a child "Wheel", then for "Hub"
// below it, and the emptied path ends the loop. An empty path answers the scope root at once.
// Among children of the same name the first wins.
GameObject* TemplateContext::FindObject(std::string_view path) {
    GameObject* g = scope_;
    while (g && !path.empty()) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        GameObject* next = nullptr;
        for (auto* ch : g->Children())
            if (ch->Name() == name) {
                next = ch;
                break;
            }
        g = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    if (!g) Fail("no object at that path");
    return g;
}

void TemplateContext::Fail(std::string message) {
    if (failed_) return;  // the first fault is the one worth reading
    failed_ = true;
    error_ = std::move(message);
}

Engine::Vec2 FieldReader<Engine::Vec2>::Read(const Json& v, TemplateContext& ctx) {
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
        return {FieldReader<float>::Read(v[0], ctx), FieldReader<float>::Read(v[1], ctx)};
    ctx.Fail("expected [x, y]");
    return {};
}

Engine::Color FieldReader<Engine::Color>::Read(const Json& v, TemplateContext& ctx) {
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Alpha starts at 1, so [1, 0.5, 0] reads as an opaque (1, 0.5, 0, 1).
        float c[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) {
                ctx.Fail("expected [r, g, b] or [r, g, b, a]");
                return {};
            }
            c[i] = FieldReader<float>::Read(v[i], ctx);
        }
        return {c[0], c[1], c[2], c[3]};
    }
    ctx.Fail("expected [r, g, b] or [r, g, b, a]");
    return {};
}

// ---------------------------------------------------------------- builder
namespace {
std::map<std::string, std::shared_ptr<const Json>>& Cache() {
    static std::map<std::string, std::shared_ptr<const Json>> c;
    return c;
}

// One component waiting for its field values. fields points into a parsed document that the cache
// keeps alive, so the cache must not be cleared while a build is under way. scope is the root of
// the file the values were written in, which for an included file need not be the root of the
// whole tree.
struct PendingComponent {
    Engine::Component* component;
    const TemplateBuilder::ComponentType* type;
    const Json* fields;
    GameObject* scope;
    std::string file;
    std::string where;
};

// State shared by the whole recursion of one build. Fail keeps the first message and answers
// false, so a caller can return its result directly.
struct Build {
    std::vector<PendingComponent> pending;
    std::string error;
    int depth = 0;
    bool rootActive = true;  // applied to the built root once everything stands
    bool Fail(const std::string& file, const std::string& where, const std::string& message) {
        // A fault on the root has an empty place or one that begins with '#': "" becomes "(root)"
        // and "#Health" becomes "(root)#Health".
        std::string place = where.empty() || where[0] == '#' ? "(root)" + where : where;
        if (error.empty()) error = fmt::format("Template {}: {}: {}", file, place, message);
        return false;
    }
};

// A value that is not text also gives the fallback; for "Name", BuildNode reports it afterwards.
std::string TextOr(const Json& node, const char* key, std::string fallback) {
    auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
}

std::string FileStem(const std::string& file) {
    auto slash = file.find_last_of('/');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    auto dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Absent keys leave the object as it is, which is how an included root's pose, layer and tag
// survive unless the including node states its own. One context serves all the reads, so the first
// bad value is the one reported.
bool ReadPose(const Json& node, GameObject& g, const std::string& file, const std::string& where, Build& b) {
    TemplateContext ctx(file, &g);
    if (auto it = node.find("Position"); it != node.end())
        g.SetLocalPosition(FieldReader<Engine::Vec2>::Read(*it, ctx));
    if (auto it = node.find("Rotation"); it != node.end()) g.SetLocalRotation(FieldReader<float>::Read(*it, ctx));
    if (auto it = node.find("Scale"); it != node.end()) g.SetLocalScale(FieldReader<Engine::Vec2>::Read(*it, ctx));
    if (auto it = node.find("Layer"); it != node.end()) {
        int layer = FieldReader<int>::Read(*it, ctx);
        if (!ctx.Failed() && (layer < 0 || layer > 31)) ctx.Fail("layer must be 0 to 31");
        g.layer = layer;
    }
    if (auto it = node.find("Tag"); it != node.end()) g.tag = FieldReader<std::string>::Read(*it, ctx);
    if (ctx.Failed()) return b.Fail(file, where, ctx.Error());
    return true;
}

bool BuildNode(const Json& node, GameObject& g, GameObject* scope, const std::string& file, const std::string& where,
               Build& b, bool topRoot);

bool AddComponents(const Json& node, GameObject& g, GameObject* scope, const std::string& file,
                   const std::string& where, Build& b) {
    auto it = node.find("Components");
    if (it == node.end()) return true;
    if (!it->is_array()) return b.Fail(file, where, "\"Components\" must be a list");
    for (auto& c : *it) {
        if (!c.is_object() || !c.contains("Type") || !c["Type"].is_string())
            return b.Fail(file, where, "a component needs a \"Type\"");
        std::string typeName = c["Type"].get<std::string>();
        auto* type = TemplateBuilder::FindType(typeName);
        if (!type) return b.Fail(file, where, fmt::format("unknown component type {}", typeName));
        // Every key is checked against the registered fields before the component is added, which
        // is what lets Build look the setters up with at() later.
        for (auto& [key, value] : c.items())
            if (key != "Type" && !type->fields.count(key))
                return b.Fail(file, where, fmt::format("{} has no field {}", typeName, key));
        Engine::Component* comp = type->add(g);
        // The values wait here because a reference among them may name an object that a later
        // sibling has yet to create.
        b.pending.push_back({comp, type, &c, scope, file, where + "#" + typeName});
    }
    return true;
}

bool AddChildren(const Json& node, GameObject& g, GameObject* scope, const std::string& file, const std::string& where,
                 Build& b) {
    auto it = node.find("Children");
    if (it == node.end()) return true;
    if (!it->is_array()) return b.Fail(file, where, "\"Children\" must be a list");
    for (auto& ch : *it) {
        if (!ch.is_object()) return b.Fail(file, where, "a child must be an object");
        std::string name = TextOr(ch, "Name", "GameObject");
        GameObject* child = GameObject::Create(name, &g);
        if (!BuildNode(ch, *child, scope, file, where.empty() ? name : where + "/" + name, b, false)) return false;
    }
    return true;
}

// Fills g from node; the included file (if any) first, in its own scope.
bool BuildNode(const Json& node, GameObject& g, GameObject* scope, const std::string& file, const std::string& where,
               Build& b, bool topRoot) {
    static const std::vector<std::string> keys{"Name",     "Active", "Layer",    "Tag",        "Position",
                                               "Rotation", "Scale",  "Template", "Components", "Children"};
    for (auto& [key, value] : node.items())
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            return b.Fail(file, where, fmt::format("unknown key {}", key));
    if (auto inc = node.find("Template"); inc != node.end()) {
        if (!inc->is_string()) return b.Fail(file, where, "\"Template\" must be a file name");
        // Depth counts the includes open on the current path, not includes in total, since it
        // drops again after each one: 16 nested includes pass and the 17th fails. A file that
        // includes itself is stopped here.
        if (++b.depth > 16) return b.Fail(file, where, "templates include each other in a loop");
        std::string error;
        auto included = TemplateBuilder::Load(inc->get<std::string>(), error);
        if (!included) return b.Fail(file, where, error);
        const Json& root = (*included)["Root"];
        // The including node's name wins, then the included root's own, then the file's stem:
        // "templates/Combat/FX/VFX_Hit.json" gives "VFX_Hit".
        if (!root.contains("Name") && !node.contains("Name")) g.SetName(FileStem(inc->get<std::string>()));
        // The included root lives in its own scope: its references start at this object.
        if (!BuildNode(root, g, &g, inc->get<std::string>(), "", b, topRoot)) return false;
        --b.depth;
    }
    if (auto it = node.find("Name"); it != node.end()) {
        if (!it->is_string()) return b.Fail(file, where, "\"Name\" must be a text");
        g.SetName(it->get<std::string>());
    }
    if (auto it = node.find("Active"); it != node.end()) {
        if (!it->is_boolean()) return b.Fail(file, where, "\"Active\" must be true or false");
        // The root's own activity is applied when the build is complete.
        if (topRoot)
            b.rootActive = it->get<bool>();
        else
            g.SetActive(it->get<bool>());
    }
    if (!ReadPose(node, g, file, where, b)) return false;
    if (!AddComponents(node, g, scope, file, where, b)) return false;
    return AddChildren(node, g, scope, file, where, b);
}
}  // namespace

// Built on first use, so registration does not depend on the order in which static objects are set
// up. std::less<> allows lookup by string_view without making a string.
std::map<std::string, TemplateBuilder::ComponentType, std::less<>>& TemplateBuilder::Types() {
    static std::map<std::string, ComponentType, std::less<>> t;
    return t;
}

const TemplateBuilder::ComponentType* TemplateBuilder::FindType(std::string_view name) {
    auto& t = Types();
    auto it = t.find(name);
    return it == t.end() ? nullptr : &it->second;
}

std::shared_ptr<const Json> TemplateBuilder::Load(const std::string& file, std::string& error) {
    auto& cache = Cache();
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    auto text = Engine::Assets::ReadText(file);
    if (!text) {
        error = fmt::format("Template {} is missing", file);
        return nullptr;
    }
    std::shared_ptr<Json> j;
    try {
        j = std::make_shared<Json>(Json::parse(*text));
    } catch (const std::exception& e) {
        error = fmt::format("Template {} is broken: {}", file, e.what());
        return nullptr;
    }
    // Guarantees an object under "Root", which BuildNode and Build rely on when they index the
    // const document without asking.
    if (!j->is_object() || !j->contains("Root") || !(*j)["Root"].is_object()) {
        error = fmt::format("Template {} has no \"Root\" object", file);
        return nullptr;
    }
    // Just successful parses are stored, so a missing or broken file is read again on the next
    // call.
    cache[file] = j;
    return j;
}

void TemplateBuilder::ClearCache() { Cache().clear(); }

GameObject* TemplateBuilder::Build(const std::string& file, GameObject* parent) {
    std::string error;
    auto doc = Load(file, error);
    if (!doc) {
        Engine::Log::Error(error);
        return nullptr;
    }
    const Json& root = (*doc)["Root"];
    GameObject* g = GameObject::Create(TextOr(root, "Name", FileStem(file)), parent);
    // Nothing wakes until the whole tree stands with its fields set.
    g->SetActive(false);
    ::Kordan::Content::Build b;
    bool ok = BuildNode(root, *g, g, file, "", b, true);
    if (ok) {
        for (auto& p : b.pending) {
            // A fresh context per component, because each may come from another file with its own
            // scope.
            TemplateContext ctx(p.file, p.scope);
            for (auto& [key, value] : p.fields->items()) {
                if (key == "Type") continue;
                p.type->fields.at(key)(*p.component, value, ctx);
                if (ctx.Failed()) {
                    ok = b.Fail(p.file, p.where + "." + key, ctx.Error());
                    break;
                }
            }
            if (!ok) break;
        }
    }
    if (!ok) {
        Engine::Log::Error(b.error);
        GameObject::DestroyImmediate(g);
        return nullptr;
    }
    if (b.rootActive) g->SetActive(true);
    return g;
}

}  // namespace Kordan::Content
