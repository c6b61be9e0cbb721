// The page around the game (web/shell.html, docs/web.md): the command line from the address,
// the data directory on IndexedDB under the page's lock, the tap that lets sound start where
// the browser asks for one, what the page tells the player, and the offline copy.
(function () {
  'use strict';

  // The game's data directory is $XDG_DATA_HOME/orbdance, as on a desktop.
  const DATA_HOME = '/storage';
  const DATA_DIR = DATA_HOME + '/orbdance';
  // One writer of the stored progress per browser profile (engine/platform/data_directory_lock_browser.cpp).
  const LOCK_NAME = 'orbdance-data-directory';

  const canvas = document.getElementById('canvas');
  const startScreen = document.getElementById('start');
  const errorScreen = document.getElementById('error');
  const notice = document.getElementById('notice');

  function showError(text) {
    console.error('page: ' + text);
    errorScreen.querySelector('.what').textContent = text;
    errorScreen.hidden = false;
    startScreen.hidden = true;
  }

  let noticeTimer = 0;
  function say(text) {
    console.log('page: ' + text);
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => (notice.hidden = true), 7000);
  }

  const query = OrbdanceQuery.argumentsFromQuery(location.search);
  if (query.error) showError('orbdance: ' + query.error);
  const muted = !!query.args && query.args.includes('--mute');

  // Read by the game (engine/platform/*_browser.cpp) and by the tests.
  // lock: 'pending', 'held', 'taken' (another tab has it) or 'none' (the browser has no locks);
  // persistent: the data directory is on IndexedDB and this tab writes it.
  const storage = { lock: 'pending', persistent: false, commits: 0, failed: false, syncing: false, again: false };
  let toldNotSaved = false;
  function tellNotSaved(why) {
    if (toldNotSaved) return;
    toldNotSaved = true;
    say('Progress is not saved: ' + why + '.');
  }

  const stderrTail = [];
  const Module = (window.Module = {
    canvas,
    arguments: query.args || [],
    // A bad address starts nothing: the error says what to fix.
    noInitialRun: !!query.error,
    print: (text) => console.log(text),
    printErr: (text) => {
      stderrTail.push(text);
      if (stderrTail.length > 6) stderrTail.shift();
      console.warn(text);
    },
    onExit: (code) => {
      if (code !== 0) showError(stderrTail.join('\n') || 'orbdance stopped with exit code ' + code);
    },
    // A main() that returns at once (a command line the game refuses) is no exit the page
    // hears of: the runtime stays alive for the frames. Its code is left in EXITSTATUS.
    postRun: [
      () => {
        if (typeof EXITSTATUS !== 'undefined' && EXITSTATUS) Module.onExit(EXITSTATUS);
      },
    ],
    onAbort: (what) => showError('orbdance stopped: ' + what),
    preRun: [prepare],
    orbdanceStorage: storage,
    orbdanceCommitStorage: commit,
    // The running game's time and scene, its scene as --dump writes it, and what a person sees of
    // its UI (engine/platform/web/page_probe.cpp). All null until the game has started.
    orbdanceState: () => (Module.calledRun ? JSON.parse(UTF8ToString(Module._orbdance_page_state())) : null),
    orbdanceDump: () => (Module.calledRun ? JSON.parse(UTF8ToString(Module._orbdance_page_dump())) : null),
    orbdanceScreen: () => (Module.calledRun ? JSON.parse(UTF8ToString(Module._orbdance_page_screen())) : null),
  });

  function prepare() {
    ENV.XDG_DATA_HOME = DATA_HOME;
    ENV.SDL_VIDEODRIVER = 'emscripten';
    FS.mkdirTree(DATA_DIR);
    addRunDependency('orbdance-storage');
    openStorage()
      .catch((e) => showError('orbdance: the page could not prepare its storage: ' + describe(e)))
      .finally(() => removeRunDependency('orbdance-storage'));
    if (!muted && !query.error) {
      // main() waits for this answer, and where the browser wants a tap, runs inside the tap
      // so that the sound it opens may start.
      addRunDependency('orbdance-tap');
      soundNeedsGesture().then((needed) => {
        if (!needed) return removeRunDependency('orbdance-tap');
        startScreen.hidden = false;
        console.log('page: waiting for a tap to start (the browser holds sound back until then)');
        const go = (event) => {
          event.preventDefault();
          startScreen.removeEventListener('pointerup', go);
          startScreen.hidden = true;
          removeRunDependency('orbdance-tap');
          resumeAudio();
        };
        startScreen.addEventListener('pointerup', go);
      });
    }
  }

  function describe(error) {
    if (!error) return 'unknown error';
    return error.name && error.message ? error.name + ': ' + error.message : String(error.message || error);
  }

  // FS.syncfs as a promise that also fails when IndexedDB never answers: Chromium aborts a
  // transaction that would exceed the quota, and IDBFS listens for errors, not aborts.
  const STORAGE_PATIENCE_MS = 8000;
  function syncStorage(populate) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        const error = new Error('IndexedDB did not answer within ' + STORAGE_PATIENCE_MS / 1000 + ' s');
        error.name = 'TimeoutError';
        reject(error);
      }, STORAGE_PATIENCE_MS);
      FS.syncfs(populate, (error) => {
        clearTimeout(timer);
        if (error) reject(error);
        else resolve();
      });
    });
  }

  async function openStorage() {
    storage.lock = await takeLock();
    let problem = null;
    if (typeof IDBFS === 'undefined' || !window.indexedDB) {
      problem = 'this browser gives the page no storage';
    } else {
      try {
        FS.mount(IDBFS, {}, DATA_DIR);
        await syncStorage(true);
      } catch (e) {
        problem = "the browser's storage cannot be opened (" + describe(e) + ')';
      }
    }
    if (problem) {
      // As a read-only data directory on a desktop: the game plays and keeps its progress in memory.
      FS.chmod(DATA_DIR, 0o555);
      tellNotSaved(problem);
      return;
    }
    if (storage.lock === 'taken') {
      // Read what the other tab stored, never write over it.
      toldNotSaved = true;
      say('orbdance is open in another tab: progress made in this one is not saved.');
      return;
    }
    storage.persistent = true;
  }

  // Web Locks where the page is a secure context; elsewhere (a phone on the local network over
  // plain http) tabs ask each other over a BroadcastChannel.
  function takeLock() {
    if (navigator.locks && navigator.locks.request) {
      // A closing or reloading tab gives the lock back a moment after the next one asks.
      return new Promise((resolve) => {
        const giveUp = new AbortController();
        const timer = setTimeout(() => giveUp.abort(), 1500);
        navigator.locks
          .request(LOCK_NAME, { signal: giveUp.signal }, () => {
            clearTimeout(timer);
            resolve('held');
            return new Promise(() => {});  // held while the page lives
          })
          .catch((e) => resolve(e && e.name === 'AbortError' ? 'taken' : 'none'));
      });
    }
    if (typeof BroadcastChannel === 'undefined') return Promise.resolve('none');
    return new Promise((resolve) => {
      const channel = new BroadcastChannel(LOCK_NAME);
      let answered = false;
      channel.onmessage = (event) => {
        if (event.data === 'held') answered = true;
      };
      channel.postMessage('who');
      setTimeout(() => {
        const state = answered ? 'taken' : 'held';
        channel.onmessage = (event) => {
          if (state === 'held' && event.data === 'who') channel.postMessage('held');
        };
        resolve(state);
      }, 200);
    });
  }

  // Copies the data directory into IndexedDB: after each store of the preferences (the game
  // asks) and whenever the page may be going away. One copy at a time; a request during one
  // makes another after it.
  function commit() {
    if (!storage.persistent) return;
    if (storage.syncing) {
      storage.again = true;
      return;
    }
    storage.syncing = true;
    syncStorage(false)
      .then(() => ++storage.commits)
      .catch((error) => {
        storage.failed = true;
        tellNotSaved(
          error.name === 'QuotaExceededError' || error.name === 'TimeoutError'
            ? "the browser's storage for this page is full or does not answer"
            : "the browser's storage refused it (" + describe(error) + ')',
        );
      })
      .finally(() => {
        storage.syncing = false;
        if (storage.again) {
          storage.again = false;
          commit();
        }
      });
  }
  // Hidden, the game pauses and silences its mix (the lifecycle, from SDL's event); the page
  // also stops the browser's audio context, which would otherwise run on playing silence.
  let audioStoppedHere = false;
  document.addEventListener('visibilitychange', () => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (document.visibilityState === 'hidden') {
      commit();
      if (context && context.state === 'running') {
        audioStoppedHere = true;
        context.suspend();
      }
    } else if (audioStoppedHere) {
      audioStoppedHere = false;
      if (context) context.resume();
    }
  });
  window.addEventListener('pagehide', commit);

  // The browser may hold sound back until the player touches the page. A new audio context
  // starts suspended and runs a moment later where sound may start, so the probe waits for it.
  function soundNeedsGesture() {
    if (navigator.getAutoplayPolicy) return Promise.resolve(navigator.getAutoplayPolicy('audiocontext') !== 'allowed');
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return Promise.resolve(false);
    let probe;
    try {
      probe = new Context();
    } catch {
      return Promise.resolve(false);
    }
    return new Promise((resolve) => {
      const answer = (needed) => {
        clearTimeout(timer);
        probe.onstatechange = null;
        probe.close().catch(() => {});
        resolve(needed);
      };
      const timer = setTimeout(() => answer(probe.state !== 'running'), 400);
      if (probe.state === 'running') answer(false);
      else probe.onstatechange = () => probe.state === 'running' && answer(false);
    });
  }
  function resumeAudio() {
    if (Module.orbdanceResumeAudio) Module.orbdanceResumeAudio();
  }
  for (const type of ['pointerdown', 'touchend', 'keydown']) document.addEventListener(type, resumeAudio, true);

  // A page that is a game: no pinch (Safari ignores touch-action there), no long-press menu.
  document.addEventListener('gesturestart', (event) => event.preventDefault());
  document.addEventListener('touchmove', (event) => event.preventDefault(), { passive: false });
  canvas.addEventListener('webglcontextlost', (event) => {
    event.preventDefault();
    showError('The graphics stopped (the browser took the WebGL context back): reload the page.');
  });

  // The offline copy; a service worker exists only in a secure context (https, or this machine).
  if ('serviceWorker' in navigator && window.isSecureContext && !query.error) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('page: no offline copy: ' + describe(e)));
    });
  }
})();
