// The paragraph under the harmony bar, as a reader sees both in Chromium: for pairs whose bars fall
// in different bands, what the paragraph says of the bar holds for the bar drawn above it.
'use strict';
const assert = require('assert');
const { click, enterPerson, pay } = require('./visitor');

// The harmony bar as drawn (its cells) and the first paragraph a reader meets after it.
function readHarmony() {
  const heading = [...document.querySelectorAll('h2')].find((h) => h.innerText.trim() === 'Harmony and Disharmony');
  if (!heading) return null;
  let scale = heading.nextElementSibling;
  while (scale && !scale.matches('div.scale')) scale = scale.nextElementSibling;
  let paragraph = scale && scale.nextElementSibling;
  while (paragraph && (paragraph.tagName !== 'P' || !paragraph.checkVisibility())) paragraph = paragraph.nextElementSibling;
  const bar = scale ? scale.innerText.replace(/\s+/g, '') : '';
  const cells = /^Disharmony([*_]+)Harmony$/.exec(bar);
  return {
    bar,
    filled: cells ? (cells[1].match(/\*/g) || []).length : -1,
    cells: cells ? cells[1].length : -1,
    text: paragraph ? paragraph.innerText.trim() : '',
  };
}

const Moscow = ['55.45', 'N', '37.37', 'E', '3', 'E'];
const Santiago = ['33.5230', 'S', '70.40', 'W', '4', 'W'];
const Oslo = ['59.55', 'N', '10.45', 'E', '1', 'E'];
const cases = {
  // A score at the top of the low band: 20 of 24 cells, far past the middle, yet the low band.
  'a bar of 20 cells, more easy contacts than hard': [
    { name: 'Adam Harmony', year: '1972', month: 1, day: '14', time: '6:30', typed: Moscow },
    { name: 'Eve Harmony', female: true, year: '1970', month: 8, day: '8', time: '8:08', typed: Oslo },
    'low',
  ],
  'a bar of 23 cells': [
    { name: 'Adam Harmony', year: '1972', month: 1, day: '14', time: '6:30', typed: Moscow },
    { name: 'Eve Harmony', female: true, year: '1990', month: 1, day: '9', time: '4:20', typed: Santiago },
    'middle',
  ],
  'a full bar of the high band': [
    { name: 'Adam Harmony', year: '1988', month: 1, day: '3', time: '11:05', typed: Moscow },
    { name: 'Eve Harmony', female: true, year: '1990', month: 1, day: '9', time: '4:20', typed: Santiago },
    'high',
  ],
};

// What each band's paragraph says of the bar, and the bars it may stand under.
const bands = {
  low: { opening: 'The bar weighs the easy contacts', fits: (filled) => filled >= 1 && filled <= 20 },
  middle: { opening: 'The bar reaches close to Harmony, or all the way', fits: (filled) => filled >= 21 },
  high: { opening: 'The bar is full', fits: (filled, cells) => filled === cells },
};

module.exports = Object.fromEntries(Object.entries(cases).map(([title, [first, second, band]]) => [
  `the harmony text fits ${title}`,
  async (page, url) => {
    await page.goto(url);
    await enterPerson(page, '', first);
    await enterPerson(page, 'A', second);
    await pay(page, 'Harmony Reader');
    await click(page, '#IWButton1');
    await click(page, '#IWURL2');
    const h = await page.evaluate(readHarmony);
    assert.ok(h && h.cells === 24, `a bar of 24 cells under "Harmony and Disharmony": ${h && h.bar}`);
    const said = Object.entries(bands).filter(([, b]) => h.text.startsWith(b.opening)).map(([name]) => name);
    assert.deepStrictEqual(said, [band], `the ${band} band's paragraph under ${h.filled} cells: ${h.text}`);
    assert.ok(bands[band].fits(h.filled, h.cells), `the ${band} paragraph under a bar of ${h.filled} cells: ${h.text}`);
    if (band === 'low') {
      // The low band reaches past the middle of the bar: its text judges no side.
      assert.ok(h.filled > h.cells / 2, `${h.filled} cells`);
      assert.doesNotMatch(h.text, /more demanding than easy/);
    }
    assert.deepStrictEqual(page.dialogs, []);
  },
]));
