// What the page's tests and its benchmark share: the built page served from this machine, a
// tab on it whose console lines are kept, the running game's state read through the page's
// probe, stored files read straight from IndexedDB, and the native binary for references.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { createServer } from '../../web/serve.mjs';
import { launchBrowser } from './browser.mjs';

export const root = path.resolve(import.meta.dirname, '../..');
export const pageDir = path.resolve(process.env.ORBDANCE_PAGE_DIR || path.join(root, 'build/web/page'));
export const nativeBinary = path.resolve(process.env.ORBDANCE_NATIVE || path.join(root, 'build/release/orbdance'));

// The served page and one browser for all the tests of a file: `shared.site` and
// `shared.browser`, there from its first test, closed after its last.
export function servedPageAndBrowser(browserOptions = {}) {
  const shared = { site: null, browser: null };
  before(async () => {
    shared.site = await servePage();
    shared.browser = await launchBrowser(browserOptions);
  });
  after(async () => {
    await shared.browser?.close();
    await shared.site?.close();
  });
  return shared;
}

// The page's server on a free port; `origin` on 127.0.0.1, `otherOrigin` the same files on
// localhost (a second origin: its own storage, quota and service worker).
export async function servePage(port = 0) {
  if (!existsSync(path.join(pageDir, 'index.html')))
    throw new Error(`no page at ${pageDir}: build the web preset first (PRESET=web ./test.sh)`);
  const server = createServer(pageDir);
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  const bound = server.address().port;
  return {
    server,
    port: bound,
    origin: `http://127.0.0.1:${bound}`,
    otherOrigin: `http://localhost:${bound}`,
    // The network gone: no new connections, and the open ones cut.
    async close() {
      await new Promise((resolve) => {
        server.close(resolve);
        server.closeAllConnections();
      });
    },
  };
}

// A tab on the page at the phone's size: a portrait 540x960 viewport at one CSS pixel per
// pixel, touch on. Keeps every console line in `lines`.
export async function openTab(browser, url, { width = 540, height = 960, scale = 1, beforeLoad } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: scale, isMobile: true, hasTouch: true });
  const tab = new Tab(page);
  if (beforeLoad) await beforeLoad(page);
  if (url) await page.goto(url, { waitUntil: 'load' });
  return tab;
}

export class Tab {
  constructor(page) {
    this.page = page;
    this.lines = [];
    this.waiters = [];
    page.on('console', (message) => this.add(message.text()));
    page.on('pageerror', (error) => this.add(`pageerror: ${error.message}`));
  }

  add(line) {
    this.lines.push(line);
    for (const waiter of [...this.waiters]) if (waiter.pattern.test(line)) waiter.resolve(line);
  }

  // The first console line (from now on, or already seen when `seen`) matching the pattern.
  waitForLine(pattern, { timeout = 20000, seen = true } = {}) {
    if (seen) {
      const line = this.lines.find((l) => pattern.test(l));
      if (line) return Promise.resolve(line);
    }
    return new Promise((resolve, reject) => {
      const waiter = { pattern };
      const timer = setTimeout(() => {
        this.waiters.splice(this.waiters.indexOf(waiter), 1);
        reject(new Error(`no console line like ${pattern} within ${timeout} ms; the last ones:\n` +
          this.lines.slice(-15).join('\n')));
      }, timeout);
      waiter.resolve = (line) => {
        clearTimeout(timer);
        this.waiters.splice(this.waiters.indexOf(waiter), 1);
        resolve(line);
      };
      this.waiters.push(waiter);
    });
  }

  count(pattern) {
    return this.lines.filter((l) => pattern.test(l)).length;
  }

  // The probe's {frames, time, unscaledTime, timeScale, scene, suspended, ...}; null before the game runs.
  state() {
    return this.page.evaluate(() => (window.Module && Module.orbdanceState ? Module.orbdanceState() : null));
  }

  dump() {
    return this.page.evaluate(() => Module.orbdanceDump());
  }

  // Waits until the running game's state passes the test (state => bool).
  async waitForState(test, { timeout = 20000, what = 'the awaited state' } = {}) {
    const end = Date.now() + timeout;
    let last = null;
    while (Date.now() < end) {
      last = await this.state().catch(() => null);
      if (last && test(last)) return last;
      await new Promise((r) => setTimeout(r, 100));
    }
    throw new Error(`${what} did not come within ${timeout} ms; last state ${JSON.stringify(last)}; last lines:\n` +
      this.lines.slice(-15).join('\n'));
  }

  // A file of the data directory as this origin's IndexedDB holds it (not the page's memory):
  // text, or null when it is not stored.
  storedFile(name) {
    return this.page.evaluate(
      (file) =>
        new Promise((resolve, reject) => {
          const open = indexedDB.open('/storage/orbdance');
          open.onerror = () => reject(open.error);
          open.onupgradeneeded = () => {};
          open.onsuccess = () => {
            const db = open.result;
            if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
            const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/storage/orbdance/' + file);
            get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
            get.onerror = () => reject(get.error);
          };
        }),
      name,
    );
  }

  // One finger: down, moves, up, in CSS pixels from the page's top left, through the
  // DevTools protocol as a touch screen sends them. `second`: another finger that comes down
  // there after the first move and stays until the end.
  async drag(points, { stepMs = 50, second = null } = {}) {
    const session = await this.page.createCDPSession();
    const finger = (id, [x, y]) => ({ x, y, id, radiusX: 2, radiusY: 2, force: 1 });
    const send = (type, touchPoints) => session.send('Input.dispatchTouchEvent', { type, touchPoints });
    await send('touchStart', [finger(1, points[0])]);
    for (const [i, point] of points.slice(1).entries()) {
      await new Promise((r) => setTimeout(r, stepMs));
      if (second && i === 1) await send('touchStart', [finger(1, points[i]), finger(2, second)]);
      await send('touchMove', [finger(1, point), ...(second && i >= 1 ? [finger(2, second)] : [])]);
    }
    await new Promise((r) => setTimeout(r, stepMs));
    await send('touchEnd', []);
    await session.detach();
  }

  async tap(point) {
    await this.drag([point, point]);
  }

  close() {
    return this.page.close();
  }
}

// The native binary with a fresh data directory; returns { output, dataDir, cleanup }.
export function runNative(args) {
  const dataDir = mkdtempSync(path.join(os.tmpdir(), 'orbdance-native-'));
  const output = execFileSync(nativeBinary, [...args, '--data-dir', path.join(dataDir, 'data'), '--content',
    path.join(root, 'content')], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
  return {
    output,
    dataDir: path.join(dataDir, 'data'),
    read: (file) => readFileSync(path.join(dataDir, 'data', file), 'utf8'),
    cleanup: () => rmSync(dataDir, { recursive: true, force: true }),
  };
}

// Analytics lines as the game meant them: the wall clock's time and the frame-time-dependent
// game time left out (the page's frames come at the browser's pace).
export function analyticsCalls(text) {
  return text
    .split('\n')
    .filter((line) => line.trim())
    .map((line) => {
      const { time, gameTime, ...call } = JSON.parse(line);
      return JSON.stringify(call);
    });
}
