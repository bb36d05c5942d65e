# SPDX-License-Identifier: MIT
# The web build's third-party libraries under the target names that the desktop's find_package
# and pkg_check_modules give, so that the same target_link_libraries lines serve both. They
# come from the static prefix that scripts/install-web-deps.sh builds; emscripten has no
# package of its own for them here.
include_guard(GLOBAL)
if(NOT EMSCRIPTEN)
  return()
endif()

# A program built with -pthread needs the libraries built with it too (wasm-ld refuses to mix):
# HR_WEB_PTHREADS picks the prefix that HR_WEB_PTHREADS=1 scripts/install-web-deps.sh makes.
option(HR_WEB_PTHREADS "The web build uses threads (-pthread)" OFF)
set(_hr_web_variant "")
if(HR_WEB_PTHREADS)
  set(_hr_web_variant "-mt")
endif()
if(DEFINED ENV{HR_WEB_DEPS_DIR})
  set(_hr_web_default "$ENV{HR_WEB_DEPS_DIR}/prefix${_hr_web_variant}")
else()
  set(_hr_web_default "${CMAKE_CURRENT_LIST_DIR}/../build/web-deps/prefix${_hr_web_variant}")
endif()
get_filename_component(_hr_web_default "${_hr_web_default}" ABSOLUTE)
set(HR_WEB_DEPS_PREFIX "${_hr_web_default}" CACHE PATH
    "Prefix of the static web libraries that scripts/install-web-deps.sh builds")
get_filename_component(_hr_web "${HR_WEB_DEPS_PREFIX}" ABSOLUTE)

# hr_web_static(TARGET FILE INCLUDES LINKS): one static library of the prefix. Imported include
# folders are system folders, so the libraries' own warnings do not trip -Werror.
function(hr_web_static target file includes links)
  set(path "${_hr_web}/lib/${file}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${path} is missing: run scripts/install-web-deps.sh")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${path}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                             INTERFACE_LINK_LIBRARIES "${links}")
endfunction()

# Debian's header-only libraries, through a folder that links to their folders alone.
function(hr_web_headers target)
  set(dir "${_hr_web}/include-hdr")
  if(NOT EXISTS "${dir}")
    message(FATAL_ERROR "${dir} is missing: run scripts/install-web-deps.sh")
  endif()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${dir}"
                                             INTERFACE_COMPILE_DEFINITIONS "${ARGN}")
endfunction()

# The sources include <SDL.h>, <SDL_image.h>... as the desktop's SDL2/ folder gives them.
set(_hr_sdl_inc "${_hr_web}/include/SDL2;${_hr_web}/include")
hr_web_static(SDL2::SDL2 libSDL2.a "${_hr_sdl_inc}" "m")
# SDL's JavaScript calls two of emscripten's library functions that nothing else pulls in;
# without them opening the audio device throws in the page. emscripten's own SDL port adds the
# same, but a library built outside it has to ask. The names start with '$', which CMake's
# escaping of link options for Ninja loses, so they go through a file. emcc keeps only the last
# value given for a setting: a program that needs more of these adds them to this file.
set(HR_WEB_JS_FUNCS_FILE "${CMAKE_BINARY_DIR}/hr-web-js-funcs.txt")
file(CONFIGURE OUTPUT "${HR_WEB_JS_FUNCS_FILE}" CONTENT "$autoResumeAudioContext\n$dynCall\n")
set_property(TARGET SDL2::SDL2 PROPERTY INTERFACE_LINK_OPTIONS
             "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${HR_WEB_JS_FUNCS_FILE}")
hr_web_static(PkgConfig::SDL2_IMAGE libSDL2_image.a "${_hr_sdl_inc}" SDL2::SDL2)
hr_web_static(Freetype::Freetype libfreetype.a "${_hr_web}/include/freetype2" "")
hr_web_static(PkgConfig::SDL2_TTF libSDL2_ttf.a "${_hr_sdl_inc}" "SDL2::SDL2;Freetype::Freetype")
hr_web_static(PkgConfig::SDL2_MIXER libSDL2_mixer.a "${_hr_sdl_inc}" SDL2::SDL2)
hr_web_static(SQLite::SQLite3 libsqlite3.a "${_hr_web}/include" "")
hr_web_static(SQLiteCpp libSQLiteCpp.a "${_hr_web}/include" SQLite::SQLite3)
# As in Debian's SQLiteCpp: its headers declare the column-origin calls only with this on.
set_property(TARGET SQLiteCpp PROPERTY INTERFACE_COMPILE_DEFINITIONS SQLITE_ENABLE_COLUMN_METADATA)

hr_web_headers(glm::glm)
hr_web_headers(nlohmann_json::nlohmann_json)
hr_web_headers(CLI11::CLI11)
hr_web_headers(fmt::fmt FMT_HEADER_ONLY)
hr_web_headers(spdlog::spdlog SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL)
set_property(TARGET spdlog::spdlog PROPERTY INTERFACE_LINK_LIBRARIES fmt::fmt)
