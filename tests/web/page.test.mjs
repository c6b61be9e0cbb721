// The page in a real browser: Debian's Chromium headless, WebGL2 on SwiftShader, driven
// through the DevTools protocol (puppeteer-core). Each group opens its own browser context,
// so each starts from empty storage unless it means to keep it.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, afterEach, before, beforeEach, describe, test } from 'node:test';
import { decodePng } from '../../web/png.mjs';
import { launchBrowser } from './browser.mjs';
import { analyticsCalls, openTab, runNative, servePage, servedPageAndBrowser } from './page_harness.mjs';

const SEED = 7;

const shared = servedPageAndBrowser();

function pixelDifference(a, b) {
  assert.equal(a.width, b.width);
  assert.equal(a.height, b.height);
  let total = 0, far = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    const d = Math.max(
      Math.abs(a.data[i] - b.data[i]),
      Math.abs(a.data[i + 1] - b.data[i + 1]),
      Math.abs(a.data[i + 2] - b.data[i + 2]),
    );
    total += d;
    if (d > 48) ++far;
  }
  const pixels = a.width * a.height;
  return { mean: total / pixels, farShare: far / pixels };
}

function colourCount(picture) {
  const colours = new Set();
  for (let i = 0; i < picture.data.length; i += 4 * 7)
    colours.add((picture.data[i] >> 3) | ((picture.data[i + 1] >> 3) << 5) | ((picture.data[i + 2] >> 3) << 10));
  return colours.size;
}

// Marker positions in the dump are drawable pixels from the bottom left; a touch is CSS
// pixels from the top left.
function toPage(position, viewportHeight = 960) {
  return [position[0], viewportHeight - position[1]];
}

function find(dump, name) {
  const walk = (objects) => {
    for (const o of objects || []) {
      if (o.name === name) return o;
      const inner = walk(o.children);
      if (inner) return inner;
    }
    return null;
  };
  return walk(dump.objects);
}

