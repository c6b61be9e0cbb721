# The browser build's sound: the synthesizer bridge (engine/audio/synthesizer_browser.*) and the
# FluidSynth it plays on, js-synthesizer's wasm build from web/node_modules (scripts/web_packages.sh installs it).
#
#  ORBDANCE_WEB_SOUND_SCRIPTS               the page's scripts for it, in load order, each loaded
#                                           with <script> before the game's own
#  orbdance_web_sound_page(target dir)      puts them (and FluidSynth's licence) into dir
#  orbdance_web_sound_node(target)          puts js-synthesizer beside a Node program, which finds
#                                           it with require

# Cached, so the page's and the Node program's directories see them too.
set(ORBDANCE_JS_SYNTHESIZER ${PROJECT_SOURCE_DIR}/web/node_modules/js-synthesizer CACHE INTERNAL "")
if(NOT EXISTS ${ORBDANCE_JS_SYNTHESIZER}/package.json)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/web_packages.sh RESULT_VARIABLE web_packages_result)
  if(NOT web_packages_result EQUAL 0 OR NOT EXISTS ${ORBDANCE_JS_SYNTHESIZER}/package.json)
    message(FATAL_ERROR "js-synthesizer is not in web/node_modules, and scripts/web_packages.sh did not install it")
  endif()
endif()
# The one FluidSynth build both the page and Node load.
set(ORBDANCE_LIBFLUIDSYNTH ${ORBDANCE_JS_SYNTHESIZER}/externals/libfluidsynth-2.4.6.js CACHE INTERNAL "")
set(ORBDANCE_WEB_SOUND_SCRIPTS fluidsynth.js js-synthesizer.min.js CACHE INTERNAL "")

target_link_options(orbdance_engine_audio INTERFACE
                    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/engine/audio/synthesizer_browser.js")
set_property(TARGET orbdance_engine_audio APPEND PROPERTY INTERFACE_LINK_DEPENDS
             ${PROJECT_SOURCE_DIR}/engine/audio/synthesizer_browser.js)

function(orbdance_web_sound_page target dir)
  # The shell names the scripts itself (emscripten fills in only the game's own).
  file(READ ${PROJECT_SOURCE_DIR}/web/shell.html shell)
  set(before -1)
  foreach(script IN LISTS ORBDANCE_WEB_SOUND_SCRIPTS)
    string(FIND "${shell}" "<script src=\"${script}\"></script>" at)
    if(at LESS 0 OR at LESS before)
      message(FATAL_ERROR "web/shell.html must load ${ORBDANCE_WEB_SOUND_SCRIPTS}, in that order, before the game's script")
    endif()
    set(before ${at})
  endforeach()
  string(FIND "${shell}" "{{{ SCRIPT }}}" game)
  if(game LESS before)
    message(FATAL_ERROR "web/shell.html must load ${ORBDANCE_WEB_SOUND_SCRIPTS} before the game's script")
  endif()
  add_custom_command(
    OUTPUT ${dir}/fluidsynth.js ${dir}/js-synthesizer.min.js ${dir}/LICENSE.fluidsynth.txt
    COMMAND ${CMAKE_COMMAND} -DINPUT=${ORBDANCE_LIBFLUIDSYNTH} -DOUTPUT=${dir}/fluidsynth.js
            -P ${PROJECT_SOURCE_DIR}/cmake/wrap_fluidsynth.cmake
    COMMAND ${CMAKE_COMMAND} -E copy ${ORBDANCE_JS_SYNTHESIZER}/dist/js-synthesizer.min.js
            ${ORBDANCE_JS_SYNTHESIZER}/externals/LICENSE.fluidsynth.txt ${dir}
    DEPENDS ${ORBDANCE_LIBFLUIDSYNTH} ${ORBDANCE_JS_SYNTHESIZER}/dist/js-synthesizer.min.js
            ${PROJECT_SOURCE_DIR}/cmake/wrap_fluidsynth.cmake
    COMMENT "FluidSynth for the page")
  add_custom_target(${target}_sound DEPENDS ${dir}/fluidsynth.js)
  add_dependencies(${target} ${target}_sound)
endfunction()

function(orbdance_web_sound_node target)
  set(dir $<TARGET_FILE_DIR:${target}>/node_modules/js-synthesizer)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/dist ${dir}/externals
    COMMAND ${CMAKE_COMMAND} -E copy ${ORBDANCE_JS_SYNTHESIZER}/package.json ${dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${ORBDANCE_JS_SYNTHESIZER}/dist/js-synthesizer.js ${dir}/dist
    COMMAND ${CMAKE_COMMAND} -E copy ${ORBDANCE_LIBFLUIDSYNTH} ${dir}/externals
    VERBATIM)
endfunction()
