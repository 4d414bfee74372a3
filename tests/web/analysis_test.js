// The page's engine analyses a run's sites byte for byte as the converter's --analysis
// does, and draws each plot kind as its --plot does, under Node.
//
//   node analysis_test.js PAGE_DIR ORVANE_CONVERT EXAMPLES_DIR WORK_DIR
'use strict';
const assert = require('assert');
const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');

const [pageDir, convert, examples, work] = process.argv.slice(2);
const createOrvaneEngine = require(path.resolve(pageDir, 'orvane-engine.js'));
const { loadOrvaneEngine, PLOT_KINDS } = require(path.resolve(pageDir, 'orvane-binding.js'));

fs.mkdirSync(work, { recursive: true });

// The converter's analysis of `file` with `args`, as bytes read back as UTF-8 (a run
// with unreadable lines exits with 1).
function converterAnalysis(file, name, args, status = 0) {
  const out = path.join(work, name);
  const run = spawnSync(convert, [...args, '--analysis', out, '-o', path.join(work, 'lines.fdt'), file]);
  assert.strictEqual(run.status, status, run.stderr.toString());
  return fs.readFileSync(out, 'utf8');
}

// A site that comes back after another (one site in the analysis, its faults in input
// order), an unreadable line, a fault without sense (left out), bedding untilted.
const mixed = [
  '# site east',
  '# bedding 100/20',
  '276 37 241 32 N', '242 34 231 33 N', '105 45  88 43 N', '283 29 254 26 N',
  '# site west',
  '# bedding 280/10',
  '186 59 230 50 N', '359 71  59 56 N', '145 55 193 44 R', '169 50 206 43 N',
  'not a measurement',
  '# site east',
  '# bedding 100/20',
  '282 65 214 39 S', '288 27 260 24 N', '109 52  86 50', '268 17 242 15 N',
  '# site west',
  '# bedding 280/10',
  '202 41 215 40 N',
].join('\n') + '\n';

loadOrvaneEngine(createOrvaneEngine).then((engine) => {
  const threeSites = path.join(examples, 'three-sites.txt');
  const book = fs.readFileSync(threeSites, 'utf8');
  const run = engine.convert(book, { firstSite: 'three-sites' });
  assert.strictEqual(run.stopped, false);

  // The converter's defaults, and the same bytes.
  const defaults = engine.analysisDefaults();
  const analysis = engine.analyse();
  assert.strictEqual(analysis.json, converterAnalysis(threeSites, 'three.json', []));
  assert.deepStrictEqual(analysis.report.sites.map((s) => s.site), ['quarry', 'road-cut', 'thrust-front']);
  assert.ok(analysis.report.sites[0].stress.michael.confidence.resamples === defaults.bootstrap);

  // Options: resamples, seed, left-out lines; the text report too.
  const options = { bootstrap: 50, seed: '18446744073709551615', exclude: '9,12-14' };
  const chosen = engine.analyse(options);
  const args = ['--bootstrap', '50', '--seed', options.seed, '--exclude', options.exclude];
  assert.strictEqual(chosen.json, converterAnalysis(threeSites, 'chosen.json', args));
  assert.strictEqual(chosen.text, converterAnalysis(threeSites, 'chosen.txt', args));
  assert.deepStrictEqual(chosen.report.sites[0].left_out.map((l) => l.line), [9, 12, 13, 14]);

  // Sites that come back, errors and bedding, as the converter groups them.
  const mixedFile = path.join(work, 'mixed.txt');
  fs.writeFileSync(mixedFile, mixed);
  engine.convert(mixed, { untilting: '100', firstSite: 'mixed' });
  const grouped = engine.analyse({ bootstrap: 20 });
  assert.strictEqual(grouped.json,
    converterAnalysis(mixedFile, 'mixed.json', ['--untilting', '100', '--bootstrap', '20'], 1));
  assert.deepStrictEqual(grouped.report.sites.map((s) => [s.site, s.faults]), [['east', 7], ['west', 5]]);

  // Unreadable options are refused and leave the last analysis alone.
  assert.deepStrictEqual(engine.analyse({ exclude: '14-12' }), { error: 'exclude' });
  assert.deepStrictEqual(engine.analyse({ exclude: '3 ,4' }), { error: 'exclude' });
  assert.deepStrictEqual(engine.analyse({ seed: '-1' }), { error: 'seed' });
  assert.deepStrictEqual(engine.analyse({ seed: '18446744073709551616' }), { error: 'seed' });

  // Each kind of plot of the second site, and the grid; its site in every title.
  engine.convert(book, { firstSite: 'three-sites' });
  engine.analyse();
  const titles = {
    stress: 'Stress axes', kinematics: 'P and T axes', dihedra: 'Right dihedra',
    hoeppener: 'Hoeppener plot', misfit: 'Misfit', mohr: 'Mohr diagram',
  };
  for (const kind of PLOT_KINDS) {
    const svg = engine.analysisPlotSvg({ site: 1, kind, method: 'iterative' });
    assert.ok(svg && svg.startsWith('<?xml') && svg.includes('<svg'), kind);
    assert.ok(svg.includes(`>road-cut: ${titles[kind]}</text>`), `${kind}: its title`);
  }
  const grid = engine.analysisPlotSvg({ site: 2, kind: 'all' });
  for (const kind of PLOT_KINDS) {
    assert.ok(grid.includes(`>thrust-front: ${titles[kind]}</text>`), `grid: ${kind}`);
  }
  // The same bytes as the converter's --plot of that site alone.
  for (const [kind, method] of [['mohr', 'iterative'], ['all', 'angelier']]) {
    const svg = path.join(work, `${kind}.svg`);
    const drawn = spawnSync(convert, ['--plot', svg, '--plot-method', method, '--site', 'road-cut',
      ...(kind === 'all' ? [] : ['--plot-kind', kind]), '-o', path.join(work, 'lines.fdt'), threeSites]);
    assert.strictEqual(drawn.status, 0, drawn.stderr.toString());
    assert.strictEqual(engine.analysisPlotSvg({ site: 1, kind, method }), fs.readFileSync(svg, 'utf8'), kind);
  }
  assert.strictEqual(engine.analysisPlotSvg({ site: 3 }), null);
  assert.strictEqual(engine.analysisPlotSvg({ site: 0, kind: 'rose' }), null);
  console.log('web analysis: passed');
}).catch((error) => {
  console.error(`FAIL web analysis: ${error.message}`);
  process.exit(1);
});
