// Runs every *.test.js of this folder (or the files named after it) against the service at
// SERVICE_URL in headless Chromium and prints one line per check and a closing count; exits non-zero
// when a check failed.
'use strict';
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');

async function main() {
  const folder = process.argv[2];
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM, headless: true });
  let passed = 0;
  let failed = 0;
  // Further arguments name the files to run; none: every *.test.js of the folder.
  const chosen = process.argv.slice(3);
  const files = chosen.length > 0 ? chosen : fs.readdirSync(folder).filter((f) => f.endsWith('.test.js')).sort();
  for (const file of files) {
    const tests = require(path.join(folder, file));
    for (const [name, fn] of Object.entries(tests)) {
      // The HTTPS run's certificate is a throwaway one made for it.
      const context = await browser.newContext({ ignoreHTTPSErrors: true });
      const page = await context.newPage();
      page.dialogs = [];
      page.on('dialog', (d) => {
        page.dialogs.push(d.message());
        d.dismiss().catch(() => {});
      });
      try {
        await fn(page, process.env.SERVICE_URL);
        passed++;
        console.log(`ok - ${file}: ${name}`);
      } catch (e) {
        failed++;
        console.log(`not ok - ${file}: ${name}\n    ${String(e && e.stack || e).split('\n').join('\n    ')}`);
      }
      await context.close();
    }
  }
  await browser.close();
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
}

main().catch((e) => {
  console.log(String(e && e.stack || e));
  console.log('0 passed, 1 failed');
  process.exit(1);
});
