// The page's address carries the game's command line: ?scene=Level3&seed=7 starts as
// `orbdance --scene Level3 --seed 7`, ?autoplay=1&levels=2 as `--autoplay --levels 2`.
// Only the settings below pass, each value checked against its own pattern; anything else
// is an error the page shows instead of starting, so an address cannot hand the game a
// flag or a path it did not mean to take from a link.
(function (root) {
  'use strict';

  // name: [kind, pattern of the value, what the value must be (for the error)]
  const SETTINGS = {
    // No value starts with '-': the game would read it as a flag of its own.
    scene: ['value', /^[A-Za-z0-9_][A-Za-z0-9_.-]{0,63}$/, 'a scene name or build index'],
    seed: ['value', /^[0-9]{1,20}$/, 'a whole number'],
    autoplay: ['flag'],
    levels: ['value', /^[1-9][0-9]{0,3}$/, 'a whole number from 1'],
    mute: ['flag'],
    // A fixed-step run that keeps the frame at `at` seconds in the page's own file system.
    screenshot: ['value', /^[A-Za-z0-9_-]{1,64}\.png$/, 'a file name ending in .png'],
    at: ['value', /^[0-9]{1,4}(\.[0-9]{1,6})?$/, 'a number of seconds'],
  };

  const FLAG_ON = new Set(['', '1', 'true', 'yes', 'on']);
  const FLAG_OFF = new Set(['0', 'false', 'no', 'off']);

  // { args: [...] } or { error: 'one line' }.
  function argumentsFromQuery(search) {
    const params = new URLSearchParams(search);
    const args = [];
    const seen = new Set();
    for (const [name, value] of params) {
      const setting = Object.prototype.hasOwnProperty.call(SETTINGS, name) ? SETTINGS[name] : null;
      if (!setting) {
        return { error: `unknown setting "${name}" in the address; known: ${Object.keys(SETTINGS).join(', ')}` };
      }
      if (seen.has(name)) return { error: `"${name}" is given twice in the address` };
      seen.add(name);
      const [kind, pattern, what] = setting;
      if (kind === 'flag') {
        const v = value.toLowerCase();
        if (FLAG_ON.has(v)) args.push('--' + name);
        else if (!FLAG_OFF.has(v)) return { error: `"${name}" in the address is 1 or 0, not "${value}"` };
      } else if (!pattern.test(value)) {
        return { error: `"${name}" in the address must be ${what}, not "${value}"` };
      } else {
        args.push('--' + name, value);
      }
    }
    return { args };
  }

  const api = { argumentsFromQuery, SETTINGS };
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.OrbdanceQuery = api;
})(this);
