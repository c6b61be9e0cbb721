// Draws the page's icons (web/icons/) with the game itself: the native binary's screenshot of
// the playground's dancer, cropped to a square around her and scaled down.
// Usage: node web/make_icons.mjs [BINARY]   (default build/release/orbdance)
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { decodePng, encodePng } from './png.mjs';

const root = path.resolve(import.meta.dirname, '..');
const binary = process.argv[2] || path.join(root, 'build/release/orbdance');
const work = mkdtempSync(path.join(os.tmpdir(), 'orbdance-icons-'));
try {
  const shot = path.join(work, 'shot.png');
  execFileSync(binary, ['--headless', '--mute', '--screen', '1080x1920', '--scene', 'playground', '--seed', '7',
    '--content', path.join(root, 'content'), '--data-dir', path.join(work, 'data'), '--screenshot', shot, '--at', '1.5'],
    { stdio: ['ignore', 'ignore', 'inherit'] });
  const picture = decodePng(readFileSync(shot));
  // The dancer and her markers, without the labels at the screen's edges.
  const crop = { x: 90, y: 420, size: 900 };
  for (const size of [192, 512]) {
    const data = new Uint8Array(size * size * 4);
    const scale = crop.size / size;
    for (let y = 0; y < size; ++y)
      for (let x = 0; x < size; ++x) {
        // A box filter over the source pixels under this one.
        const sum = [0, 0, 0, 0];
        let n = 0;
        for (let sy = Math.floor(y * scale); sy < Math.floor((y + 1) * scale); ++sy)
          for (let sx = Math.floor(x * scale); sx < Math.floor((x + 1) * scale); ++sx) {
            const at = ((crop.y + sy) * picture.width + crop.x + sx) * 4;
            for (let c = 0; c < 4; ++c) sum[c] += picture.data[at + c];
            ++n;
          }
        for (let c = 0; c < 4; ++c) data[(y * size + x) * 4 + c] = Math.round(sum[c] / n);
      }
    const out = path.join(root, 'web/icons', `icon-${size}.png`);
    writeFileSync(out, encodePng({ width: size, height: size, data }));
    console.log(path.relative(root, out));
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}