describe('the page draws and plays level 1', () => {
  let context;
  beforeEach(async () => (context = await shared.browser.createBrowserContext()));
  afterEach(async () => context.close());

  // Both step 1/60 s from the same seed and read the frame back from GL: the page's from
  // WebGL2 on SwiftShader (into its memory file system), the native one from OpenGL ES on Mesa. The rasterisers differ at edges and in the outline
  // hulls' antialiasing: tolerance documented in docs/web.md.
  test('a screenshot at a seeded moment matches the native one and is not blank', async (t) => {
    const at = 2;
    const tab = await openTab(context, `${shared.site.origin}/?seed=${SEED}&mute=1&screenshot=shot.png&at=${at}`);
    await tab.waitForLine(/screenshot of frame \d+ \(2\.000 s\) written to shot\.png/, { timeout: 30000 });
    const shown = decodePng(Buffer.from(await tab.page.evaluate(() => Array.from(FS.readFile('/shot.png')))));
    const native = runNative(['--headless', '--gles', '--mute', '--seed', String(SEED), '--screen', '540x960',
      '--screenshot', path.join('/tmp', `orbdance-web-native-${process.pid}.png`), '--at', String(at)]);
    const reference = decodePng(readFileSync(path.join('/tmp', `orbdance-web-native-${process.pid}.png`)));
    native.cleanup();
    assert.ok(colourCount(shown) > 200, `the page's picture has only ${colourCount(shown)} colours`);
    const difference = pixelDifference(shown, reference);
    t.diagnostic(`against the native picture: ${JSON.stringify(difference)}`);
    assert.ok(difference.mean < 1 && difference.farShare < 0.005,
      `the page's picture differs from the native one: ${JSON.stringify(difference)}`);
    assert.equal(tab.count(/\[error\]/), 0, tab.lines.join('\n'));
  });

  test('a touch drag from the right-hand marker grabs it, moves the limb, and the release loops the move; a second finger changes nothing', async () => {
    const tab = await openTab(context, `${shared.site.origin}/?scene=Level1&seed=${SEED}&mute=1`);
    // The first sublevel's marker is up after 3 s.
    await tab.waitForState((s) => s.scene.name === 'Level1' && s.unscaledTime > 3.6, { what: 'level 1 at 3.6 s' });
    const before = await tab.dump();
    const marker = find(before, 'RightHandOrbSprite');
    const rest = find(before, 'RightHandOrb');
    assert.ok(marker && rest && marker.scale[0] > 0.5, 'the right-hand marker is not up');
    const [x, y] = toPage(marker.position);
    const stroke = [[x, y]];
    for (let i = 1; i <= 8; ++i) stroke.push([x - 6 * i, y - 25 * i]);
    // A second finger down below the marker meanwhile: the first one stays the pointer.
    await tab.drag(stroke, { second: [x + 40, y + 250] });
    await tab.waitForLine(/First grab stored; the hand hint is done/);
    // Through to IndexedDB after the store, not only in the page's memory.
    await tab.waitForState(() => true);
    let stored = null;
    for (let i = 0; i < 30 && !(stored && stored.includes('hintGrabDone')); ++i) {
      stored = await tab.storedFile('preferences.json');
      await new Promise((r) => setTimeout(r, 100));
    }
    assert.match(stored || '', /"hintGrabDone"/);
    // The loop plays the stroke again and again: the hand goes up, comes back and goes up again.
    const heights = [];
    for (let i = 0; i < 24; ++i) {
      heights.push(find(await tab.dump(), 'RightHandOrb').position[1]);
      await new Promise((r) => setTimeout(r, 125));
    }
    const top = Math.max(...heights);
    assert.ok(top > rest.position[1] + 0.2, `the hand never rose: rest ${rest.position[1]}, heights ${heights}`);
    const rises = heights.filter((h, i) => i > 0 && h > heights[i - 1] + 0.02).length;
    const falls = heights.filter((h, i) => i > 0 && h < heights[i - 1] - 0.02).length;
    assert.ok(rises >= 2 && falls >= 2, `the move does not loop: heights ${heights}`);
    assert.equal(tab.count(/\[error\]/), 0, tab.lines.join('\n'));
  });

  test("the canvas fills a phone's portrait screen at its pixel ratio; a landscape window gets a portrait column", async () => {
    const tab = await openTab(context, `${shared.site.origin}/?scene=Level1&mute=1`, { width: 390, height: 844, scale: 3 });
    await tab.waitForLine(/window 1170x2532 on SDL's emscripten driver/);
    const size = () =>
      tab.page.evaluate(() => {
        const c = document.getElementById('canvas');
        return { buffer: [c.width, c.height], css: [c.clientWidth, c.clientHeight], page: document.documentElement.scrollHeight };
      });
    assert.deepEqual(await size(), { buffer: [1170, 2532], css: [390, 844], page: 844 });
    await tab.page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await tab.page.waitForFunction(() => document.getElementById('canvas').height === 1170, { timeout: 5000 });
    const turned = await size();
    assert.equal(turned.css[1], 390);
    assert.ok(Math.abs(turned.css[0] - (390 * 9) / 16) <= 1, JSON.stringify(turned));
    assert.equal(turned.buffer[1], 1170);
    assert.ok(Math.abs(turned.buffer[0] - turned.css[0] * 3) <= 3, JSON.stringify(turned));
  });
});

describe('the demo player, stored progress, the lifecycle and the offline copy', () => {
  let context, tab;
  before(async () => (context = await shared.browser.createBrowserContext()));
  after(async () => context.close());

  test('?autoplay=1&levels=1 plays from the boot scene to level 2 with the native analytics', async () => {
    tab = await openTab(context, `${shared.site.origin}/?autoplay=1&levels=1&seed=${SEED}&mute=1`);
    await tab.waitForLine(/Autoplay: level 1 finished/, { timeout: 120000 });
    const state = await tab.waitForState((s) => s.scene.name === 'Level2', { what: 'level 2' });
    assert.equal(state.scene.index, 2);
    const analytics = await tab.page.evaluate(() => FS.readFile('/storage/orbdance/analytics.jsonl', { encoding: 'utf8' }));
    const native = runNative(['--headless', '--mute', '--autoplay', '--levels', '1', '--seed', String(SEED)]);
    const expected = analyticsCalls(native.read('analytics.jsonl'));
    native.cleanup();
    assert.deepEqual(analyticsCalls(analytics), expected);
    assert.equal(tab.count(/\[error\]/), 0, tab.lines.join('\n'));
  });

  test('a reload keeps the stored level and the sound setting', async () => {
    // Sound off with the button at the top left, then the page again with no settings.
    await tab.page.goto(`${shared.site.origin}/`);
    await tab.waitForState((s) => s.scene.name === 'Level2' && s.unscaledTime > 1, { what: 'level 2 from storage' });
    const before = await tab.storedFile('preferences.json');
    await tab.tap([55, 140]);
    await tab.waitForState((s) => s.audioMuted, { what: 'the sound off' });
    // The write-through to IndexedDB finishes after the store; a slow machine needs a moment.
    for (let waited = 0; (await tab.storedFile('preferences.json')) === before; waited += 100) {
      assert.ok(waited < 10000, 'the sound setting never reached IndexedDB');
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    await tab.page.reload();
    const state = await tab.waitForState((s) => s.scene.name === 'Level2' && s.unscaledTime > 0.5, {
      what: 'level 2 after the reload',
    });
    assert.equal(state.audioMuted, true);
    assert.match(await tab.storedFile('preferences.json'), /"level": \{\s*"int": 2/);
  });

  test('a hidden tab stops game time and silences the sound; visible again, it resumes in place', async () => {
    const shown = await tab.waitForState((s) => s.unscaledTime > 1);
    const other = await context.newPage();
    await other.bringToFront();
    await tab.waitForLine(/paused in the background at/, { timeout: 5000 });
    const hidden = await tab.state();
    assert.equal(hidden.suspended, true);
    assert.equal(hidden.audioSuspended, true);
    const audioContext = () => tab.page.evaluate(() => Module.SDL2.audioContext.state);
    await tab.page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended', { timeout: 3000 });
    await new Promise((r) => setTimeout(r, 1000));
    const stillHidden = await tab.state();
    assert.equal(stillHidden.time, hidden.time, 'game time ran on in a hidden tab');
    await tab.page.bringToFront();
    await tab.waitForLine(/back from the background at/, { timeout: 5000 });
    const back = await tab.waitForState((s) => s.time > hidden.time + 0.3, { what: 'game time running again' });
    assert.equal(back.scene.name, shown.scene.name);
    assert.equal(back.suspended, false);
    assert.equal(back.audioSuspended, false);
    assert.equal(await audioContext(), 'running');
    await other.close();
  });

  test('a second tab plays without storing and says so once; the first keeps its progress', async () => {
    const storedBefore = await tab.storedFile('preferences.json');
    const second = await openTab(context, `${shared.site.origin}/?scene=Level1&mute=1`);
    await second.waitForState((s) => s.scene.name === 'Level1' && s.unscaledTime > 2.5, { what: 'the second tab playing' });
    assert.equal(second.count(/is in use \(held by another tab of this page\); this run stores nothing/), 1,
      second.lines.join('\n'));
    assert.equal(second.count(/open in another tab: progress made in this one is not saved/), 1);
    assert.equal(await second.page.evaluate(() => Module.orbdanceStorage.commits), 0);
    await second.close();
    assert.equal(await tab.storedFile('preferences.json'), storedBefore);
    await tab.page.bringToFront();
  });

  test('a visit online stores again only what changed; with the network gone, a reload plays from the offline copy', async () => {
    await tab.page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller)
        await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
    });
    // The kept data file's Date header says when it was stored; a second later, another visit.
    const storedAt = () => tab.page.evaluate(async () => (await caches.match('/index.data'))?.headers.get('Date'));
    const first = await storedAt();
    assert.ok(first, 'the data file has no offline copy');
    await new Promise((resolve) => setTimeout(resolve, 1100));
    await tab.page.reload();
    await tab.waitForState((s) => s.scene.name === 'Level2' && s.unscaledTime > 1, { what: 'level 2 again' });
    await new Promise((resolve) => setTimeout(resolve, 500));  // a store would have finished by now
    assert.equal(await storedAt(), first, 'the unchanged data file was stored again');
    await shared.site.close();
    await tab.page.reload();
    const state = await tab.waitForState((s) => s.scene.name === 'Level2' && s.unscaledTime > 1, {
      what: 'the game from the offline copy',
    });
    assert.ok(state.frames > 10);
    shared.site = await servePage(shared.site.port);
    await tab.close();
  });
});

