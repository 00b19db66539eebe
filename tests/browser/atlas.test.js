// A town three lists deep in a country that is a region of its own: the country's divisions are the
// second list, and the town chosen there fills coordinates and the zone of the typed date.
'use strict';
const assert = require('assert');
const { choose } = require('./visitor');

// Person 1 born in Springfield, Illinois, in July 2000 (central summer time); person 2 in Mumbai in
// January 1943 (India's war time, an hour ahead).
const births = {
  '': { date: ['2000', '6', '1'], path: ['United States', 'Illinois', 'Springfield'],
        fields: ['39.4806', 'N', '89.3837', 'W', '5.0000', 'W'] },
  A: { date: ['1943', '0', '15'], path: ['India', 'Maharashtra', 'Mumbai'],
       fields: ['19.0422', 'N', '72.5257', 'E', '6.3000', 'E'] },
};

async function selectedText(page, selector) {
  return page.$eval(selector, (el) => el.options[el.selectedIndex].text);
}

module.exports = {
  'picks a town of a state and gets its coordinates and zone': async (page, url) => {
    await page.goto(url);
    for (const [s, birth] of Object.entries(births)) {
      await page.fill(`#IWEdit4${s}`, birth.date[0]);
      await page.selectOption(`#IWComboBox1${s}`, birth.date[1]);
      await page.fill(`#IWEdit2${s}`, birth.date[2]);
      const [region, division, town] = birth.path;
      await choose(page, `#IWComboBox2${s}`, region);
      assert.strictEqual(await selectedText(page, `#IWComboBox2${s}`), region);
      await choose(page, `#IWComboBox3${s}`, division);
      await choose(page, `#IWComboBox4${s}`, town);
      assert.match(await selectedText(page, `#IWComboBox4${s}`), new RegExp(`^${town} `));
      const shown = [];
      for (const [edit, side] of [['IWEdit1', 'IWComboBox12'], ['IWEdit6', 'IWComboBox13'], ['IWEdit7', 'IWComboBox14']])
        shown.push(await page.inputValue(`#${edit}${s}`), await selectedText(page, `#${side}${s}`));
      assert.deepStrictEqual(shown, birth.fields, `fields of ${birth.path.join(' / ')}`);
    }
    assert.deepStrictEqual(page.dialogs, [], 'no alert on the way');
  },
};
