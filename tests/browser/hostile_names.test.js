// Names with letters that code page 1251 lacks: the browser posts them as "&#NNNN;", and they must
// come back as the letters themselves in the field, the payments record and the report.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { click, pay } = require('./visitor');

module.exports = {
  'letters outside the code page show as typed': async (page, url) => {
    const name = 'Zoë 李 Ёлка <b>x</b>';
    const partner = 'Łukasz Æbelø';
    await page.goto(url);
    await page.fill('#IWEdit5', name);
    await page.fill('#IWEdit5A', partner);
    await click(page, '#IWButton7');
    await click(page, '#IWButton2');  // "Exit": the main page rendered again from what was posted
    assert.strictEqual(await page.inputValue('#IWEdit5'), name);
    assert.strictEqual(await page.inputValue('#IWEdit5A'), partner);

    await pay(page, 'Zoë Holder');
    await click(page, '#IWButton1');
    assert.strictEqual(await page.inputValue('#IWEdit5'), name);
    await click(page, '#IWURL2');
    const text = await page.textContent('body');
    assert.ok(text.includes(name), 'the report names person 1 as typed');
    assert.ok(text.includes(partner), 'the report names person 2 as typed');
    assert.ok(!text.includes('&#'), 'no reference shows as its spelling');
    assert.deepStrictEqual(page.dialogs, []);
    const record = fs.readFileSync(path.join(process.env.DATA_FOLDER, 'Payments.htm'), 'latin1');
    assert.ok(record.includes('<td>Zo&#235; Holder</td>'), 'the record keeps the letter');
  },
};
