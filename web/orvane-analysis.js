// The page's Analysis panel: the analysis of the last completed run's sites, made by
// the engine as the converter's --analysis makes it (the same JSON and text report),
// a table of the sites and methods, and the plots of one site drawn as SVG.
// orvane-page.js hands each completed run over with the event "orvane-run" and tells
// when the input or the settings changed since with "orvane-stale".
(function () {
  'use strict';

  const $ = (id) => document.getElementById(id);

  // Runs of more converted faults than this are analysed when asked: the bootstrap of a
  // large site takes the page seconds.
  const ANALYSIS_FAULT_LIMIT = 5000;
  const METHOD_NAMES = { michael: 'Michael', angelier: 'Angelier', iterative: 'Iterative' };

  let page = null; // { engine, download, runId, source, faults } of the last completed run
  let analysis = null; // { runId, json, text, report, options } of the analysis shown

  function say(id, text) {
    $(id).textContent = text;
  }

  function cell(row, text, className) {
    const td = document.createElement('td');
    td.textContent = text;
    if (className) td.className = className;
    row.append(td);
    return td;
  }

  // One row per site and method, the cells as the engine writes them for the desktop
  // program's table too (rounded once from the full values, never from the JSON's);
  // the site's first cells span its three rows. A click on a row shows that site's
  // plots.
  function fillTable(table) {
    const rows = table.map((row, i) => {
      const [site, method, faults, leftOut, ...values] = row.cells;
      const index = Math.floor(i / 3);
      const tr = document.createElement('tr');
      tr.dataset.site = String(index);
      tr.dataset.method = method;
      if (i % 3 === 0) {
        tr.className = 'site-first';
        cell(tr, site, 'site-name').rowSpan = 3;
        cell(tr, faults, 'number').rowSpan = 3;
        cell(tr, leftOut, 'number').rowSpan = 3;
      }
      cell(tr, method);
      if (!row.computed) {
        cell(tr, values[0], 'reason').colSpan = values.length;
      } else {
        const classes = ['axis', 'axis', 'axis', 'number', '', 'number', 'number', ''];
        values.forEach((text, k) => cell(tr, text, classes[k]));
      }
      tr.addEventListener('click', () => {
        $('analysis-site').value = String(index);
        $('analysis-method').value = method;
        showPlot();
      });
      return tr;
    });
    $('analysis-rows').replaceChildren(...rows);
  }

  function offerSites(report) {
    const select = $('analysis-site');
    const shown = select.selectedOptions.length > 0 ? select.selectedOptions[0].textContent : null;
    select.replaceChildren(...report.sites.map((site, i) => new Option(site.site, String(i))));
    const again = [...select.options].find((option) => option.textContent === shown);
    if (again) select.value = again.value;
  }

  function markChosen() {
    const site = $('analysis-site').value;
    const method = $('analysis-method').value;
    for (const tr of $('analysis-rows').rows) {
      tr.classList.toggle('chosen-site', tr.dataset.site === site);
      tr.classList.toggle('chosen', tr.dataset.site === site && tr.dataset.method === method);
    }
  }

  function projection() {
    return $('net-equal-angle').checked ? 'equal-angle' : 'equal-area';
  }

  function plotChoice() {
    return {
      site: Number($('analysis-site').value),
      kind: $('analysis-kind').value,
      method: $('analysis-method').value,
      projection: projection(),
    };
  }

  // The fault the pointer or the caret is on (orvane-page.js tells its output line with
  // "orvane-emphasis"), drawn emphasised over the plot by the engine alone: the plot,
  // whose contours take a while, stays.
  let emphasisLine = null;
  function showEmphasis() {
    const frame = $('analysis-plot');
    const old = frame.querySelector('svg.analysis-emphasis');
    if (old) old.remove();
    if (!analysis || emphasisLine === null || !frame.querySelector('svg')) return;
    const svg = page.engine.analysisEmphasisSvg(plotChoice(), emphasisLine);
    if (svg === null) return;
    const drawing = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
    const overlay = document.importNode(drawing, true);
    overlay.classList.add('analysis-emphasis');
    overlay.setAttribute('aria-hidden', 'true');
    frame.append(overlay);
  }
  document.addEventListener('orvane-emphasis', (event) => {
    emphasisLine = event.detail.line;
    showEmphasis();
  });

  // The chosen plot, drawn by the engine, put into the page as the SVG it is.
  function showPlot() {
    const frame = $('analysis-plot');
    markChosen();
    if (!analysis || analysis.report.sites.length === 0) {
      frame.replaceChildren();
      frame.setAttribute('aria-label', analysis ? 'No site with converted faults' : 'No analysis yet');
      $('export-plot-svg').disabled = true;
      return;
    }
    const choice = plotChoice();
    const svg = page.engine.analysisPlotSvg(choice);
    if (svg === null) {
      frame.replaceChildren();
      say('analysis-export-status', 'Could not draw the plot: not enough memory.');
      return;
    }
    const drawing = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
    frame.replaceChildren(document.importNode(drawing, true));
    const site = analysis.report.sites[choice.site].site;
    const kind = $('analysis-kind').selectedOptions[0].textContent;
    frame.setAttribute('aria-label', `${kind}, site ${site}, ${METHOD_NAMES[choice.method]}`);
    $('export-plot-svg').disabled = false;
    showEmphasis();
  }

  function options() {
    return {
      bootstrap: $('analysis-bootstrap').value,
      seed: $('analysis-seed').value.trim(),
      exclude: $('analysis-exclude').value.replace(/\s+/g, ''),
    };
  }

  function analyse() {
    if (!page) return;
    const o = options();
    const bootstrap = Number(o.bootstrap);
    if (o.bootstrap === '' || !Number.isInteger(bootstrap) || bootstrap < 0 || bootstrap > 100000) {
      say('analysis-status', 'Bootstrap: give a whole number of resamples from 0 to 100000.');
      return;
    }
    const made = page.engine.analyse(o);
    if (made.error === 'seed') {
      say('analysis-status', `Seed "${o.seed}": give a whole number from 0 to 18446744073709551615.`);
      return;
    }
    if (made.error === 'exclude') {
      say('analysis-status', `Leave out lines "${o.exclude}": give line numbers and ranges, e.g. 12,15-18.`);
      return;
    }
    analysis = { runId: page.runId, options: o, ...made };
    say('analysis-export-status', '');
    const sites = made.report.sites;
    const faults = sites.reduce((n, s) => n + s.faults, 0);
    say('analysis-status', sites.length === 0 ? 'No site with converted faults.'
      : `${sites.length} ${sites.length === 1 ? 'site' : 'sites'}, ${faults.toLocaleString('en')} ` +
        `${faults === 1 ? 'fault' : 'faults'} analysed.`);
    fillTable(made.table);
    offerSites(made.report);
    for (const form of REPORT_FORMS) $(`export-analysis-${form}`).disabled = false;
    showStale(false);
    showPlot();
  }

  function clear(text) {
    analysis = null;
    $('analysis-rows').replaceChildren();
    $('analysis-site').replaceChildren();
    for (const form of REPORT_FORMS) $(`export-analysis-${form}`).disabled = true;
    say('analysis-status', text);
    showPlot();
  }

  function showStale(stale) {
    $('analysis-stale').hidden = !stale;
    $('analysis-section').classList.toggle('stale', stale);
  }

  document.addEventListener('orvane-run', (event) => {
    const first = page === null;
    page = event.detail;
    if (first) {
      const defaults = page.engine.analysisDefaults();
      if ($('analysis-bootstrap').value === '') $('analysis-bootstrap').value = String(defaults.bootstrap);
      if ($('analysis-seed').value === '') $('analysis-seed').value = defaults.seed;
    }
    $('analyse').disabled = false;
    if (page.faults > ANALYSIS_FAULT_LIMIT) {
      clear(`${page.faults.toLocaleString('en')} faults: press Analyse (the bootstrap takes a while).`);
    } else {
      analyse();
    }
  });

  document.addEventListener('orvane-stale', (event) => {
    if (analysis) showStale(event.detail.changed || analysis.runId !== event.detail.runId);
  });

  // The name of an export: the input file's name without its extension, or "analysis".
  function baseName() {
    const name = page && page.source;
    if (!name) return 'analysis';
    const dot = name.lastIndexOf('.');
    return dot > 0 ? name.slice(0, dot) : name;
  }

  // The reports as the converter's --analysis writes them, by the name's extension.
  const REPORT_FORMS = ['json', 'text', 'csv'];
  const REPORT_FILES = {
    json: { extension: 'json', type: 'application/json' },
    text: { extension: 'txt', type: 'text/plain' },
    csv: { extension: 'csv', type: 'text/csv' },
  };
  function exportReport(form) {
    if (!analysis) return;
    const file = REPORT_FILES[form];
    const name = `${baseName()}-analysis.${file.extension}`;
    page.download(analysis[form], name, file.type);
    say('analysis-export-status', `Exported ${name}.`);
  }

  $('analyse').addEventListener('click', analyse);
  for (const id of ['analysis-bootstrap', 'analysis-seed', 'analysis-exclude']) {
    $(id).addEventListener('keydown', (event) => {
      if (event.key !== 'Enter') return;
      event.preventDefault();
      analyse();
    });
    $(id).addEventListener('input', () => {
      if (analysis) showStale(true);
    });
  }
  for (const id of ['analysis-site', 'analysis-method', 'analysis-kind']) {
    $(id).addEventListener('change', showPlot);
  }
  for (const radio of document.querySelectorAll('input[name="net-projection"]')) {
    radio.addEventListener('change', () => {
      if (analysis) showPlot();
    });
  }
  for (const form of REPORT_FORMS) {
    $(`export-analysis-${form}`).addEventListener('click', () => exportReport(form));
  }
  $('export-plot-svg').addEventListener('click', () => {
    if (!analysis) return;
    const choice = plotChoice();
    const svg = page.engine.analysisPlotSvg(choice);
    if (svg === null) return;
    const site = analysis.report.sites[choice.site].site.replace(/[^A-Za-z0-9._-]+/g, '_');
    const name = `${baseName()}-${site}-${choice.kind === 'all' ? 'plots' : choice.kind}.svg`;
    page.download(svg, name, 'image/svg+xml');
    say('analysis-export-status', `Exported ${name}.`);
  });
})();
