// Writes docs/screenshots/web_page.png: the page as a phone-sized headless Chromium shows it,
// level 1 with the first drag's hint, from a fresh profile. Needs the web preset's page
// (build/web/page) and the page's npm packages (scripts/web_packages.sh).
// Usage: node scripts/make_web_screenshot.mjs
import path from 'node:path';
import { launchBrowser } from '../tests/web/browser.mjs';
import { openTab, root, servePage } from '../tests/web/page_harness.mjs';

const site = await servePage();
const browser = await launchBrowser();
try {
  const tab = await openTab(browser, `${site.origin}/?seed=7&mute=1`);
  await tab.waitForState((s) => s.scene.name === 'Level1' && s.unscaledTime > 4.2, { what: 'level 1 at 4.2 s' });
  const out = path.join(root, 'docs/screenshots/web_page.png');
  await tab.page.screenshot({ path: out });
  console.log(path.relative(root, out));
} finally {
  await browser.close();
  await site.close();
}
