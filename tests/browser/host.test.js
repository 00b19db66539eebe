// The host program: the report folder is served under the report path, and nothing else is.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');

module.exports = {
  'serves report files and nothing else of the folders': async (page, url) => {
    const folder = process.env.REPORT_FOLDER;
    fs.writeFileSync(path.join(folder, '1_2_brellin_synastry_7.htm'), '<HTML><BODY>\xC0 report</BODY></HTML>', 'latin1');
    fs.writeFileSync(path.join(folder, 'Payments.htm'), 'never served');
    const ok = await page.request.get(url + 'exe/Brellin/1_2_brellin_synastry_7.htm');
    assert.strictEqual(ok.status(), 200);
    assert.strictEqual(ok.headers()['content-type'], 'text/html; charset=windows-1251');
    assert.strictEqual((await ok.body()).toString('latin1'), '<HTML><BODY>\xC0 report</BODY></HTML>');
    for (const p of ['exe/Brellin/', 'exe/Brellin/Payments.htm', 'exe/Brellin/..%2fserver.log',
      'exe/Brellin/%2e%2e/server.log', 'exe/Brellin/missing.htm', 'Payments.htm', 'towns.ndx'])
      assert.strictEqual((await page.request.get(url + p)).status(), 404, p);
    // The report is shown in the browser as the page it is.
    await page.goto(url + 'exe/Brellin/1_2_brellin_synastry_7.htm');
    assert.match(await page.textContent('body'), /report/);
  },
};
