// Level 1 played to victory in the page by touch alone, as a person on a phone plays it: the
// test looks at what the screen shows (Module.orbdanceScreen(), the list of drawn UI graphics
// the demo player reads natively) and answers with DevTools touch events only. It never calls
// into the game and replays no recorded times: the page's frames come at the browser's pace,
// so it acts on what it sees when it sees it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openTab, servedPageAndBrowser } from './page_harness.mjs';

const VIEWPORT = { width: 540, height: 960 };

const shared = servedPageAndBrowser();

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The screen's items that matter to a player, read in the page so that only they cross the
// protocol: markers (round, touchable, no button, seen, of some size), buttons and the texts
// shown. Rectangles are screen pixels from the bottom left.
function look(tab) {
  return tab.page.evaluate(() => {
    const items = Module.orbdanceScreen() || [];
    const shown = (i) => i.rect[2] > 1 && i.rect[3] > 1 && i.alpha > 0.05;
    return {
      markers: items.filter((i) => shown(i) && i.touchable && i.round && !i.button),
      buttons: items.filter((i) => shown(i) && i.button),
      texts: items.filter((i) => shown(i) && i.text).map((i) => i.text),
    };
  });
}

// A screen point (pixels from the bottom left, one per CSS pixel at this viewport) as a touch
// point (CSS pixels from the top left).
const toTouch = ([x, y]) => [Math.round(x), Math.round(VIEWPORT.height - y)];
const centre = (item) => [item.rect[0] + item.rect[2] / 2, item.rect[1] + item.rect[3] / 2];

// A drawn move: from the marker's centre outwards (away from the dancer in the middle) and up,
// half a second long.
function stroke(item) {
  const [x, y] = centre(item);
  const outwards = x < VIEWPORT.width / 2 ? -1 : 1;
  const points = [];
  for (let i = 0; i <= 5; ++i) points.push(toTouch([x + outwards * 10 * i, y + 15 * i]));
  return points;
}

test('the served page, opened fresh, plays level 1 to victory by touch and loads level 2', { timeout: 240000 }, async (t) => {
  const context = await shared.browser.createBrowserContext();
  try {
    // The page as a phone opens it: no settings, empty storage, so the boot scene starts level 1.
    const tab = await openTab(context, `${shared.site.origin}/`, VIEWPORT);
    await tab.waitForState((s) => s.scene.name === 'Level1', { what: 'level 1' });
    const timeline = [];
    const note = async (what) => {
      const s = await tab.state();
      timeline.push(`${s.unscaledTime.toFixed(2)} s: ${what}`);
    };
    const firstSeen = new Map(); // marker name -> when it came up (ms)
    const draggedAt = new Map(); // marker name -> when this test last drew its move (ms)
    const buttonsInPlay = new Set();
    let phase = 'dance';
    let endButton = null;
    const end = Date.now() + 100000;
    try {
      while (Date.now() < end) {
        const state = await tab.state();
        if (state.scene.name === 'Level2') break;
        const screen = await look(tab);
        const now = Date.now();
        if (phase === 'dance') {
          for (const b of screen.buttons) buttonsInPlay.add(b.name);
          for (const name of firstSeen.keys()) if (!screen.markers.some((m) => m.name === name)) firstSeen.delete(name);
          // Left to right, each marker a moment after it came up (it bounces in), again if it
          // is still up a while after its move (the touch missed it).
          const due = screen.markers
            .filter((m) => {
              if (!firstSeen.has(m.name)) firstSeen.set(m.name, now);
              return now - firstSeen.get(m.name) >= 400 && now - (draggedAt.get(m.name) ?? -Infinity) > 2000;
            })
            .sort((a, b) => a.rect[0] - b.rect[0]);
          if (due.length) {
            await note(`drag ${due[0].name}`);
            draggedAt.set(due[0].name, Date.now());
            await tab.drag(stroke(due[0]), { stepMs: 100 });
            continue;
          }
          if (screen.texts.some((text) => /TAP/.test(text))) {
            phase = 'taps';
            await note('the tap hint is up');
          }
        }
        if (phase === 'taps') {
          if (tab.count(/Tap demolition: victory/)) {
            phase = 'victory';
            await note('victory');
          } else {
            // The lower middle, on no button or marker.
            await tab.tap(toTouch([VIEWPORT.width / 2, 380]));
            await sleep(60);
            continue;
          }
        }
        if (phase === 'victory') {
          // The button that first shows now (the victory screen's), read a moment before the press.
          const fresh = screen.buttons.find((b) => !buttonsInPlay.has(b.name));
          if (fresh && endButton?.name === fresh.name && now - endButton.seen >= 600) {
            await note(`press ${fresh.name} ("${fresh.text}")`);
            await tab.tap(toTouch(centre(fresh)));
            phase = 'pressed';
          } else if (fresh && endButton?.name !== fresh.name) endButton = { name: fresh.name, seen: now };
        }
        await sleep(100);
      }
    } finally {
      t.diagnostic(`what the test did:\n${timeline.join('\n')}`);
    }

    const state = await tab.waitForState((s) => s.scene.name === 'Level2', { timeout: 5000, what: 'level 2' });
    assert.equal(state.scene.index, 2);
    assert.equal(phase, 'pressed', 'level 2 came without the end button pressed');
    // Every sublevel praised: each needed marker was dragged while its sublevel was current.
    const sublevels = tab.lines.filter((l) => /Sublevel \d of \d completed/.test(l)).map((l) => l.replace(/^.*Sublevel/, 'Sublevel'));
    assert.deepEqual(sublevels, [1, 2, 3].map((n) => `Sublevel ${n} of 3 completed (praise)`));
    for (const step of [/All sublevels completed/, /Tap demolition: victory/, /Level won/, /Analytics_LevelComplete_1/])
      assert.equal(tab.count(step), 1, `${step}:\n${tab.lines.join('\n')}`);
    const analytics = await tab.page.evaluate(() => FS.readFile('/storage/orbdance/analytics.jsonl', { encoding: 'utf8' }));
    const complete = analytics.split('\n').filter((l) => l.trim()).map((l) => JSON.parse(l))
      .filter((c) => c.call === 'progression' && c.args.status === 'complete');
    assert.deepEqual(complete.map((c) => c.args.progression), ['Vantrel Analytics_LevelComplete_1']);
    assert.equal(tab.count(/\[error\]/), 0, tab.lines.join('\n'));
  } finally {
    await context.close();
  }
});
