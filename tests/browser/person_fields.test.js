// Each person's own atlas lists and the checks of "Calculate!" in a real browser: two persons
// choosing towns in turn keep their own, a refused field is one alert that leaves the payment and
// everything typed in place, and the report then bears both names in its title and the town with
// its coordinates as the birthplace.
'use strict';
const assert = require('assert');
const { alertShown, choose, click, pay } = require('./visitor');

async function place(page, suffix) {
  const side = (list) => page.$eval(`#${list}${suffix}`, (el) => el.options[el.selectedIndex].text);
  return `${await page.inputValue(`#IWEdit1${suffix}`)} ${await side('IWComboBox12')}, ` +
    `${await page.inputValue(`#IWEdit6${suffix}`)} ${await side('IWComboBox13')}`;
}

module.exports = {
  'two persons choosing towns in turn keep their own': async (page, url) => {
    await page.goto(url);
    await choose(page, '#IWComboBox2', 'Europe');
    await choose(page, '#IWComboBox2A', 'Africa');
    await choose(page, '#IWComboBox3', 'France');
    await choose(page, '#IWComboBox4', 'Paris');
    const paris = await place(page, '');
    await choose(page, '#IWComboBox3A', 'Algeria');
    await choose(page, '#IWComboBox4A', 'Algiers');
    const algiers = await place(page, 'A');
    assert.notStrictEqual(paris, algiers);
    assert.match(paris, /^48\.5\d{3} N, 2\.\d{4} E$/);
    // Person 1 chooses again after person 2: still France and Paris.
    await choose(page, '#IWComboBox3', 'France');
    await choose(page, '#IWComboBox4', 'Paris');
    assert.strictEqual(await place(page, ''), paris);
    assert.strictEqual(await place(page, 'A'), algiers);
    await choose(page, '#IWComboBox2A', 'Europe');
    await choose(page, '#IWComboBox3A', 'Sweden');
    await choose(page, '#IWComboBox4A', 'Stockholm');
    assert.match(await place(page, 'A'), /^59\.\d{4} N, 18\.\d{4} E$/);
    assert.strictEqual(await place(page, ''), paris);
    // The town list shows the whole entry, coordinates and all.
    assert.match(await page.$eval('#IWComboBox4A', (el) => el.options[el.selectedIndex].text),
      /^Stockholm\s+59N\d{4}\s+18E\d{4}$/);
    assert.deepStrictEqual(page.dialogs, []);
  },

  'a refused field is one alert, and the payment and the fields stay': async (page, url) => {
    await page.goto(url);
    await page.fill('#IWEdit5', 'Ann Field');
    await choose(page, '#IWComboBox2', 'Europe');
    await choose(page, '#IWComboBox3', 'France');
    await choose(page, '#IWComboBox4', 'Paris');
    await page.fill('#IWEdit5A', 'Bob Field');
    await page.fill('#IWEdit4A', '1983');
    await page.selectOption('#IWComboBox1A', '1');
    await page.fill('#IWEdit2A', '31');
    await pay(page, 'Ann Field');
    await click(page, '#IWButton1');
    await alertShown(page, 'Second person: there is no 31 February.');
    assert.ok(!(await page.isDisabled('#IWButton1')), '"Calculate!" is still paid for');
    assert.strictEqual(await page.$('#IWButton7'), null, '"Buy service" stays hidden');
    assert.strictEqual(await page.$('#IWURL2'), null, 'no report link');
    assert.strictEqual(await page.inputValue('#IWEdit2A'), '31');
    assert.strictEqual(await page.inputValue('#IWEdit4A'), '1983');
    assert.strictEqual(await page.inputValue('#IWEdit5'), 'Ann Field');
    assert.match(await place(page, ''), /^48\.5\d{3} N, 2\.\d{4} E$/);

    await page.fill('#IWEdit2A', '29');
    await click(page, '#IWButton1');
    await alertShown(page, 'Second person: there is no 29 February 1983.');
    await page.fill('#IWEdit2A', '28');
    await click(page, '#IWButton1');
    assert.strictEqual(page.dialogs.length, 2, JSON.stringify(page.dialogs));
    await click(page, '#IWURL2');
    assert.strictEqual(await page.title(), 'Synastry report: Ann Field and Bob Field');
    assert.match(await page.textContent('body'), /Place of birth: Paris, 48\u00B05\d'(\d\d")? N, 2\u00B0\d\d'(\d\d")? E/);
  },
};