describe('what the browser may refuse', () => {
  test('full storage: the game plays and says once that progress is not saved', async () => {
    const context = await shared.browser.createBrowserContext();
    const tab = await openTab(context, null);
    const session = await tab.page.createCDPSession();
    await session.send('Storage.overrideQuotaForOrigin', { origin: shared.site.otherOrigin, quotaSize: 1 });
    // The boot scene stores the level as it starts it: the first write.
    await tab.page.goto(`${shared.site.otherOrigin}/?mute=1`);
    await tab.waitForLine(/Progress is not saved: the browser's storage for this page is full/, { timeout: 20000 });
    const playing = await tab.state();
    await tab.waitForState((s) => s.scene.name === 'Level1' && s.time > playing.time + 1, { what: 'the game playing on' });
    assert.equal(tab.count(/Progress is not saved/), 1, tab.lines.join('\n'));
    await session.send('Storage.overrideQuotaForOrigin', { origin: shared.site.otherOrigin });
    await context.close();
  });

  test('an address the game cannot take shows why on the page and starts nothing', async () => {
    const context = await shared.browser.createBrowserContext();
    const cases = [
      ['?scene=Level1&data-dir=/tmp', /unknown setting "data-dir" in the address/],
      ['?scene=--watch', /"scene" in the address must be a scene name/],
      // The page passes it; the game's own command line refuses it.
      ['?levels=2', /--levels requires --autoplay/],
      ['?scene=Nowhere', /no scene 'Nowhere' in the build list/],
    ];
    for (const [query, why] of cases) {
      const tab = await openTab(context, `${shared.site.origin}/${query}`);
      await tab.page.waitForFunction(() => !document.getElementById('error').hidden, { timeout: 15000 });
      assert.match(await tab.page.$eval('#error', (e) => e.textContent), why, query);
      assert.equal(await tab.state(), null, `${query}: the game runs`);
      await tab.close();
    }
    await context.close();
  });

  test('no storage at all: the game plays from memory and says once that progress is not saved', async () => {
    const context = await shared.browser.createBrowserContext();
    const tab = await openTab(context, null, {
      beforeLoad: (page) => page.evaluateOnNewDocument(() => Object.defineProperty(window, 'indexedDB', { value: undefined })),
    });
    await tab.page.goto(`${shared.site.origin}/?mute=1`);
    await tab.waitForState((s) => s.scene.name === 'Level1' && s.unscaledTime > 3, { what: 'the game playing' });
    assert.equal(tab.count(/Progress is not saved: this browser gives the page no storage/), 1, tab.lines.join('\n'));
    // The desktop's read-only data directory, word for word.
    assert.equal(tab.count(/data directory \/storage\/orbdance is not writable; progress is kept in memory only/), 1);
    assert.equal(tab.count(/\[error\]/), 0, tab.lines.join('\n'));
    await context.close();
  });

  test('where sound waits for a gesture, one tap starts the game and its sound', async () => {
    // Chromium's own rule, as on a phone: no sound before the page is touched.
    const strict = await launchBrowser({ autoplayAllowed: false });
    try {
      const tab = await openTab(strict, `${shared.site.origin}/?scene=Level1`);
      await tab.waitForLine(/page: waiting for a tap to start/);
      await new Promise((r) => setTimeout(r, 500));
      assert.equal(tab.count(/orbdance starting/), 0, 'the game started before the tap');
      assert.equal(await tab.page.$eval('#start', (e) => e.hidden), false);
      await tab.tap([270, 600]);
      await tab.waitForLine(/orbdance starting/);
      assert.equal(await tab.page.$eval('#start', (e) => e.hidden), true);
      await tab.page.waitForFunction(() => Module.SDL2?.audioContext?.state === 'running', { timeout: 5000 });
    } finally {
      await strict.close();
    }
  });

});

test('the page is installable: a portrait standalone manifest whose icons the game drew', async () => {
  const context = await shared.browser.createBrowserContext();
  const tab = await openTab(context, `${shared.site.origin}/?mute=1`);
  const session = await tab.page.createCDPSession();
  const { errors, data } = await session.send('Page.getAppManifest');
  assert.deepEqual(errors, []);
  const manifest = JSON.parse(data);
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  for (const icon of manifest.icons) {
    const bytes = await tab.page.evaluate(async (src) => Array.from(new Uint8Array(await (await fetch(src)).arrayBuffer())), icon.src);
    const picture = decodePng(Buffer.from(bytes));
    assert.equal(`${picture.width}x${picture.height}`, icon.sizes, icon.src);
    assert.ok(colourCount(picture) > 100, `${icon.src} is not a picture of the game`);
  }
  await context.close();
});
