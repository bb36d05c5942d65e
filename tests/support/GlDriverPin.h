// SPDX-License-Identifier: MIT
#pragma once

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <string_view>
#include <vector>

namespace hr::test {

// Mesa lets go of its driver's memory by unloading the driver with the last context, and
// LeakSanitizer then reports that memory as leaked. Keeping the loaded driver resident leaves
// it reachable, so that sanitizer runs show only leaks of our own. Call it with a context open.
inline void PinGlDriver() {
  std::vector<std::string> drivers;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        const std::string_view path = info->dlpi_name;
        if (path.find("/dri/") != std::string_view::npos)
          static_cast<std::vector<std::string>*>(out)->emplace_back(path);
        return 0;
      },
      &drivers);
  for (const std::string& driver : drivers)
    dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace hr::test
