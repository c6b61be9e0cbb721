// One game, two synthesizers, one sound: level 1 rendered to a WAV with --audio-out by the
// native build (Debian's FluidSynth) and by the wasm build under Node (js-synthesizer's,
// through the browser's synthesizer bridge) is the same music at the same samples, and --mute
// is silence on both. The FluidSynth versions differ, so the bytes may differ a little: the
// two must correlate above 0.999 (a shifted, missing or wrong-pitched note falls far below).
// Usage: node tests/web/node_sound_matches_native.mjs NATIVE_BINARY WASM_JS
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [native, wasm] = process.argv.slice(2);
if (!native || !wasm) {
  console.error('usage: node tests/web/node_sound_matches_native.mjs NATIVE_BINARY WASM_JS');
  process.exit(2);
}
const work = mkdtempSync(path.join(os.tmpdir(), 'orbdance-sound-'));

// The WAV's 16-bit samples (the game writes a plain 44-byte header).
function samples(file) {
  const bytes = readFileSync(file);
  return new Int16Array(bytes.buffer, bytes.byteOffset + 44, (bytes.length - 44) / 2);
}

function render(side, extra) {
  const dir = path.join(work, side + extra.join(''));
  const wav = path.join(dir, 'sound.wav');
  const args = ['--headless', '--scene', 'Level1', '--seed', '7', '--seconds', '6', '--audio-out', wav,
    '--data-dir', path.join(dir, 'data'), ...extra];
  const [program, programArgs] = side === 'native' ? [native, args] : [process.execPath, [wasm, ...args]];
  execFileSync(program, programArgs, { stdio: ['ignore', 'ignore', 'inherit'] });
  return samples(wav);
}

let failures = 0;
const fail = (text) => {
  console.log(text);
  ++failures;
};
try {
  for (const extra of [[], ['--mute']]) {
    const name = extra.length ? 'muted' : 'level 1';
    const [a, b] = [render('native', extra), render('node', extra)];
    if (a.length !== b.length) fail(`${name}: ${a.length} samples natively, ${b.length} under Node`);
    let ab = 0, aa = 0, bb = 0, peak = 0;
    for (let i = 0; i < Math.min(a.length, b.length); ++i) {
      ab += a[i] * b[i];
      aa += a[i] * a[i];
      bb += b[i] * b[i];
      peak = Math.max(peak, Math.abs(a[i]), Math.abs(b[i]));
    }
    if (extra.length) {
      if (peak !== 0) fail(`${name}: sound with --mute (peak ${peak})`);
      continue;
    }
    const correlation = ab / Math.sqrt(aa * bb);
    if (!(peak > 1000)) fail(`${name}: hardly any sound (peak ${peak})`);
    if (!(correlation > 0.999)) fail(`${name}: native and Node sound differ (correlation ${correlation.toFixed(5)})`);
    console.log(`${name}: ${a.length / 2} frames, peak ${peak}, correlation ${correlation.toFixed(6)}`);
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}
if (!failures) console.log('native and Node sound alike');
process.exit(failures ? 1 : 0);
