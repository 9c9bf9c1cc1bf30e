/*
 * Keeps the list of live renderers, filled and emptied by constructor and destructor, and numbers
 * each so equal sorting orders have a tie-break.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

namespace Engine {
namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> r;
    return r;
}
std::uint64_t g_sequence = 0;
}  // namespace

Renderer::Renderer() : sequence_(++g_sequence) { Registry().push_back(this); }
Renderer::~Renderer() { std::erase(Registry(), this); }
const std::vector<Renderer*>& Renderer::All() { return Registry(); }

}  // namespace Engine
