// The page's static server, the address's settings and the service worker's file list:
// no browser needed.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import zlib from 'node:zlib';
import { createServer } from '../../web/serve.mjs';

const require = createRequire(import.meta.url);
const { argumentsFromQuery } = require('../../web/query_args.js');
const web = path.resolve(import.meta.dirname, '../../web');

function get(port, urlPath, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    // A raw path: the client must not tidy away the dots the server is tested on.
    const request = http.request({ host: '127.0.0.1', port, path: urlPath, method, headers }, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) }));
    });
    request.on('error', reject);
    request.end();
  });
}

describe('the static server', () => {
  let root, outside, server, port;
  before(async () => {
    const top = mkdtempSync(path.join(os.tmpdir(), 'orbdance-serve-'));
    root = path.join(top, 'page');
    outside = path.join(top, 'secret.txt');
    mkdirSync(path.join(root, 'icons'), { recursive: true });
    writeFileSync(path.join(root, 'index.html'), '<!doctype html><title>x</title>' + 'x'.repeat(4000));
    writeFileSync(path.join(root, 'index.wasm'), Buffer.from([0, 97, 115, 109, 1, 0, 0, 0]));
    writeFileSync(path.join(root, 'index.js'), 'console.log(1)');
    writeFileSync(path.join(root, 'manifest.webmanifest'), '{}');
    writeFileSync(path.join(root, 'icons', 'icon-192.png'), 'png');
    writeFileSync(outside, 'not for the page');
    symlinkSync(outside, path.join(root, 'link.txt'));
    server = createServer(root);
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    port = server.address().port;
  });
  after(() => {
    server.close();
    rmSync(path.dirname(root), { recursive: true, force: true });
  });

  test('serves each kind of file with the type the browser insists on', async () => {
    const cases = [
      ['/', 'text/html; charset=utf-8'],
      ['/index.html?scene=Level3', 'text/html; charset=utf-8'],
      ['/index.wasm', 'application/wasm'],
      ['/index.js', 'text/javascript; charset=utf-8'],
      ['/manifest.webmanifest', 'application/manifest+json'],
      ['/icons/icon-192.png', 'image/png'],
    ];
    for (const [urlPath, type] of cases) {
      const response = await get(port, urlPath);
      assert.equal(response.status, 200, urlPath);
      assert.equal(response.headers['content-type'], type, urlPath);
    }
  });

  test('gzips what the browser accepts gzipped, and only that', async () => {
    const plain = readFileSync(path.join(root, 'index.html'));
    const cases = [
      ['gzip, deflate, br', true],
      ['br;q=1.0, gzip;q=0.8', true],
      ['*', true],
      ['gzip;q=0', false],
      ['identity', false],
      [undefined, false],
    ];
    for (const [accept, gzipped] of cases) {
      const response = await get(port, '/index.html', accept ? { 'Accept-Encoding': accept } : {});
      assert.equal(response.headers['content-encoding'] === 'gzip', gzipped, String(accept));
      assert.deepEqual(gzipped ? zlib.gunzipSync(response.body) : response.body, plain, String(accept));
    }
    // Already packed: sent as it is.
    const png = await get(port, '/icons/icon-192.png', { 'Accept-Encoding': 'gzip' });
    assert.equal(png.headers['content-encoding'], undefined);
  });

  test('answers nothing outside its directory, however the path is spelled', async () => {
    const cases = [
      ['/../secret.txt', 400],
      ['/icons/../../secret.txt', 400],
      ['/%2e%2e/secret.txt', 400],
      ['/%2E%2E%2Fsecret.txt', 400],
      ['/icons/..%2f..%2fsecret.txt', 400],
      ['/..%5csecret.txt', 400],
      ['/index.html%00.png', 400],
      ['/%E0%A4%A', 400],
      ['/link.txt', 404],  // a link out of the page
      ['/icons', 404],  // a directory
      ['/missing.js', 404],
    ];
    for (const [urlPath, status] of cases) {
      const response = await get(port, urlPath);
      assert.equal(response.status, status, urlPath);
      assert.ok(!response.body.toString().includes('not for the page'), urlPath);
    }
  });

  test('revalidation costs no download; only GET and HEAD', async () => {
    const first = await get(port, '/index.js');
    const again = await get(port, '/index.js', { 'If-Modified-Since': first.headers['last-modified'] });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
    const head = await get(port, '/index.js', {}, 'HEAD');
    assert.equal(head.status, 200);
    assert.equal(head.body.length, 0);
    assert.equal((await get(port, '/index.js', {}, 'POST')).status, 405);
  });
});

test("the address's settings become the game's command line, and nothing else does", () => {
  const good = [
    ['', []],
    ['?scene=Level3&seed=7', ['--scene', 'Level3', '--seed', '7']],
    ['?autoplay=1&levels=2', ['--autoplay', '--levels', '2']],
    ['?autoplay=&mute=true', ['--autoplay', '--mute']],
    ['?mute=0&scene=2', ['--scene', '2']],
    ['?seed=18446744073709551615', ['--seed', '18446744073709551615']],
    ['?screenshot=shot.png&at=2.5', ['--screenshot', 'shot.png', '--at', '2.5']],
  ];
  for (const [search, args] of good) assert.deepEqual(argumentsFromQuery(search), { args }, search);
  const bad = [
    ['?data-dir=/tmp', /unknown setting "data-dir"/],
    ['?scene=--watch', /"scene" in the address must be/],
    ['?scene=Level3%20--mute', /"scene" in the address must be/],
    ['?seed=-1', /"seed" in the address must be a whole number/],
    ['?seed=7&seed=8', /"seed" is given twice/],
    ['?levels=0', /"levels" in the address must be/],
    ['?autoplay=maybe', /"autoplay" in the address is 1 or 0/],
    ['?screenshot=../x.png', /"screenshot" in the address must be/],
    ['?screenshot=/storage/orbdance/preferences.json', /"screenshot" in the address must be/],
    ['?at=1e9', /"at" in the address must be/],
    ['?--headless=1', /unknown setting "--headless"/],
    ['?constructor=1', /unknown setting "constructor"/],
  ];
  for (const [search, error] of bad) {
    const result = argumentsFromQuery(search);
    assert.equal(result.args, undefined, search);
    assert.match(result.error, error, search);
  }
});

test("the service worker lists every file of the page, and its version follows their contents", () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'orbdance-sw-'));
  try {
    mkdirSync(path.join(dir, 'icons'));
    for (const file of ['index.html', 'index.wasm', 'icons/icon-192.png']) writeFileSync(path.join(dir, file), file);
    const make = () => {
      execFileSync(process.execPath, [path.join(web, 'make_service_worker.mjs'), dir]);
      const text = readFileSync(path.join(dir, 'sw.js'), 'utf8');
      return {
        files: JSON.parse(text.match(/const PAGE_FILES = (\[.*\]);/)[1]),
        version: JSON.parse(text.match(/const VERSION = (".*");/)[1]),
      };
    };
    const first = make();
    assert.deepEqual(first.files, ['icons/icon-192.png', 'index.html', 'index.wasm']);
    assert.equal(make().version, first.version);  // its own sw.js is not one of the files
    writeFileSync(path.join(dir, 'index.wasm'), 'rebuilt');
    assert.notEqual(make().version, first.version);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
