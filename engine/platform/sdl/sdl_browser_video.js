// Before main: SDL's emscripten video driver, which the window driver needs (the page's canvas,
// WebGL2), chosen as SDL_VIDEODRIVER chooses a driver natively; a page that chose one keeps it.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  ENV['SDL_VIDEODRIVER'] = ENV['SDL_VIDEODRIVER'] || 'emscripten';
});
