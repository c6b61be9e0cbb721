// Sound in the browser build (linked as --pre-js with synthesizer_browser.cpp).
//
// FluidSynth is js-synthesizer's wasm build, a module of its own: the page loads it (the
// scripts in ORBDANCE_WEB_SOUND_SCRIPTS, FluidSynth wrapped so that its globals stay apart
// from ours); under Node it is found with require (NODE_PATH=web/node_modules). main waits
// until it is ready, so the synthesizers can be made synchronously. Without it the game
// plays silently, as natively without a SoundFont.
(function() {
  function findFluidSynth() {
    if (typeof orbdanceFluidSynthWasm !== 'undefined' && typeof JSSynth !== 'undefined')
      return { api: JSSynth, wasm: orbdanceFluidSynthWasm };
    if (typeof process === 'object' && typeof require === 'function') {
      try {
        return {
          wasm: require('js-synthesizer/externals/libfluidsynth-2.4.6.js'),
          api: require('js-synthesizer'),
        };
      } catch (e) {
        return null;
      }
    }
    return null;
  }

  if (!Module['preRun']) Module['preRun'] = [];
  else if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
  Module['preRun'].push(function() {
    var fluid = findFluidSynth();
    if (!fluid) return;
    addRunDependency('orbdance-fluidsynth');
    fluid.api.Synthesizer.initializeWithFluidSynthModule(fluid.wasm);
    fluid.api.waitForReady().then(function() {
      Module['orbdanceFluidSynth'] = fluid;
      removeRunDependency('orbdance-fluidsynth');
    }, function(e) {
      err('FluidSynth did not start: ' + e);
      removeRunDependency('orbdance-fluidsynth');
    });
  });

  // A browser starts audio only after a gesture: the page's first tap calls this. SDL's
  // audio device plays through Module.SDL2.audioContext; one made after the tap starts
  // running by itself.
  Module['orbdanceResumeAudio'] = function() {
    var context = Module['SDL2'] && Module['SDL2'].audioContext;
    if (context && context.state !== 'running') return context.resume();
    return Promise.resolve();
  };
})();
