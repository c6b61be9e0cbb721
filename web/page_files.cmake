# The page's own files beside the program's index.html/.js/.wasm/.data (web/, docs/web.md):
# the shell, its scripts, the manifest and icons, and sw.js, the service worker that lists
# all of them. orbdance_web_page(TARGET) makes TARGET the page; its directory is the page.
function(orbdance_web_page target)
  set(web ${PROJECT_SOURCE_DIR}/web)
  get_target_property(page_dir ${target} RUNTIME_OUTPUT_DIRECTORY)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/engine/platform/web/page_probe.cpp)
  target_link_options(${target} PRIVATE "SHELL:--shell-file ${web}/shell.html" -lidbfs.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/shell.html)

  set(copied)
  foreach(file query_args.js page.js manifest.webmanifest icons/icon-192.png icons/icon-512.png)
    add_custom_command(OUTPUT ${page_dir}/${file}
      COMMAND ${CMAKE_COMMAND} -E copy ${web}/${file} ${page_dir}/${file}
      DEPENDS ${web}/${file} VERBATIM)
    list(APPEND copied ${page_dir}/${file})
  endforeach()
  orbdance_web_sound_page(${target} ${page_dir})
  foreach(file IN LISTS ORBDANCE_WEB_SOUND_SCRIPTS)
    list(APPEND copied ${page_dir}/${file})
  endforeach()
  find_program(ORBDANCE_NODE NAMES node nodejs REQUIRED)
  add_custom_command(OUTPUT ${page_dir}/sw.js
    COMMAND ${ORBDANCE_NODE} ${web}/make_service_worker.mjs ${page_dir}
    DEPENDS ${target} ${copied} ${web}/make_service_worker.mjs ${web}/service_worker.js VERBATIM)
  add_custom_target(${target}_files ALL DEPENDS ${page_dir}/sw.js)
endfunction()
