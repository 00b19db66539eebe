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

module.exports = { click, choose, pay, alertShown };
