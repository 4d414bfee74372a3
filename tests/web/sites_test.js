// The page's engine tells each line's site and draws the net of one site, under Node.
//
//   node sites_test.js PAGE_DIR
'use strict';
const assert = require('assert');
const path = require('path');

const pageDir = process.argv[2];
const createOrvaneEngine = require(path.resolve(pageDir, 'orvane-engine.js'));
const { loadOrvaneEngine } = require(path.resolve(pageDir, 'orvane-binding.js'));

const book = [
  '120 30 45 20 N',
  '# site North quarry',
  '# bedding 90/30',
  '90 60 90 60 N',
  '90 60 90 60 N',
  '#Site: B',
  '# bedding 270/0',
  '200 60 250 40 D',
].join('\n');

loadOrvaneEngine(createOrvaneEngine).then((engine) => {
  const run = engine.convert(book, { untilting: '100', firstSite: 'ridge' });
  assert.deepStrictEqual(run.sites, ['ridge', 'North quarry', 'B']);
  assert.deepStrictEqual([...run.lineSites], [0, 1, 1, 1, 1, 2, 2, 2]);
  // The site's bedding untilts the lines below it; the first line has none.
  assert.deepStrictEqual(run.output.split('\n').slice(0, 4),
    ['# error in bedding dip data [120 30 45 20 N]', '# site North quarry', '# bedding 90/30',
      '  90 30  90 30 N ']);
  engine.netSite(1);
  assert.deepStrictEqual(engine.netCounts(), { faults: 2, skipped: 6 });
  engine.netSite(-1);
  assert.deepStrictEqual(engine.netCounts(), { faults: 3, skipped: 5 });
  // Typed text without site lines is all "typed input".
  const typed = engine.convert('120 30 45 20 N\n');
  assert.deepStrictEqual(typed.sites, ['typed input']);
  // A spreadsheet's site column: its lines, converted as read, are in their sites; edited,
  // they are typed text again.
  const csv = 'site,dip_direction,dip,trend,plunge,sense\nA1,120,30,45,20,N\nA2,210,60,215,60,R\n';
  const read = engine.readFile(new TextEncoder().encode(csv), 'beds.csv',
    { surfaceData: true, lineationData: true, senseData: true }, 0, '');
  assert.strictEqual(read.kind, 'translated');
  const opened = engine.convert(read.text, { firstSite: 'beds' });
  assert.deepStrictEqual(opened.sites, ['beds', 'A1', 'A2']);
  const edited = engine.convert(read.text + '\n', { firstSite: 'beds' });
  assert.deepStrictEqual(edited.sites, ['beds']);
  console.log('web sites: passed');
}).catch((error) => {
  console.error(`FAIL web sites: ${error.message}`);
  process.exit(1);
});
