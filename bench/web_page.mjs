// The browser page's figures (docs/performance.md, "The browser page"), measured in Debian's
// Chromium headless on SwiftShader WebGL2, the page served from 127.0.0.1:
// - first drawn frame: from the start of the navigation to the end of the game's first
//   frame, in a fresh browser context (nothing cached, empty storage); the median of 3;
// - frames a second at 540x960: level 1 in play (from 4 s, for 5 s), and the finale of an
//   autoplayed level 1 (from the log's "Finale starts", for 4 s);
// - the page's download gzipped as the server sends it, with and without the SoundFont.
// Usage: node bench/web_page.mjs   (after the web preset's build; see tests/web/run.sh)
import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launchBrowser } from '../tests/web/browser.mjs';
import { openTab, pageDir, servePage } from '../tests/web/page_harness.mjs';

const SOUNDFONT = process.env.ORBDANCE_SOUNDFONT || '/usr/share/sounds/sf2/TimGM6mb.sf2';

function gzipped(bytes) {
  return zlib.gzipSync(bytes, { level: 6 }).length;
}

function listFiles(dir, prefix = '') {
  return readdirSync(path.join(dir, prefix), { withFileTypes: true }).flatMap((entry) => {
    const name = path.join(prefix, entry.name);
    return entry.isDirectory() ? listFiles(dir, name) : [name];
  });
}

const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';

async function firstFrame(browser, origin) {
  const context = await browser.createBrowserContext();
  const tab = await openTab(context, null);
  await tab.page.goto(`${origin}/?scene=Level1&mute=1`, { waitUntil: 'domcontentloaded' });
  const ms = await tab.page.evaluate(
    () =>
      new Promise((resolve) => {
        const poll = () =>
          window.Module && Module.orbdanceState && (Module.orbdanceState() || { frames: 0 }).frames >= 1
            ? resolve(performance.now())
            : requestAnimationFrame(poll);
        poll();
      }),
  );
  await context.close();
  return ms;
}

async function framesPerSecond(tab, seconds) {
  const start = await tab.state();
  const t0 = Date.now();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const end = await tab.state();
  return ((end.frames - start.frames) * 1000) / (Date.now() - t0);
}

const site = await servePage();
const browser = await launchBrowser();
try {
  const firsts = [];
  for (let i = 0; i < 3; ++i) firsts.push(await firstFrame(browser, site.origin));
  firsts.sort((a, b) => a - b);
  console.log(`first drawn frame: ${(firsts[1] / 1000).toFixed(2)} s (of ${firsts.map((f) => (f / 1000).toFixed(2)).join(', ')})`);

  const context = await browser.createBrowserContext();
  const level = await openTab(context, `${site.origin}/?scene=Level1&seed=7&mute=1`);
  await level.waitForState((s) => s.unscaledTime > 4, { what: 'level 1 at 4 s' });
  console.log(`level 1: ${(await framesPerSecond(level, 5)).toFixed(1)} frames a second at 540x960`);
  await level.close();

  const finale = await openTab(context, `${site.origin}/?autoplay=1&levels=1&seed=7&mute=1`);
  await finale.waitForLine(/Finale starts/, { timeout: 120000 });
  console.log(`finale: ${(await framesPerSecond(finale, 4)).toFixed(1)} frames a second at 540x960`);
  await context.close();
} finally {
  await browser.close();
  await site.close();
}

let total = 0;
const rows = [];
for (const file of listFiles(pageDir).sort()) {
  const bytes = readFileSync(path.join(pageDir, file));
  const size = gzipped(bytes);
  total += size;
  rows.push(`  ${file}: ${mb(statSync(path.join(pageDir, file)).size)}, gzipped ${mb(size)}`);
}
const soundFont = gzipped(readFileSync(SOUNDFONT));
console.log(`page download gzipped: ${mb(total)}; without the SoundFont (${mb(soundFont)} gzipped): ${mb(total - soundFont)}`);
console.log(rows.join('\n'));
