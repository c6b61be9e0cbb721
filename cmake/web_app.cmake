# The browser build's two programs, from the same libraries:
#  build/web/app/orbdance.js   the game under Node, on the real file system (the headless
#                              driver: tests compare it with the native build)
#  build/web/page/index.html   the page: the window driver on WebGL2, frames from the browser's
#                              animation callback, content and SoundFont preloaded (index.data)
set(web_common_link
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
target_link_options(orbdance PRIVATE ${web_common_link} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  # Node 18 and later have fetch, which emscripten 3.1.6 would then use on a file path.
  -sWASM_ASYNC_COMPILATION=0)
set_target_properties(orbdance PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app SUFFIX .js)
orbdance_web_sound_node(orbdance)  # FluidSynth for --audio-out under Node

add_executable(orbdance_page ${PROJECT_SOURCE_DIR}/app/main.cpp)
orbdance_target_defaults(orbdance_page)
target_link_libraries(orbdance_page PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,orbdance_app>" orbdance_game)
set_target_properties(orbdance_page PROPERTIES OUTPUT_NAME index SUFFIX .html
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page)
# The page's file system: the content at /content (the page runs in /, where the game looks
# for content/ first), the SoundFont and the UI font at the paths the game finds them natively.
set(ORBDANCE_WEB_SOUNDFONT /usr/share/sounds/sf2/TimGM6mb.sf2 CACHE FILEPATH "The SoundFont the page ships")
if(NOT EXISTS ${ORBDANCE_WEB_SOUNDFONT})
  message(FATAL_ERROR "${ORBDANCE_WEB_SOUNDFONT} not found: install the Debian package timgm6mb-soundfont")
endif()
set(ORBDANCE_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf CACHE FILEPATH "The UI font the page ships")
if(NOT EXISTS ${ORBDANCE_WEB_FONT})
  message(FATAL_ERROR "${ORBDANCE_WEB_FONT} not found: install the Debian package fonts-dejavu-core")
endif()
file(GLOB_RECURSE page_content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
set(video_js ${PROJECT_SOURCE_DIR}/engine/platform/sdl/sdl_browser_video.js)
set(library_funcs ${PROJECT_SOURCE_DIR}/engine/platform/sdl/sdl_browser_library_funcs.json)
target_link_options(orbdance_page PRIVATE ${web_common_link} -sENVIRONMENT=web
  # .html output at -O1 and above fails in Debian's emscripten without it.
  -sMINIFY_HTML=0
  # SDL's audio and its callbacks reach these from JavaScript; read from a file, as their
  # names begin with $, which no shell line keeps.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs}
  # The page may hold main back (Module.noInitialRun) and start it itself.
  -sEXPORTED_RUNTIME_METHODS=callMain,FS,ENV,UTF8ToString
  "SHELL:--pre-js ${video_js}"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${ORBDANCE_WEB_SOUNDFONT}@${ORBDANCE_WEB_SOUNDFONT}"
  "SHELL:--preload-file ${ORBDANCE_WEB_FONT}@${ORBDANCE_WEB_FONT}")
set_property(TARGET orbdance_page APPEND PROPERTY LINK_DEPENDS ${video_js} ${library_funcs} ${page_content} ${ORBDANCE_WEB_SOUNDFONT}
             ${ORBDANCE_WEB_FONT})
# The page's own shell and files (web/) when the tree has them, else emscripten's plain shell.
if(EXISTS ${PROJECT_SOURCE_DIR}/web/page_files.cmake)
  include(${PROJECT_SOURCE_DIR}/web/page_files.cmake)
  orbdance_web_page(orbdance_page)
elseif(EXISTS ${PROJECT_SOURCE_DIR}/web/shell.html)
  target_link_options(orbdance_page PRIVATE "SHELL:--shell-file ${PROJECT_SOURCE_DIR}/web/shell.html")
else()
  target_link_options(orbdance_page PRIVATE "SHELL:--shell-file ${EMSCRIPTEN_ROOT_PATH}/src/shell_minimal.html")
endif()
