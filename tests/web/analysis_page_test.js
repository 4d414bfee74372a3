// The page's Analysis panel in headless Chromium: a field book of three sites opened
// and converted, the JSON and text it exports byte for byte as orvane-convert
// --analysis writes them, the table of the sites, each plot kind drawn with its title,
// the plot exported as the SVG on the page, left-out lines, refused options, and the
// panel out of date after an edit. Leaves a screenshot of the panel in the build tree.
//
//   node analysis_page_test.js --page build/web/index.html --convert build/bin/orvane-convert
//        --examples examples --out DIR
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const arg = (name) => {
  const i = process.argv.indexOf('--' + name);
  if (i < 0 || i + 1 >= process.argv.length) throw new Error(`--${name} is missing`);
  return path.resolve(process.argv[i + 1]);
};
const pageFile = arg('page');
const convertTool = arg('convert');
const examples = arg('examples');
const outDir = arg('out');

let failed = 0;
function check(ok, what, detail) {
  if (!ok) ++failed;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${ok || detail === undefined ? '' : '\n     ' + detail}`);
}

// orvane-convert's analysis of `file` with `args`, as text.
function converterAnalysis(file, name, args = []) {
  const out = path.join(outDir, name);
  const run = spawnSync(convertTool, [...args, '--analysis', out, '-o', path.join(outDir, 'analysis-lines.fdt'), file]);
  if (run.status !== 0) throw new Error(`orvane-convert: ${run.stderr}`);
  return fs.readFileSync(out, 'utf8');
}

// What the page offers to download on a click of `selector`: { name, text }. The
// page makes a blob's address and clicks a link to it; both are caught here and the
// blob read.
async function exported(page, selector) {
  await page.evaluate(() => {
    window.lastDownload = null;
    const blobs = new Map();
    const make = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      const url = make(blob);
      blobs.set(url, blob);
      return url;
    };
    HTMLAnchorElement.prototype.click = function () {
      window.lastDownload = blobs.get(this.href).text().then((text) => ({ name: this.download, text }));
    };
  });
  await page.click(selector);
  return page.evaluate(() => window.lastDownload);
}

const status = (page) => page.$eval('#analysis-status', (el) => el.textContent);

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'orvane-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1400, height: 900 });
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => {
      if (m.type() === 'error') errors.push(m.text());
    });
    await page.goto('file://' + pageFile);
    await page.waitForSelector('html[data-engine="ready"]', { timeout: 20000 });

    // Opened and converted as a person does; the analysis follows the run.
    const threeSites = path.join(examples, 'three-sites.txt');
    await (await page.$('#file-input')).uploadFile(threeSites);
    await page.waitForFunction(() => document.getElementById('input').lineEditor.text.length > 0, { timeout: 10000 });
    await page.click('#convert');
    await page.waitForFunction(() => document.querySelectorAll('#analysis-rows tr').length > 0, { timeout: 20000 });
    check((await status(page)) === '3 sites, 48 faults analysed.', 'the run is analysed', await status(page));

    const json = await exported(page, '#export-analysis-json');
    const expectedJson = converterAnalysis(threeSites, 'three-sites-analysis.json');
    check(json.text === expectedJson, 'the exported JSON is the converter\'s --analysis byte for byte',
      `page ${json.text.length} bytes, orvane-convert ${expectedJson.length}`);
    check(json.name === 'three-sites-analysis.json', 'the JSON is named after the file', json.name);
    const text = await exported(page, '#export-analysis-text');
    check(text.text === converterAnalysis(threeSites, 'three-sites-analysis.txt') &&
      text.name === 'three-sites-analysis.txt', 'the exported text report is the converter\'s', text.name);
    const csv = await exported(page, '#export-analysis-csv');
    const expectedCsv = converterAnalysis(threeSites, 'three-sites-analysis.csv');
    check(csv.text === expectedCsv && csv.name === 'three-sites-analysis.csv' && expectedCsv.split('\n').length > 40,
      'the exported CSV of the per-fault values is the converter\'s byte for byte', `${csv.name}: ${csv.text.slice(0, 200)}`);

    // The table: each site once with its faults, a row per method, values of the JSON.
    const report = JSON.parse(expectedJson);
    const table = await page.evaluate(() => [...document.querySelectorAll('#analysis-rows tr')].map((tr) =>
      [...tr.cells].map((td) => td.textContent)));
    const sites = await page.evaluate(() => [...document.querySelectorAll('#analysis-rows tr.site-first')].map((tr) =>
      [...tr.cells].slice(0, 3).map((td) => td.textContent)));
    check(JSON.stringify(sites) === JSON.stringify(report.sites.map((s) => [s.site, String(s.faults), String(s.left_out.length)])),
      'the table shows the three sites with their faults', JSON.stringify(sites));
    check(table.length === 9, 'a row per site and method', table.length);
    // Whole degrees, trend in three digits: 149.91/0.71 with a cone of 7.04 is "150/01 ±7°".
    const michael = report.sites[1].stress.michael;
    const row = table[3];
    const expectedRow = ['michael', '150/01 ±7°', '286/89 ±8°', '060/01 ±6°', '0.57', 'pure strike-slip',
      '150°', '1.7°', 'φ 0.50–0.68, 1000 resamples'];
    check(JSON.stringify(row.slice(3)) === JSON.stringify(expectedRow) && michael.sigma1.trend === 149.91 &&
      michael.confidence.sigma1 === 7.04, 'the second site\'s michael row holds the JSON\'s values, rounded',
      JSON.stringify(row) + ' ' + JSON.stringify(michael));
    check(table[4][0] === 'angelier' && table[4][8] === '' && !table[4][1].includes('±'),
      'angelier has no confidence', JSON.stringify(table[4]));
    // Every cell is the engine's, the text the desktop program's table shows (rounded once
    // from the full values, never again from the JSON's two decimals): the same run in a
    // second engine gives the rows, here in the page's order of columns.
    const engineRows = await page.evaluate(async (book) => {
      const engine = await window.OrvaneBinding.loadOrvaneEngine(window.createOrvaneEngine);
      engine.convert(book, { firstSite: 'three-sites' });
      return engine.analyse().table.map((r, i) => {
        const [site, method, faults, leftOut, ...values] = r.cells;
        const shown = r.computed ? values : [values[0]];
        return i % 3 === 0 ? [site, faults, leftOut, method, ...shown] : [method, ...shown];
      });
    }, fs.readFileSync(threeSites, 'utf8'));
    check(JSON.stringify(table) === JSON.stringify(engineRows), 'the table\'s texts are the engine\'s table cells',
      JSON.stringify(table[0]) + ' ' + JSON.stringify(engineRows[0]));

    // One plot per kind, each an SVG on the page with its title.
    const titles = {
      stress: 'Stress axes', kinematics: 'P and T axes', dihedra: 'Right dihedra',
      hoeppener: 'Hoeppener plot', misfit: 'Misfit', mohr: 'Mohr diagram',
    };
    await page.select('#analysis-site', '1');
    for (const [kind, title] of Object.entries(titles)) {
      await page.select('#analysis-kind', kind);
      const drawn = await page.$eval('#analysis-plot', (el) => ({
        svg: el.querySelector('svg') !== null,
        texts: [...el.querySelectorAll('svg text')].map((t) => t.textContent),
        width: el.querySelector('svg') ? el.querySelector('svg').getBoundingClientRect().width : 0,
      }));
      check(drawn.svg && drawn.texts.includes(`road-cut: ${title}`) && drawn.width > 100,
        `the ${kind} plot is drawn with its title`, JSON.stringify(drawn.texts.slice(0, 3)));
    }
    // The plot exported is the one shown, as the converter draws it.
    await page.select('#analysis-kind', 'mohr');
    await page.select('#analysis-method', 'angelier');
    const svg = await exported(page, '#export-plot-svg');
    const svgFile = path.join(outDir, 'road-cut-mohr.svg');
    spawnSync(convertTool, ['--plot', svgFile, '--plot-kind', 'mohr', '--plot-method', 'angelier', '--site', 'road-cut',
      '-o', path.join(outDir, 'analysis-lines.fdt'), threeSites]);
    const shownSvg = await page.$eval('#analysis-plot svg', (el) => el.querySelectorAll('text').length);
    check(svg.name === 'three-sites-road-cut-mohr.svg' && svg.text === fs.readFileSync(svgFile, 'utf8') && shownSvg > 0,
      'Export plot SVG writes the plot shown, as orvane-convert --plot draws it', svg.name);

    // The fault of the caret's line is drawn emphasised over the plot, by the engine alone
    // (the plot stays); a fault of another site is not on this site's plot.
    await page.select('#analysis-kind', 'hoeppener');
    const caretOn = (line) => page.$eval('#input', (el, i) => {
      el.lineEditor.selectLine(i);
      el.blur();
      el.focus();
    }, line);
    const overlay = () => page.$eval('#analysis-plot', (el) => {
      const o = el.querySelector('svg.analysis-emphasis');
      if (!o) return null;
      const p = el.querySelector('svg:not(.analysis-emphasis)').getBoundingClientRect();
      const r = o.getBoundingClientRect();
      return {
        group: o.querySelector('g.emphasis') !== null, strong: o.querySelectorAll('[stroke="#cc0066"]').length,
        over: r.left === p.left && r.top === p.top && r.width === p.width, svgs: el.querySelectorAll('svg').length,
      };
    });
    const plotBefore = await page.$('#analysis-plot svg');
    await caretOn(report.sites[1].faults_detail[0].line - 1);
    const over = await overlay();
    check(over !== null && over.group && over.strong >= 2 && over.over && over.svgs === 2,
      'the caret on a road-cut fault\'s line emphasises it over the plot', JSON.stringify(over));
    check(await page.evaluate((before) => document.querySelector('#analysis-plot svg') === before, plotBefore),
      'the plot itself is not drawn again for an emphasis');
    await caretOn(report.sites[0].faults_detail[0].line - 1);
    check((await overlay()) === null, 'a quarry fault\'s line emphasises nothing on road-cut\'s plot');

    // A click on a row chooses its site and method.
    await page.click('#analysis-rows tr[data-site="2"][data-method="iterative"] td:last-child');
    const chosen = await page.evaluate(() => [document.getElementById('analysis-site').value,
      document.getElementById('analysis-method').value]);
    check(JSON.stringify(chosen) === '["2","iterative"]', 'a click on a row chooses its site and method', JSON.stringify(chosen));

    // Left-out lines, resamples and seed, as --exclude, --bootstrap and --seed.
    await page.$eval('#analysis-bootstrap', (el) => { el.value = '40'; });
    await page.$eval('#analysis-seed', (el) => { el.value = '7'; });
    await page.type('#analysis-exclude', '9,12-14');
    check(await page.$eval('#analysis-stale', (el) => !el.hidden), 'changed options mark the analysis out of date');
    await page.click('#analyse');
    const left = await exported(page, '#export-analysis-json');
    check(left.text === converterAnalysis(threeSites, 'left-out.json', ['--bootstrap', '40', '--seed', '7', '--exclude', '9,12-14']),
      'lines left out, resamples and seed give the converter\'s JSON');
    const leftCsv = await exported(page, '#export-analysis-csv');
    check(leftCsv.text === converterAnalysis(threeSites, 'left-out.csv', ['--bootstrap', '40', '--seed', '7', '--exclude', '9,12-14']),
      'and the converter\'s CSV, the lines left out listed as excluded');
    const leftCell = await page.$eval('#analysis-rows tr', (tr) => tr.cells[2].textContent);
    check(leftCell === '4' && await page.$eval('#analysis-stale', (el) => el.hidden), 'the table counts the four left out', leftCell);

    // Refused options name what is wrong and keep the analysis.
    await page.$eval('#analysis-exclude', (el) => { el.value = '14-12'; });
    await page.click('#analyse');
    check((await status(page)) === 'Leave out lines "14-12": give line numbers and ranges, e.g. 12,15-18.',
      'a range that runs backwards is refused', await status(page));
    await page.$eval('#analysis-exclude', (el) => { el.value = ''; });
    await page.$eval('#analysis-seed', (el) => { el.value = '-3'; });
    await page.click('#analyse');
    check((await status(page)) === 'Seed "-3": give a whole number from 0 to 18446744073709551615.',
      'a negative seed is refused', await status(page));
    await page.$eval('#analysis-seed', (el) => { el.value = '20260113'; });
    await page.$eval('#analysis-bootstrap', (el) => { el.value = '1000'; });
    await page.$eval('#analysis-exclude', (el) => { el.value = ''; });
    await page.click('#analyse');

    // An edit of the input marks the panel out of date until the next Convert.
    await page.focus('#input');
    await page.keyboard.press('End');
    await page.keyboard.type(' ');
    check(await page.$eval('#analysis-stale', (el) => !el.hidden), 'an edited input marks the analysis out of date');
    await page.click('#convert');
    check(await page.$eval('#analysis-stale', (el) => el.hidden), 'Convert brings it up to date');

    // The grid of every kind, at the width of the panel.
    await page.select('#analysis-kind', 'all');
    const grid = await page.$eval('#analysis-plot svg', (el) => ({
      titles: [...el.querySelectorAll('text')].filter((t) => t.textContent.startsWith('thrust-front: ')).length,
      width: Math.round(el.getBoundingClientRect().width),
      frame: Math.round(el.parentElement.getBoundingClientRect().width),
    }));
    check(grid.titles === 6 && grid.width <= grid.frame, 'all plots of a site in a grid that fits the panel', JSON.stringify(grid));

    // The panel as a geologist sees it: the table and the stress axes of one site.
    await page.select('#analysis-site', '0');
    await page.select('#analysis-method', 'michael');
    await page.select('#analysis-kind', 'stress');
    await page.setViewport({ width: 1300, height: 900 });
    const panel = await page.$('#analysis-section');
    await panel.screenshot({ path: path.join(outDir, 'page-analysis.png') });

    // A spreadsheet's faults by the file's lines, as the converter numbers them (a title
    // above the header, a comment over two lines): the same JSON, and its --exclude.
    const cliff = path.join(outDir, 'cliff.csv');
    fs.writeFileSync(cliff, 'Cliff above the quarry\ndip_direction,dip,trend,plunge,sense,comment\n' +
      '276,37,241,32,N,"striae\nclear"\n242,34,231,33,N,\n105,45,88,43,N,\n283,29,254,26,N,\n' +
      '276,37,241,32,R,opposite\n186,59,230,50,N,\n359,71,59,56,N,\n145,55,193,44,N,\n169,50,206,43,N,\n' +
      '288,27,260,24,N,\n');
    await page.$eval('#analysis-exclude', (el) => { el.value = ''; });
    await page.$eval('#analysis-bootstrap', (el) => { el.value = '1000'; });
    await page.$eval('#analysis-seed', (el) => { el.value = '20260113'; });
    await (await page.$('#file-input')).uploadFile(cliff);
    await page.waitForFunction(() => {
      const text = document.getElementById('input').lineEditor.text;
      return text.includes('opposite') && text.split('\n').length < 20;
    }, { timeout: 10000 });
    await page.click('#convert');
    await page.waitForFunction(() => document.getElementById('analysis-status').textContent.startsWith('1 site, 10 faults'),
      { timeout: 20000 });
    const cliffJson = await exported(page, '#export-analysis-json');
    const cliffExpected = converterAnalysis(cliff, 'cliff.json');
    check(cliffJson.text === cliffExpected && cliffExpected.includes('"faults_detail":[{"line":3,'),
      'a spreadsheet\'s faults are numbered by the file\'s lines, the converter\'s JSON', cliffJson.text.slice(0, 300));
    await page.type('#analysis-exclude', '8');
    await page.click('#analyse');
    const cliffLeft = await exported(page, '#export-analysis-json');
    check(cliffLeft.text === converterAnalysis(cliff, 'cliff-8.json', ['--exclude', '8']) &&
      cliffLeft.text.includes('{"line":8,"reason":"excluded"}'), 'leaving out its line 8 is the converter\'s --exclude 8',
      cliffLeft.text.slice(0, 300));
    await page.$eval('#analysis-exclude', (el) => { el.value = ''; });

    // Three faults (in the opened file's site): the methods that need four say so across
    // their row; angelier runs.
    await page.$eval('#input', (el) => {
      el.lineEditor.text = '276 37 241 32 N\n242 34 231 33 N\n105 45 88 43 N\n';
    });
    await page.click('#convert');
    await page.waitForFunction(() => document.getElementById('analysis-status').textContent.startsWith('1 site, 3 faults'),
      { timeout: 10000 });
    const few = await page.evaluate(() => [...document.querySelectorAll('#analysis-rows tr')].map((tr) =>
      [...tr.cells].map((td) => [td.textContent, td.colSpan])));
    check(few.length === 3 && few[0][0][0] === 'cliff' &&
      JSON.stringify(few[0].slice(3)) === '[["michael",1],["needs at least 4 faults on distinct planes",8]]' &&
      few[1].length === 9 && JSON.stringify(few[2][1]) === '["needs at least 4 faults on distinct planes",8]',
    'a method that cannot be computed gives its reason across the row', JSON.stringify(few));
    check(errors.length === 0, 'no script errors', errors.join('\n'));
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(failed === 0 ? 'web analysis page: passed' : `web analysis page: ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(`FAIL web analysis page: ${error.stack}`);
  process.exit(1);
});
