// Writes DIR/sw.js from web/service_worker.js: every file of the built page in DIR (paths
// relative to it) and a version that changes whenever one of them does.
// Usage: node web/make_service_worker.mjs DIR
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const dir = process.argv[2];
if (!dir) {
  console.error('usage: node web/make_service_worker.mjs DIR');
  process.exit(2);
}

function listFiles(root, prefix = '') {
  const files = [];
  for (const entry of readdirSync(path.join(root, prefix), { withFileTypes: true })) {
    const name = prefix ? `${prefix}/${entry.name}` : entry.name;
    if (entry.isDirectory()) files.push(...listFiles(root, name));
    else if (entry.isFile() && name !== 'sw.js') files.push(name);
  }
  return files.sort();
}

const files = listFiles(dir);
const hash = createHash('sha256');
for (const file of files) hash.update(file + '\0').update(readFileSync(path.join(dir, file)));
const version = hash.digest('hex').slice(0, 16);
const template = readFileSync(new URL('./service_worker.js', import.meta.url), 'utf8');
const output = template
  .replace("'@VERSION@'", JSON.stringify(version))
  .replace("['@PAGE_FILES@']", JSON.stringify(files));
writeFileSync(path.join(dir, 'sw.js'), output);
console.log(`sw.js: ${files.length} files, version ${version}`);
