// The main page in a real browser: title, both persons' blocks, and the atlas pickers filling
// latitude, longitude and zone.
'use strict';
const assert = require('assert');
const { choose } = require('./visitor');

async function optionCount(page, selector) {
  return page.$eval(selector, (el) => Array.from(el.options).filter((o) => o.value !== '-1').length);
}

const packed = /^\d+\.\d{4}$/;

// A birthplace per person that the shipped atlas knows, with its sides of the equator, of
// Greenwich and of the zone.
const places = {
  '': { region: 'Americas', country: 'Peru', town: 'Lima', sides: ['S', 'W', 'W'] },
  A: { region: 'Russia', country: 'Moscow', town: 'Moscow', sides: ['N', 'E', 'E'] },
};

module.exports = {
  'shows the title and both persons': async (page, url) => {
    await page.goto(url);
    assert.strictEqual(await page.title(), 'Hallard Synastry Report');
    assert.strictEqual((await page.textContent('#IWRectangle1')).trim(),
      'An Astrological Perspective on the Relationship');
    assert.match(await page.textContent('#IWLabel9'), /First person/);
    assert.match(await page.textContent('#IWLabel16'), /Second person/);
    for (const s of ['', 'A']) {
      assert.strictEqual(await page.inputValue(`#IWEdit5${s}`), 'Your Name');
      assert.ok((await optionCount(page, `#IWComboBox2${s}`)) > 0, 'regions listed');
      assert.strictEqual(await optionCount(page, `#IWComboBox3${s}`), 0);
    }
    assert.strictEqual(await page.inputValue('#IWEdit4A'), '2006');
    assert.ok(await page.isDisabled('#IWButton1'), '"Calculate!" starts disabled');
    assert.ok(await page.isVisible('#IWButton7'), '"Buy service" is shown');
  },

  'picks region, country and town for each person': async (page, url) => {
    await page.goto(url);
    for (const s of ['', 'A']) {
      const place = places[s];
      await choose(page, `#IWComboBox2${s}`, place.region);
      assert.ok((await optionCount(page, `#IWComboBox3${s}`)) > 0, 'countries listed');
      await choose(page, `#IWComboBox3${s}`, place.country);
      assert.ok((await optionCount(page, `#IWComboBox4${s}`)) > 0, 'towns listed');
      await choose(page, `#IWComboBox4${s}`, place.town);
      for (const field of ['IWEdit1', 'IWEdit6', 'IWEdit7'])
        assert.match(await page.inputValue(`#${field}${s}`), packed, `${field}${s} filled`);
      const sides = [];
      for (const list of ['IWComboBox12', 'IWComboBox13', 'IWComboBox14'])
        sides.push(await page.$eval(`#${list}${s}`, (el) => el.options[el.selectedIndex].text));
      assert.deepStrictEqual(sides, place.sides, `sides of ${place.town}`);
    }
    // Person 1's choice stays while person 2 picks.
    assert.notStrictEqual(await page.inputValue('#IWComboBox4'), '-1');
    assert.deepStrictEqual(page.dialogs, [], 'no alert on the way');
  },
};
