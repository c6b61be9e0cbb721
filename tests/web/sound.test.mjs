// The page's sound in headless Chromium, under the autoplay rule that wants a gesture: the
// audio waits for the first tap, level 1's music then reaches the output, the SOUND button
// silences it and brings it back, and ?mute=1 keeps it silent.
// node --test tests/web/sound.test.mjs (the page built: cmake --build --preset web)
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openTab, servedPageAndBrowser } from './page_harness.mjs';

const shared = servedPageAndBrowser({ autoplayAllowed: false });

// The page at `query`; `tapToStart`: it asks for the tap that lets sound start, which is
// given. Returns once the game's audio device exists, with an analyser on its output.
async function openGame(query, { tapToStart }) {
  const tab = await openTab(shared.browser, `${shared.site.origin}/${query}`);
  const { page } = tab;
  if (tapToStart) {
    // Read from the console: anything evaluated in the page counts as a user gesture.
    await tab.waitForLine(/page: waiting for a tap to start/, { timeout: 30000 });
    // Nothing of the game's sound exists before the tap.
    assert.equal(await page.evaluate(() => globalThis.Module?.SDL2?.audioContext?.state ?? 'none'), 'none');
    await page.touchscreen.tap(270, 480);
  }
  await page.waitForFunction(() => globalThis.Module?.SDL2?.audio?.scriptProcessorNode, { timeout: 30000 });
  await page.evaluate(() => {
    const analyser = Module.SDL2.audioContext.createAnalyser();
    analyser.fftSize = 2048;
    Module.SDL2.audio.scriptProcessorNode.connect(analyser);
    globalThis.soundProbe = analyser;
  });
  return { page, log: tab.lines };
}

// The loudest output sample over `ms` of playing time, read every 40 ms.
function loudest(page, ms) {
  return page.evaluate(async (ms) => {
    const samples = new Float32Array(globalThis.soundProbe.fftSize);
    let peak = 0;
    for (let waited = 0; waited < ms; waited += 40) {
      await new Promise((resolve) => setTimeout(resolve, 40));
      globalThis.soundProbe.getFloatTimeDomainData(samples);
      for (const v of samples) peak = Math.max(peak, Math.abs(v));
    }
    return peak;
  }, ms);
}

// A tap at a point of the 1080x1920 layout the HUD is drawn in (y up from the bottom).
async function tapLayout(page, x, y) {
  const box = await (await page.$('canvas')).boundingBox();
  await page.touchscreen.tap(box.x + (x / 1080) * box.width, box.y + (1 - y / 1920) * box.height);
}

const soundButton = [110, 1640];  // content/prefabs/hud.json's SoundButton

test('the audio starts on the first tap, the music plays and the SOUND button silences it and brings it back', async () => {
  const { page, log } = await openGame('?scene=Level1&seed=7', { tapToStart: true });
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000 });
  assert.ok(await loudest(page, 2500) > 0.005, 'level 1 plays no music');

  await tapLayout(page, ...soundButton);
  await new Promise((resolve) => setTimeout(resolve, 400));  // the device's buffers already filled
  assert.equal(await loudest(page, 1500), 0, 'the SOUND button left the music on');
  await tapLayout(page, ...soundButton);
  assert.ok(await loudest(page, 2500) > 0.005, 'the music did not come back');
  assert.deepEqual(log.filter((line) => /sound queue is full|synthesizer:|page error/.test(line)), []);
  await page.close();
});

test('?mute=1 is silent throughout, the sound button notwithstanding', async () => {
  // Muted, the page asks for no tap; the first touch still lets the (silent) audio run.
  const { page, log } = await openGame('?scene=Level1&seed=7&mute=1', { tapToStart: false });
  await tapLayout(page, 540, 300);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000 });
  assert.equal(await loudest(page, 1500), 0);
  await tapLayout(page, ...soundButton);
  await tapLayout(page, ...soundButton);
  assert.equal(await loudest(page, 1500), 0);
  assert.deepEqual(log.filter((line) => /sound queue is full|synthesizer:|page error/.test(line)), []);
  await page.close();
});
