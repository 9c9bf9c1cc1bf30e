// Assets by address. Addresses are the game's own strings; the content layer registers what
// each one means: a template (a factory that builds scene objects) or a typed asset (a
// loader, e.g. pictures or JSON data). Every request completes on a later frame, never in
// the call that made it; failure is reported by the request, and a released request drops
// its result.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

class GameObject;

// Builds a copy of a template under parent (nullptr = a root of the active scene).
class Template {
public:
    using Factory = std::function<GameObject*(GameObject* parent)>;
    explicit Template(std::string address, Factory f) : address_(std::move(address)), factory_(std::move(f)) {}
    GameObject* Instantiate(GameObject* parent = nullptr) const;
    const std::string& Address() const { return address_; }

private:
    std::string address_;
    Factory factory_;
};

struct AsyncState {
    bool done = false;
    bool succeeded = false;
    bool released = false;
    std::string error;
    std::shared_ptr<void> result;
    std::function<void(AsyncState&)> complete;  // runs on the completing frame
    long frame = 0;
};

// A pending or finished request; co_await it in a routine, or poll IsDone.
template <class T>
class AssetRequest {
public:
    AssetRequest() = default;
    explicit AssetRequest(std::shared_ptr<AsyncState> s) : s_(std::move(s)) {}
    bool IsValid() const { return static_cast<bool>(s_); }
    bool IsDone() const { return !s_ || s_->done; }
    bool Succeeded() const { return s_ && s_->done && s_->succeeded && !s_->released; }
    const std::string& Error() const {
        static const std::string none = "invalid request";
        return s_ ? s_->error : none;
    }
    std::shared_ptr<T> Result() const { return Succeeded() ? std::static_pointer_cast<T>(s_->result) : nullptr; }
    // Drops the result; the request reads as failed from now on.
    void Release() {
        if (s_) {
            s_->released = true;
            s_->result.reset();
        }
    }

private:
    std::shared_ptr<AsyncState> s_;
};

// The result of InstantiateAsync: the new object, held weakly.
struct InstanceResult {
    GameObject* object = nullptr;
    std::weak_ptr<void> life;
    GameObject* Get() const { return life.expired() ? nullptr : object; }
};

class Assets {
public:
    // Folder of the files behind addresses (assets/ of the source tree by default).
    static void SetRoot(std::string dir);
    static const std::string& Root();
    static std::string PathOf(const std::string& relative) { return Root() + "/" + relative; }
    // Reads a whole file under Root(); nullopt when it cannot be read.
    static std::optional<std::string> ReadText(const std::string& relative);

    // Templates: an exact address, or a resolver tried for addresses no exact entry has.
    static void RegisterTemplate(const std::string& address, Template::Factory factory);
    static void AddTemplateResolver(std::function<Template::Factory(const std::string& address)> resolver);
    // Typed assets of T: a loader that answers nullptr (and may set error) for an unknown address.
    template <class T>
    static void RegisterLoader(
        std::function<std::shared_ptr<T>(const std::string& address, std::string& error)> loader) {
        RegisterLoaderErased(typeid(T), [loader](const std::string& a, std::string& e) -> std::shared_ptr<void> {
            return loader(a, e);
        });
    }

    static AssetRequest<Template> LoadTemplate(const std::string& address);
    static AssetRequest<InstanceResult> InstantiateAsync(const std::string& address, GameObject* parent = nullptr);
    template <class T>
    static AssetRequest<T> LoadAsync(const std::string& address) {
        return AssetRequest<T>(LoadErased(typeid(T), address));
    }
    // True when some template or loader answers the address (without loading it).
    static bool HasTemplate(const std::string& address);

    // Frame loop only: completes the requests made in earlier frames.
    static void CompletePending();
    static std::size_t PendingCount();
    static void Reset();  // drops pending requests; registrations stay

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const std::string&, std::string&)>;
    static void RegisterLoaderErased(std::type_index type, ErasedLoader loader);
    static std::shared_ptr<AsyncState> LoadErased(std::type_index type, const std::string& address);
};

}  // namespace Engine
