# The browser build (emscripten): the same targets as natively, found in other places.
# SDL2 and Bullet come from scripts/web_deps.sh's cache (built once from the Debian source
# packages); the header-only libraries from Debian's include directories, seen through a
# folder of links so that /usr/include itself, with the host's C library, stays out of the
# search path.

# The dependency cache: built now when missing (minutes, once per machine), else only found.
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/web_deps.sh
                OUTPUT_VARIABLE web_deps_output RESULT_VARIABLE web_deps_result
                ECHO_ERROR_VARIABLE)
if(NOT web_deps_result EQUAL 0)
  message(FATAL_ERROR "scripts/web_deps.sh failed:\n${web_deps_output}")
endif()
string(STRIP "${web_deps_output}" web_deps_output)
string(REGEX REPLACE ".*\n" "" ORBDANCE_WEB_PREFIX "${web_deps_output}")
message(STATUS "wasm dependencies: ${ORBDANCE_WEB_PREFIX}")
list(PREPEND CMAKE_FIND_ROOT_PATH ${ORBDANCE_WEB_PREFIX})
list(PREPEND CMAKE_PREFIX_PATH ${ORBDANCE_WEB_PREFIX})

set(web_headers ${CMAKE_BINARY_DIR}/web_headers)
file(MAKE_DIRECTORY ${web_headers}/GL)
function(orbdance_web_header_dir name package)
  if(NOT EXISTS /usr/include/${name})
    message(FATAL_ERROR "/usr/include/${name} not found: install the Debian package ${package} "
                        "(apt-get install ${package}, or run scripts/ensure_packages.sh as root)")
  endif()
  file(CREATE_LINK /usr/include/${name} ${web_headers}/${name} SYMBOLIC)
endfunction()
orbdance_web_header_dir(glm libglm-dev)
orbdance_web_header_dir(nlohmann nlohmann-json3-dev)
orbdance_web_header_dir(spdlog libspdlog-dev)
orbdance_web_header_dir(fmt libfmt-dev)
orbdance_web_header_dir(stb libstb-dev)
orbdance_web_header_dir(CLI libcli11-dev)
orbdance_web_header_dir(tweeny libtweeny-dev)
orbdance_web_header_dir(GL/glcorearb.h libgl-dev)

function(orbdance_web_interface target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_headers})
  if(ARGN)
    set_target_properties(${target} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${ARGN}")
  endif()
endfunction()
orbdance_web_interface(glm::glm)
orbdance_web_interface(nlohmann_json::nlohmann_json)
orbdance_web_interface(CLI11::CLI11)
# spdlog and fmt compiled into each unit that uses them, as no wasm build of either exists.
orbdance_web_interface(spdlog::spdlog SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
orbdance_web_interface(orbdance::stb)
orbdance_web_interface(orbdance::tweeny)
orbdance_web_interface(orbdance::gl_headers)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)  # the page runs on one thread

# Every unit: C++ exceptions caught (the engine's guards rely on them) with wasm's own exception
# handling, which costs nothing until a throw (emscripten's JavaScript one routes every call that
# may throw through JavaScript: a level under Node took 15% longer and the wasm was 13% larger);
# wasm tail calls (a finished routine hands over to its awaiter with one), but only where the
# code demands one: clang 14 also turns ordinary calls into tail calls that free the caller's
# stack frame while the callee still reads a by-value argument kept there (a path tween's
# options arrived as garbage and asked for gigabytes). libc++ 13 has coroutines only under
# std::experimental, which clang 14 warns is going away.
add_compile_options(-fwasm-exceptions -mtail-call -fno-optimize-sibling-calls -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -mtail-call)
# wasm-ld knows --whole-archive; CMake's emscripten platform does not say so.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
