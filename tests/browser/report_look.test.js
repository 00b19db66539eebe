// The report as a reader meets it in Chromium, on screen and printed: body text in normal weight,
// a measure of about 70 characters, every heading with something under it, the names and the
// verdicts standing out, a birthplace on every birthplace line, and each person's pronouns.
// With REPORT_SCREENSHOTS set to a folder, the top, middle and end of each report are saved there,
// on screen and as printed.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { click, enterPerson, pay } = require('./visitor');

// What the report shows, read from the rendered page.
function readReport() {
  const shown = (el) => el.checkVisibility();
  const heading = (el) => el.closest('h1,h2,h3,h4,h5,h6');
  // A bar of cells stands in a heading tag for its colour; to a reader it is a figure.
  const isBar = (text) => /[*_]{12}/.test(text);

  // The page in reading order: headings, and everything else as content.
  const items = [];
  const longTexts = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (node.nodeType === Node.ELEMENT_NODE) {
      if (/^H[1-6]$/.test(node.tagName) && shown(node) && node.innerText.trim()) {
        const text = node.innerText.trim();
        items.push(isBar(text) ? { content: text } : { level: +node.tagName[1], text });
      }
      continue;
    }
    const text = node.textContent.trim();
    const parent = node.parentElement;
    if (!text || !shown(parent) || parent.closest('style') || heading(parent)) continue;
    items.push({ content: text });
    if (text.length >= 80) longTexts.push(node);
  }

  // Characters on the longest line of a text node's block, its last line aside.
  const range = document.createRange();
  const longestLine = (node) => {
    const lines = new Map();
    for (let i = 0; i < node.length; i++) {
      range.setStart(node, i);
      range.setEnd(node, i + 1);
      const r = range.getClientRects()[0];
      if (r) lines.set(Math.round(r.top), (lines.get(Math.round(r.top)) || 0) + 1);
    }
    const counts = [...lines.values()];
    counts.pop();
    return Math.max(0, ...counts);
  };

  const weight = (el) => +getComputedStyle(el).fontWeight;
  const verdicts = [...document.querySelectorAll('body *')].filter(
    (el) => el.children.length === 0 && /^(Poor fit|Could be worse|Pretty good|Yes!|Ooh la la!)$/.test(el.textContent.trim()));
  return {
    items,
    longTexts: longTexts.length,
    heavyTexts: longTexts.filter((n) => weight(n.parentElement) !== 400).map((n) => n.textContent.slice(0, 60)),
    measure: Math.max(...longTexts.map(longestLine)),
    verdicts: verdicts.length,
    plainVerdicts: verdicts.filter((el) => weight(el) < 600).length,
    text: document.body.innerText,
  };
}

// The first element whose whole text is the name: bold and larger than the body text.
function nameStandsOut(name) {
  const el = [...document.querySelectorAll('body *')].find((e) => e.children.length === 0 && e.textContent.trim() === name);
  if (!el) return false;
  const style = getComputedStyle(el);
  const body = getComputedStyle([...document.querySelectorAll('p')].find((p) => p.textContent.length >= 200));
  return +style.fontWeight >= 600 && parseFloat(style.fontSize) > parseFloat(body.fontSize);
}

// Headings that stand with nothing under them: followed by a heading of their own level or a
// higher one, or by the end.
function emptyHeadings(items) {
  const empty = [];
  items.forEach((item, i) => {
    if (!item.level) return;
    const next = items[i + 1];
    if (!next || (next.level && next.level <= item.level)) empty.push(`${item.text} -> ${next ? next.text : 'end'}`);
  });
  return empty;
}

const male = /\b(he|him|his|himself)\b/i;
const female = /\b(she|her|hers|herself)\b/i;

async function screenshots(page, name) {
  const folder = process.env.REPORT_SCREENSHOTS;
  if (!folder) return;
  fs.mkdirSync(folder, { recursive: true });
  for (const media of ['screen', 'print']) {
    await page.emulateMedia({ media });
    const height = await page.evaluate(() => document.documentElement.scrollHeight);
    for (const [where, y] of [['top', 0], ['middle', height / 2], ['end', height]]) {
      await page.evaluate((top) => window.scrollTo(0, top), y);
      await page.screenshot({ path: path.join(folder, `${name}-${media}-${where}.png`) });
    }
  }
  await page.emulateMedia({ media: 'screen' });
}

