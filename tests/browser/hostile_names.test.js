// Names with letters that code page 1251 lacks: the browser posts them as "&#NNNN;", and they must
// come back as the letters themselves in the field, the payments record and the report.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { alertShown, click, pay } = require('./visitor');

// "Calculate!" and the report's text.
async function reportText(page) {
  await click(page, '#IWButton1');
  await click(page, '#IWURL2');
  return page.textContent('body');
}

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
    assert.strictEqual(await page.inputValue('#IWEdit5'), name);
    const text = await reportText(page);
    assert.ok(text.includes(name), 'the report names person 1 as typed');
    assert.ok(text.includes(partner), 'the report names person 2 as typed');
    assert.ok(!text.includes('&#'), 'no reference shows as its spelling');
    assert.deepStrictEqual(page.dialogs, []);
    const record = fs.readFileSync(path.join(process.env.DATA_FOLDER, 'Payments.htm'), 'latin1');
    assert.ok(record.includes('<td>Zo&#235; Holder</td>'), 'the record keeps the letter');
  },

  // Each of these letters is posted as an 8-byte reference, and each counts as one letter.
  'a 30-letter Chinese name shows whole; one such letter is no name': async (page, url) => {
    const name = '天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往秋收冬藏闰余成岁律吕';
    assert.strictEqual([...name].length, 30);
    await page.goto(url);
    await page.fill('#IWEdit5', name);
    await page.fill('#IWEdit5A', '王芳');
    await pay(page, '李');
    await alertShown(page, 'Type your name!');
    await page.fill('#IWEdit4', '李明');
    await page.fill('#IWEdit2', '123');  // a refused page never shows the security digits again
    await click(page, '#IWButton1');
    const text = await reportText(page);
    assert.ok(text.includes(name), 'the report names person 1 with all 30 letters');
    assert.ok(!text.includes('&#'), 'no reference shows as its spelling');
  },
};
