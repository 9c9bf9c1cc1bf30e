/*
 * Dumps a tree without indentation, replacing invalid UTF-8 instead of throwing.
 */
#include "engine/core/Json.h"

namespace Engine {
std::string JsonText(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }
}  // namespace Engine