const cases = {
  'a man from the atlas and a woman typed as coordinates': [
    { name: 'Adam Tester', year: '1972', day: '14', time: '6:30', town: ['Russia', 'Moscow', 'Moscow'] },
    { name: 'Eve Tester', female: true, year: '1975', day: '23', time: '7:45',
      typed: ['48.52', 'N', '2.20', 'E', '1', 'E'] },
  ],
  'two women': [
    { name: 'Mia Sample', female: true, year: '1988', day: '3', time: '11:05', town: ['Russia', 'Moscow', 'Moscow'] },
    { name: 'Zoe Sample', female: true, year: '1990', day: '9', time: '4:20', typed: ['33.5230', 'S', '70.40', 'W', '4', 'W'] },
  ],
};
const places = { 'Adam Tester': 'Moscow', 'Eve Tester': "48\u00B052' N, 2\u00B020' E",
                 'Mia Sample': 'Moscow', 'Zoe Sample': "33\u00B052'30\" S, 70\u00B040' W" };

module.exports = Object.fromEntries(Object.entries(cases).map(([title, persons]) => [
  `the report of ${title} reads as a set page`,
  async (page, url) => {
    await page.goto(url);
    await enterPerson(page, '', persons[0]);
    await enterPerson(page, 'A', persons[1]);
    await pay(page, 'Report Reader');
    await click(page, '#IWButton1');
    await page.setViewportSize({ width: 1600, height: 1000 });
    await click(page, '#IWURL2');

    for (const media of ['screen', 'print']) {
      await page.emulateMedia({ media });
      const r = await page.evaluate(readReport);
      assert.ok(r.longTexts >= 100, `${media}: ${r.longTexts} paragraphs of body text`);
      assert.deepStrictEqual(r.heavyTexts, [], `${media}: body text in normal weight`);
      assert.ok(r.measure >= 50 && r.measure <= 80, `${media}: the longest line holds ${r.measure} characters`);
      if (media === 'print') continue;
      assert.deepStrictEqual(emptyHeadings(r.items), [], 'every heading has something under it');
      assert.ok(r.verdicts >= 22 && r.plainVerdicts === 0, `${r.verdicts} verdicts, ${r.plainVerdicts} not bold`);
      for (const p of persons) assert.ok(await page.evaluate(nameStandsOut, p.name), `${p.name} stands out at the top`);

      assert.doesNotMatch(r.text, /Born in\s*($|[.,;:])/m, 'no birthplace line left open');
      const text = r.text;
      const one = text.indexOf('Part One: '), two = text.indexOf('Part Two: '), three = text.indexOf('Part Three: ');
      assert.ok(one > 0 && two > one && three > two, 'the three parts in order');
      // The man comes first when the two differ in sex.
      const [first, second] = persons[0].female && !persons[1].female ? [persons[1], persons[0]] : persons;
      for (const [person, from, to] of [[first, one, two], [second, two, three]]) {
        const part = text.slice(from, to);
        assert.ok(part.startsWith(`Part ${from === one ? 'One' : 'Two'}: ${person.name}`), part.slice(0, 40));
        assert.ok(part.includes(`Place of birth: ${places[person.name]}`), `${person.name}'s birthplace`);
        const wrong = (person.female ? male : female).exec(part);
        assert.strictEqual(wrong && part.slice(Math.max(0, wrong.index - 60), wrong.index + 20), null,
          `${person.name}'s part speaks of ${person.female ? 'her' : 'him'}`);
      }
      const opening = text.slice(0, one);
      assert.ok(!male.test(opening) && !female.test(opening), `the opening speaks of both: ${opening}`);
    }
    await screenshots(page, title.replace(/\W+/g, '-'));
    assert.deepStrictEqual(page.dialogs, []);
  },
]));
