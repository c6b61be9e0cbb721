# Header-only dependencies, found at configure time so that a missing package is one clear
# message naming it rather than a compile error deep in the build.
function(orbdance_header_library target header package)
  string(MAKE_C_IDENTIFIER "ORBDANCE_${target}_INCLUDE_DIR" var)
  find_path(${var} ${header})
  if(NOT ${var})
    message(FATAL_ERROR "${header} not found: install the Debian package ${package} "
                        "(apt-get install ${package}, or run scripts/ensure_packages.sh as root)")
  endif()
  add_library(orbdance::${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(orbdance::${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${${var}}")
endfunction()

orbdance_header_library(stb stb/stb_truetype.h libstb-dev)
orbdance_header_library(tweeny tweeny/tweeny.h libtweeny-dev)
orbdance_header_library(gl_headers GL/glcorearb.h libgl-dev)
