// SPDX-License-Identifier: MIT
#include "common/SignatureName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <string_view>

namespace Tandel::Client::Game::Common::detail {
namespace {

// Turns a type_info into the short type name used in listener error messages. The name is
// demangled, or kept mangled if that fails, and then shortened by plain text replacement, in an
// order that matters.
std::string Demangle(const char* mangled) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so free must release it, not delete.
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    // Continuing behind the inserted text keeps a replacement that contains the searched text from
    // matching forever.
    at += to.size();
  }
}

}  // namespace

std::string ReadableTypeName(const std::type_info& type) {
  std::string name = Demangle(type.name());
  // Must precede the qualifier removal, which would strip the "std::" parts this pattern needs.
  ReplaceAll(name,
             "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >",
             "string");
  ReplaceAll(name, "(anonymous namespace)::", "");
  static const std::regex kQualifier(R"([A-Za-z_][A-Za-z0-9_]*::)");
  name = std::regex_replace(name, kQualifier, "");
  // The argument-less family reads as the bare family name.
  if (name.ends_with("<>")) name.resize(name.size() - 2);
  return name;
}

}  // namespace Tandel::Client::Game::Common::detail
