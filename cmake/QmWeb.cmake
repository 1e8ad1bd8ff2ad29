# The game for the browser (emcmake cmake, see tools/web/build.sh and docs/web.md): the engine
# modules, the game and the app as static WebAssembly libraries linked whole into one page. No
# tests, tools or benchmarks: they run in the native build, which also makes the art and sounds
# this build preloads.
option(QM_WERROR "Treat warnings as errors" OFF)
set(QM_WEB_DEPS "" CACHE PATH "The prefix tools/web/build-deps.sh filled")
set(QM_NATIVE_BUILD "" CACHE PATH "A native build folder whose generated-assets/ the page preloads")
if(NOT QM_WEB_DEPS OR NOT EXISTS ${QM_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "QM_WEB_DEPS must name the prefix of tools/web/build-deps.sh")
endif()
if(NOT QM_NATIVE_BUILD OR NOT EXISTS ${QM_NATIVE_BUILD}/generated-assets/audio)
  message(FATAL_ERROR "QM_NATIVE_BUILD must name a native build that made its generated-assets")
endif()
list(PREPEND CMAKE_PREFIX_PATH ${QM_WEB_DEPS})
list(PREPEND CMAKE_FIND_ROOT_PATH ${QM_WEB_DEPS})

find_program(QM_CCACHE ccache)
if(QM_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${QM_CCACHE})
endif()

# Static code in one module: position-independent code would only cost size and speed.
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)
add_compile_options(-Wall -Wextra)
if(QM_WERROR)
  add_compile_options(-Werror)
endif()
# The game's routines hand over to each other by symmetric transfer, which is only safe with
# real tail calls (docs/web.md); libc++ 13 has the coroutine types only under experimental/,
# which tools/web/compat/coroutine brings into std.
add_compile_options(-fexceptions -mtail-call)
add_link_options(-fexceptions -mtail-call)
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/../tools/web/compat)

find_package(SDL2 REQUIRED CONFIG)
# SDL2_image decodes PNG with its own built-in decoder here, but its config file asks for
# libpng whenever PNG is on; an empty target stands in for it.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(Threads REQUIRED)

# The module folders name their libraries as the native build finds them; here the same
# names stand for the static browser builds in the prefix.
function(qm_web_alias name)
  add_library(${name} INTERFACE IMPORTED)
  target_link_libraries(${name} INTERFACE ${ARGN})
endfunction()
qm_web_alias(PkgConfig::SDL2 SDL2::SDL2-static)
qm_web_alias(PkgConfig::SDL2_IMAGE SDL2_image::SDL2_image-static)
qm_web_alias(PkgConfig::SDL2_TTF SDL2_ttf::SDL2_ttf-static)
qm_web_alias(PkgConfig::SDL2_MIXER SDL2_mixer::SDL2_mixer-static)
add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION ${QM_WEB_DEPS}/lib/libsqlite3.a
                      INTERFACE_INCLUDE_DIRECTORIES ${QM_WEB_DEPS}/include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${QM_WEB_DEPS}/include)

# The module folders ask for shared libraries, which a browser page cannot load: each becomes a
# static library, linked whole (below) so that the component types still register themselves.
macro(add_library name type)
  if("${type}" STREQUAL "SHARED")
    _add_library(${name} STATIC ${ARGN})
  else()
    _add_library(${name} ${type} ${ARGN})
  endif()
endmacro()

set(QM_ROOT ${CMAKE_CURRENT_SOURCE_DIR})
set(QM_ASSETS_DIR ${CMAKE_CURRENT_SOURCE_DIR}/assets)
# The art is rasterised here as in the native build; the sounds come from the native build,
# whose synthesiser does not run in the browser build.
set(QM_GENERATED_ASSETS_DIR ${CMAKE_BINARY_DIR}/generated-assets)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_SOURCE_DIR}/cmake)
include(QmModule)

set(QM_ENGINE_MODULES core reflect physics liquid input render anim ui audio store i18n platform)
foreach(m ${QM_ENGINE_MODULES})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/engine/${m}/CMakeLists.txt)
    add_subdirectory(engine/${m})
  endif()
endforeach()
add_subdirectory(game)
add_subdirectory(app)
