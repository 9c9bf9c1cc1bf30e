/*
 * Turns a mangled type name into a bare class name, which AManager gives to the objects it
 * creates.
 */
#include "core/AManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Plumora {
std::string ShortTypeName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && d ? d.get() : mangled;
    auto lt = name.find('<');
    // Searching back from the first '<' skips template arguments: "A::B<C::D>" gives "B<C::D>".
    auto cut = name.rfind("::", lt == std::string::npos ? std::string::npos : lt);
    return cut == std::string::npos ? name : name.substr(cut + 2);
}
}  // namespace Plumora
