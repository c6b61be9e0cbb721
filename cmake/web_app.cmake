# The browser build's two programs, from the same libraries:
#  build/web/app/orbdance.js   the game under Node, on the real file system (the headless
#                              driver: tests compare it with the native build)
#  build/web/page/index.html   the page: the window driver on WebGL2, content and SoundFont
#                              preloaded into index.data
set(web_common_link
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
target_link_options(orbdance PRIVATE ${web_common_link} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  # Node 18 and later have fetch, which emscripten 3.1.6 would then use on a file path.
  -sWASM_ASYNC_COMPILATION=0)
set_target_properties(orbdance PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app SUFFIX .js)
orbdance_web_sound_node(orbdance)  # FluidSynth for --audio-out under Node
