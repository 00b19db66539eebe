// What a visitor does on the service's pages, for the tests that follow a visitor's road.
'use strict';
const assert = require('assert');

// Clicks a control that posts the page and waits for the page that comes back.
async function click(page, selector) {
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click(selector)]);
}

// Chooses the first entry of a list that posts on change whose text starts with the label (the
// first entry at all without a label) and waits for the page that comes back.
async function choose(page, selector, label) {
  const value = await page.$eval(selector, (el, wanted) => {
    for (const o of el.options) if (o.value !== '-1' && (!wanted || o.text.trim().startsWith(wanted))) return o.value;
    return null;
  }, label || '');
  assert.ok(value !== null, `${selector} offers ${label || 'nothing'}`);
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.selectOption(selector, value)]);
}

// "Buy service", then a card the payment page accepts: back on the main page with "Calculate!".
async function pay(page, holder) {
  await click(page, '#IWButton7');
  await page.fill('#IWEdit1', '4111 1111 1111 1111');
  await page.fill('#IWEdit2', '123');
  await page.fill('#IWEdit4', holder);
  await click(page, '#IWButton1');
}

// Waits for the page to have shown the alert with that text.
async function alertShown(page, text) {
  for (let i = 0; i < 50 && !page.dialogs.includes(text); i++) await page.waitForTimeout(100);
  assert.ok(page.dialogs.includes(text), `alert "${text}" (seen: ${JSON.stringify(page.dialogs)})`);
}

// One person's fields (suffix '' or 'A'): name, sex, year, month (1..12, when given), day, time with
// AM (PM when pm is set), and the birthplace, either from the atlas (town: region, country, town) or
// typed (typed: latitude, N or S, longitude, E or W, zone, E or W).
async function enterPerson(page, suffix, person) {
  await page.fill(`#IWEdit5${suffix}`, person.name);
  await page.selectOption(`#IWComboBox5${suffix}`, person.female ? '0' : '1');
  await page.fill(`#IWEdit4${suffix}`, person.year);
  if (person.month) await page.selectOption(`#IWComboBox1${suffix}`, String(person.month - 1));
  await page.fill(`#IWEdit2${suffix}`, person.day);
  await page.fill(`#IWEdit3${suffix}`, person.time);
  await page.selectOption(`#IWComboBox8${suffix}`, person.pm ? '1' : '0');
  if (person.town) {
    await choose(page, `#IWComboBox2${suffix}`, person.town[0]);
    await choose(page, `#IWComboBox3${suffix}`, person.town[1]);
    await choose(page, `#IWComboBox4${suffix}`, person.town[2]);
  } else {
    const [lat, latSide, lon, lonSide, zone, zoneSide] = person.typed;
    const side = { N: '0', S: '1', E: '0', W: '1' };
    await page.fill(`#IWEdit1${suffix}`, lat);
    await page.selectOption(`#IWComboBox12${suffix}`, side[latSide]);
    await page.fill(`#IWEdit6${suffix}`, lon);
    await page.selectOption(`#IWComboBox13${suffix}`, side[lonSide]);
    await page.fill(`#IWEdit7${suffix}`, zone);
    await page.selectOption(`#IWComboBox14${suffix}`, side[zoneSide]);
  }
}

module.exports = { click, choose, pay, alertShown, enterPerson };
