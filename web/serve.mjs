// Serves the built page: node web/serve.mjs DIR [--host ADDR] [--port N] [--quiet]
// A static server only: GET and HEAD of files under DIR, with the MIME types the browser
// insists on (application/wasm for streaming compilation), gzip where the browser asks for
// it, and no path that leaves DIR. Port 0 takes a free port; the address is printed as
// "serving DIR at http://HOST:PORT/" once the server listens.
import { createReadStream, promises as fs } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

export const MIME_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
};

// Already packed formats gain nothing from gzip.
const INCOMPRESSIBLE = new Set(['.png', '.ico']);

// The file under root that a request path names, or null when it names none: a path that
// leaves root (.., encoded or not), a NUL, or a backslash (a separator on other systems).
export function resolveRequestPath(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0].split('#')[0]);
  } catch {
    return null;
  }
  if (!decoded.startsWith('/') || decoded.includes('\0') || decoded.includes('\\')) return null;
  if (decoded.split('/').some((part) => part === '..')) return null;
  if (decoded.endsWith('/')) decoded += 'index.html';
  const full = path.resolve(root, '.' + decoded);
  const base = path.resolve(root);
  if (full !== base && !full.startsWith(base + path.sep)) return null;
  return full;
}

// "gzip" or "*" among the accepted encodings, with a quality above 0.
export function acceptsGzip(header) {
  return (header || '').split(',').some((entry) => {
    const [name, ...params] = entry.split(';').map((part) => part.trim().toLowerCase());
    if (name !== 'gzip' && name !== '*') return false;
    const q = params.find((p) => p.startsWith('q='));
    return !q || Number(q.slice(2)) > 0;
  });
}

export function createServer(root, { log = () => {} } = {}) {
  const realRoot = path.resolve(root);
  return http.createServer(async (request, response) => {
    const finish = (status, text) => {
      response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
      response.end(request.method === 'HEAD' ? undefined : text + '\n');
      log(`${status} ${request.method} ${request.url}`);
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.setHeader('Allow', 'GET, HEAD');
      return finish(405, 'only GET and HEAD');
    }
    const file = resolveRequestPath(realRoot, request.url || '/');
    if (!file) return finish(400, 'bad path');
    let stat;
    try {
      // A symbolic link inside the page could still point out of it.
      const real = await fs.realpath(file);
      if (real !== realRoot && !real.startsWith(realRoot + path.sep)) return finish(404, 'not found');
      stat = await fs.stat(real);
    } catch {
      return finish(404, 'not found');
    }
    if (!stat.isFile()) return finish(404, 'not found');
    const ext = path.extname(file).toLowerCase();
    const headers = {
      'Content-Type': MIME_TYPES[ext] || 'application/octet-stream',
      // The service worker decides what is kept; the browser's own cache would only serve a
      // stale page after a rebuild.
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    };
    // A revalidation (the browser's, or the service worker's install) costs no download.
    const modified = new Date(Math.floor(stat.mtimeMs / 1000) * 1000);
    headers['Last-Modified'] = modified.toUTCString();
    const since = Date.parse(request.headers['if-modified-since'] || '');
    if (!Number.isNaN(since) && modified.getTime() <= since) {
      response.writeHead(304, headers);
      log(`304 ${request.method} ${request.url}`);
      return response.end();
    }
    const gzip = !INCOMPRESSIBLE.has(ext) && acceptsGzip(request.headers['accept-encoding']);
    if (gzip) {
      headers['Content-Encoding'] = 'gzip';
      headers.Vary = 'Accept-Encoding';
    } else {
      headers['Content-Length'] = stat.size;
    }
    response.writeHead(200, headers);
    log(`200 ${request.method} ${request.url}${gzip ? ' (gzip)' : ''}`);
    if (request.method === 'HEAD') return response.end();
    const stream = createReadStream(file);
    stream.on('error', () => response.destroy());
    if (gzip) stream.pipe(zlib.createGzip({ level: 6 })).pipe(response);
    else stream.pipe(response);
  });
}

function parseArguments(argv) {
  const options = { root: null, host: '127.0.0.1', port: 8000, quiet: false };
  for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    if (arg === '--host') options.host = argv[++i];
    else if (arg === '--port') options.port = Number(argv[++i]);
    else if (arg === '--quiet') options.quiet = true;
    else if (!arg.startsWith('-') && options.root === null) options.root = arg;
    else throw new Error(`unknown argument ${arg}`);
  }
  if (!options.root) throw new Error('no directory to serve');
  if (!options.host) throw new Error('--host needs an address');
  if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535)
    throw new Error('--port must be a whole number from 0 to 65535');
  return options;
}

if (import.meta.url === pathToFileURL(process.argv[1] || '').href) {
  let options;
  try {
    options = parseArguments(process.argv.slice(2));
  } catch (e) {
    console.error(`serve.mjs: ${e.message}\nusage: node web/serve.mjs DIR [--host ADDR] [--port N] [--quiet]`);
    process.exit(2);
  }
  const server = createServer(options.root, { log: options.quiet ? () => {} : (line) => console.log(line) });
  server.on('error', (e) => {
    console.error(`serve.mjs: cannot listen on ${options.host}:${options.port}: ${e.message}`);
    process.exit(1);
  });
  server.listen(options.port, options.host, () => {
    const { port } = server.address();
    const shown = options.host.includes(':') ? `[${options.host}]` : options.host;
    console.log(`serving ${options.root} at http://${shown}:${port}/`);
    if (options.host === '0.0.0.0')
      console.log("open it from a phone on this network at this machine's address, port " + port);
  });
  for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => server.close(() => process.exit(0)));
}
