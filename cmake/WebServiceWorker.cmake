# SPDX-License-Identifier: MIT
# Writes the page's service worker, PAGE_DIR/sw.js, from src/platform/web/page/sw.js: the files it
# keeps for playing offline, each with its SHA-256, and the build's version, made of those hashes,
# so that any change to any of them makes a new worker (and nothing else does). The build runs it
# after each link of the page; a test runs it on a copy of the page to make another build.
#   cmake -DPAGE_DIR=build/web -P cmake/WebServiceWorker.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT PAGE_DIR)
  message(FATAL_ERROR "WebServiceWorker.cmake: PAGE_DIR (the page's folder) is required")
endif()
set(template ${CMAKE_CURRENT_LIST_DIR}/../src/platform/web/page/sw.js)
# Everything the page needs to start and play; the worker itself is fetched by the browser.
set(files index.html app.js manifest.webmanifest hushrun.js hushrun.wasm hushrun.data icon.png
    icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)

set(entries)
set(hashes)
foreach(file IN LISTS files)
  if(NOT EXISTS ${PAGE_DIR}/${file})
    message(FATAL_ERROR "WebServiceWorker.cmake: ${PAGE_DIR}/${file} is missing")
  endif()
  file(SHA256 ${PAGE_DIR}/${file} hash)
  list(APPEND entries "  ['${file}', '${hash}']")
  string(APPEND hashes "${file} ${hash}\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 HR_WEB_VERSION)
list(JOIN entries ",\n" HR_WEB_FILES)
set(HR_WEB_FILES "[\n${HR_WEB_FILES},\n]")
# @ONLY: the worker's JavaScript has ${...} of its own.
configure_file(${template} ${PAGE_DIR}/sw.js @ONLY)
