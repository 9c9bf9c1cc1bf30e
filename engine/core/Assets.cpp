/*
 * Resolves addresses to templates or typed assets and completes the requests for them across
 * frames. A request is queued as a shared state with a callback and the frame it was made in. The
 * completion pass later runs the callback, which finds the factory or loader and writes a result
 * or an error into the state that the caller's handle reads. Lookup happens at completion, so
 * something registered after the request can still answer it.
 */
#include "engine/core/Assets.h"

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {
struct Registry {
    std::string root = KORDAN_ASSET_DIR;
    std::map<std::string, Template::Factory> templates;
    std::vector<std::function<Template::Factory(const std::string&)>> resolvers;
    // Keyed by the asset's C++ type. The loaders of one type are tried in registration order until
    // one returns a result.
    std::map<std::type_index, std::vector<std::function<std::shared_ptr<void>(const std::string&, std::string&)>>>
        loaders;
    std::vector<std::shared_ptr<AsyncState>> pending;
};
Registry& R() {
    static Registry r;
    return r;
}
// An exact entry wins over the resolvers; those are asked in the order they were added, and the
// first non-empty factory is used.
Template::Factory FindFactory(const std::string& address) {
    auto& r = R();
    if (auto it = r.templates.find(address); it != r.templates.end()) return it->second;
    for (auto& res : r.resolvers)
        if (auto f = res(address)) return f;
    return nullptr;
}
std::shared_ptr<AsyncState> Queue(std::function<void(AsyncState&)> complete) {
    auto s = std::make_shared<AsyncState>();
    s->complete = std::move(complete);
    s->frame = Time::FrameCount();
    R().pending.push_back(s);
    return s;
}
}  // namespace

GameObject* Template::Instantiate(GameObject* parent) const { return factory_ ? factory_(parent) : nullptr; }

void Assets::SetRoot(std::string dir) { R().root = std::move(dir); }
const std::string& Assets::Root() { return R().root; }
std::optional<std::string> Assets::ReadText(const std::string& relative) {
    // Binary mode returns the bytes as stored, without line-ending conversion.
    std::ifstream in(PathOf(relative), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Assets::RegisterTemplate(const std::string& address, Template::Factory factory) {
    R().templates[address] = std::move(factory);
}
void Assets::AddTemplateResolver(std::function<Template::Factory(const std::string&)> resolver) {
    R().resolvers.push_back(std::move(resolver));
}
void Assets::RegisterLoaderErased(std::type_index type, ErasedLoader loader) {
    R().loaders[type].push_back(std::move(loader));
}
bool Assets::HasTemplate(const std::string& address) { return static_cast<bool>(FindFactory(address)); }

AssetRequest<Template> Assets::LoadTemplate(const std::string& address) {
    return AssetRequest<Template>(Queue([address](AsyncState& s) {
        auto f = FindFactory(address);
        if (!f) {
            s.error = fmt::format("No template at address {}", address);
            return;
        }
        s.result = std::make_shared<Template>(address, std::move(f));
        s.succeeded = true;
    }));
}

AssetRequest<InstanceResult> Assets::InstantiateAsync(const std::string& address, GameObject* parent) {
    // The Ref shows whether the parent still lives when the callback runs, and hadParent tells a
    // destroyed parent from a request for a scene root. Without the flag, an orphaned request
    // would build its object at the root.
    Ref<GameObject> p(parent);
    bool hadParent = parent != nullptr;
    return AssetRequest<InstanceResult>(Queue([address, p, hadParent](AsyncState& s) {
        auto f = FindFactory(address);
        if (!f) {
            s.error = fmt::format("No template at address {}", address);
            return;
        }
        if (hadParent && !p) {
            s.error = fmt::format("Parent of {} was destroyed before it loaded", address);
            return;
        }
        GameObject* g = f(p.Get());
        if (!g) {
            s.error = fmt::format("Template {} failed to build", address);
            return;
        }
        s.result = std::make_shared<InstanceResult>(InstanceResult{g, g->LifeToken()});
        s.succeeded = true;
    }));
}

std::shared_ptr<AsyncState> Assets::LoadErased(std::type_index type, const std::string& address) {
    return Queue([type, address](AsyncState& s) {
        auto it = R().loaders.find(type);
        if (it != R().loaders.end())
            for (auto& l : it->second)
                if (auto res = l(address, s.error)) {
                    s.result = std::move(res);
                    s.succeeded = true;
                    // An earlier loader may have left an error before this one succeeded.
                    s.error.clear();
                    return;
                }
        // A loader's own error is kept; the general message serves when none gave a reason.
        if (s.error.empty()) s.error = fmt::format("No asset at address {}", address);
    });
}

void Assets::CompletePending() {
    auto& pend = R().pending;
    if (pend.empty()) return;
    long now = Time::FrameCount();
    // Completing may queue new requests; those wait for a later frame.
    std::vector<std::shared_ptr<AsyncState>> ready, waiting;
    for (auto& s : pend) (s->frame < now ? ready : waiting).push_back(s);
    // The queue is replaced before any callback runs, so requests made by callbacks go into pend
    // and not into the list being walked. A request made in frame 10 completes in frame 11 at the
    // earliest.
    pend = std::move(waiting);
    for (auto& s : ready) {
        // A released request is finished without its callback, so nothing is loaded or built for
        // it.
        if (!s->released && s->complete) s->complete(*s);
        // Frees what the callback captured, since handles may keep the state alive much longer.
        s->complete = nullptr;
        s->done = true;
    }
}
std::size_t Assets::PendingCount() { return R().pending.size(); }
void Assets::Reset() { R().pending.clear(); }

}  // namespace Engine
