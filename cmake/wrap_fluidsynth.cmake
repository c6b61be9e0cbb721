# cmake -P: js-synthesizer's FluidSynth (an emscripten module with globals such as Module,
# FS and HEAPU8, as ours has) wrapped in a function, so both modules share one page.
# -DINPUT=libfluidsynth-*.js -DOUTPUT=fluidsynth.js
file(READ "${INPUT}" body)
file(WRITE "${OUTPUT}"
     "// FluidSynth for the page (libfluidsynth, LGPL-2.1: LICENSE.fluidsynth.txt), from js-synthesizer,\n"
     "// in a scope of its own; js-synthesizer is given it as orbdanceFluidSynthWasm.\n"
     "var orbdanceFluidSynthWasm = (function () {\n${body}\nreturn Module;\n})();\n")
