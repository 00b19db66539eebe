// The visitor's whole road: both persons entered (one by the pickers, one typed), a refused and an
// accepted card, "Calculate!", and the report behind the link. The run script takes it over HTTPS too.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { alertShown, choose, click } = require('./visitor');

module.exports = {
  'pays, calculates and reads the report': async (page, url) => {
    await page.goto(url);
    await page.fill('#IWEdit5', 'Adam Tester');
    await choose(page, '#IWComboBox2', 'Russia');
    await choose(page, '#IWComboBox3', 'Moscow');
    await choose(page, '#IWComboBox4', 'Moscow');
    // Person 2 typed by hand.
    await page.fill('#IWEdit5A', 'Eve Tester');
    await page.fill('#IWEdit4A', '1975');
    await page.fill('#IWEdit2A', '23');
    await page.fill('#IWEdit3A', '7:45');
    await page.selectOption('#IWComboBox8A', '1');
    await page.fill('#IWEdit1A', '48.52');
    await page.fill('#IWEdit6A', '2.20');
    await page.selectOption('#IWComboBox13A', '0');
    await page.fill('#IWEdit7A', '1');
    await page.selectOption('#IWComboBox14A', '0');

    await click(page, '#IWButton7');
    assert.strictEqual((await page.textContent('#IWLabel5')).trim(), '$59.00 USD');
    await page.fill('#IWEdit1', '4111111111111112');
    await page.fill('#IWEdit2', '123');
    await page.fill('#IWEdit4', 'Adam Tester');
    await click(page, '#IWButton1');
    await alertShown(page, 'Credit card number is invalid!');
    assert.strictEqual(await page.inputValue('#IWEdit1'), 'Type your credit card number');
    assert.strictEqual(await page.$eval('#IWEdit1', (el) => getComputedStyle(el).color), 'rgb(255, 0, 0)');

    // The security digits are never shown back: they are typed again.
    assert.strictEqual(await page.inputValue('#IWEdit2'), '');
    await page.fill('#IWEdit1', '4111 1111 1111 1111');
    await page.fill('#IWEdit2', '123');
    await click(page, '#IWButton1');
    assert.ok(await page.isVisible('#IWButton1'), 'back on the main page');
    assert.strictEqual(await page.$('#IWButton7'), null, '"Buy service" is hidden');
    assert.ok(!(await page.isDisabled('#IWButton1')), '"Calculate!" is enabled');
    // The fields typed before the payment are still there.
    assert.strictEqual(await page.inputValue('#IWEdit5A'), 'Eve Tester');

    await click(page, '#IWButton1');
    const link = await page.getAttribute('#IWURL2', 'href');
    // A whole address on the address the page was opened at, so that a visitor can keep it.
    assert.ok(link.startsWith(url + 'exe/Brellin/'), link);
    assert.match(link.slice(url.length), /^exe\/Brellin\/\d+_\d+_brellin_synastry_\d{29,39}\.htm$/);
    assert.ok((await page.inputValue('#IWMemo1')).includes('Also you can get it by using this link ' + link));
    assert.match(await page.inputValue('#IWMemo1'), /Your report is ready/);
    await click(page, '#IWURL2');
    const text = await page.textContent('body');
    assert.ok(text.includes('Adam Tester'), 'the report names person 1');
    assert.ok(text.includes('Eve Tester'), 'the report names person 2');
    assert.deepStrictEqual(page.dialogs, ['Credit card number is invalid!']);
    // The operator's record has the payment, masked, and is not served.
    const record = fs.readFileSync(path.join(process.env.DATA_FOLDER, 'Payments.htm'), 'latin1');
    assert.match(record, /<td>Adam Tester<\/td><td>\$59\.00 USD<\/td><td>VISA<\/td><td>Jan 2007<\/td><td>XXXX XXXX XXXX 1111<\/td><td><\/td><\/tr>/);
    assert.strictEqual((await page.request.get(url + 'exe/Brellin/Payments.htm')).status(), 404);
  },
};
