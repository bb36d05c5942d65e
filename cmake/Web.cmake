# SPDX-License-Identifier: MIT
# The web build (emscripten, `cmake --preset web`): the same libraries as the desktop's, built
# without threads, and two programs of them:
#   bin/hushrun    the headless program under Node (a script with a #! line), on the host's
#                  files (NODERAWFS), for tests, bots and tools
#   hushrun.js     the page's program, with hushrun.wasm, hushrun.data (the content) and the
#                  page itself (index.html, icon.png) beside it, in the build folder
#   the web app    the page as a phone's app: its manifest, home-screen icons and service worker
include_guard(GLOBAL)
set(HR_WEB_DIR ${PROJECT_SOURCE_DIR}/src/platform/web)

# emcc's JavaScript steps need Debian's own node modules (acorn) when a newer node comes first
# on PATH; the link runs with them whether or not the preset's environment is there.
set(HR_NODE_PATH /usr/share/nodejs CACHE PATH "Debian's node modules, for emcc's JavaScript steps")
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${HR_NODE_PATH})

# No threads, so that any static host serves the page (threads need cross-origin isolation).
# Exceptions through JavaScript: the kind the prebuilt C++ library of Debian's emscripten has.
# Link-time optimisation across the game's libraries: about a twentieth faster under Node.
target_compile_options(hr_options INTERFACE -fexceptions -sUSE_PTHREADS=0 -flto)
# Clang (emcc's) also reports private fields that are never read, which GCC does not; some of
# the game's classes keep such fields from their design, as the fuzz build (clang too) allows.
target_compile_options(hr_options INTERFACE -Wno-unused-private-field)
# WebGL 2 for both programs: the renderers are linked into the headless one too, unused.
target_link_options(hr_options INTERFACE -flto -fexceptions -sUSE_PTHREADS=0 -sALLOW_MEMORY_GROWTH=1
                    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# hr_web_node_program(TARGET): a program run as `bin/NAME args...`, like the native one.
function(hr_web_node_program target)
  set_target_properties(${target} PROPERTIES SUFFIX "")
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
                      "SHELL:--extern-pre-js ${HR_WEB_DIR}/node/shebang.js"
                      "SHELL:--pre-js ${HR_WEB_DIR}/node/pre.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${HR_WEB_DIR}/node/pre.js)
  add_custom_command(TARGET ${target} POST_BUILD COMMAND chmod +x $<TARGET_FILE:${target}>)
endfunction()

# hr_web_page(TARGET): the page's program and the page, in the build folder.
function(hr_web_page target)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)  # GlUiRenderer::kFontPath
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing: run scripts/install-web-deps.sh")
  endif()
  set(page ${HR_WEB_DIR}/page)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME hushrun SUFFIX ".js"
                                             RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=ccall
    "SHELL:--pre-js ${page}/pre.js"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/resources@/resources"
    "SHELL:--exclude-file ${PROJECT_SOURCE_DIR}/resources/README.md"
    "SHELL:--preload-file ${font}@${font}")
  # The content and the page's script go into the link: a change of either links again.
  file(GLOB_RECURSE content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page}/pre.js ${content})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page}/index.html ${CMAKE_BINARY_DIR}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/resources/Texture/AppIcon.png
            ${CMAKE_BINARY_DIR}/icon.png)
endfunction()

# hr_web_app(PAGE ICON_TOOL): the page as an installable app that plays offline, beside PAGE's
# files: the manifest, the icons a phone's home screen asks for (drawn by ICON_TOOL, the icon
# program under Node), app.js (the worker's registration and the update prompt) and sw.js, the
# service worker, written for this build's files by WebServiceWorker.cmake on every build (it
# hashes the files, so a change that does not relink the page still makes a new worker).
function(hr_web_app page_target icon_tool)
  set(page ${HR_WEB_DIR}/page)
  set(out ${CMAKE_BINARY_DIR})
  set(icons)
  foreach(icon "192;icon-192.png;" "512;icon-512.png;" "512;icon-maskable-512.png;--maskable"
               "180;apple-touch-icon.png;--maskable")
    list(GET icon 0 size)
    list(GET icon 1 name)
    list(GET icon 2 flag)
    add_custom_command(OUTPUT ${out}/${name}
                       COMMAND $<TARGET_FILE:${icon_tool}> --size ${size} ${flag} --out ${out}/${name}
                               > /dev/null
                       DEPENDS ${icon_tool} VERBATIM)
    list(APPEND icons ${out}/${name})
  endforeach()
  add_custom_target(hushrun-web-app ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page}/index.html ${page}/app.js
            ${page}/manifest.webmanifest ${out}
    COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${out} -P ${PROJECT_SOURCE_DIR}/cmake/WebServiceWorker.cmake
    DEPENDS ${icons} ${page}/sw.js
    BYPRODUCTS ${out}/sw.js ${out}/app.js ${out}/manifest.webmanifest
    COMMENT "The page's service worker for this build" VERBATIM)
  add_dependencies(hushrun-web-app ${page_target})
endfunction()
