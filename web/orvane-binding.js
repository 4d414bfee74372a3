// The engine module behind a small JavaScript face, for the page and for the tests
// that run it under Node. Texts go in and come out as UTF-8; lines are the engine's.
(function (root) {
  'use strict';

  const OUTCOME = Object.freeze({ COPIED: 0, CONVERTED: 1, UNREADABLE: 2 });

  class OrvaneEngine {
    constructor(module) {
      this.m = module;
      this.encoder = new TextEncoder();
      this.decoder = new TextDecoder('utf-8');
    }

    // Copies `text` into the module as UTF-8; returns [pointer, byte count]. The caller frees.
    put(text) {
      const room = text.length * 3 + 1;
      const ptr = this.m._malloc(room);
      if (!ptr) throw new Error('out of memory for ' + room + ' bytes');
      const { written } = this.encoder.encodeInto(text, this.m.HEAPU8.subarray(ptr, ptr + room));
      return [ptr, written];
    }

    // Copies `bytes` (a Uint8Array) into the module; returns [pointer, byte count].
    putBytes(bytes) {
      const ptr = this.m._malloc(bytes.length + 1);
      if (!ptr) throw new Error('out of memory for ' + bytes.length + ' bytes');
      this.m.HEAPU8.set(bytes, ptr);
      return [ptr, bytes.length];
    }

    text(ptr, size) {
      return size === 0 ? '' : this.decoder.decode(this.m.HEAPU8.subarray(ptr, ptr + size));
    }

    // Calls `call` with the pointer and size of each text (copied in as UTF-8, freed after).
    withTexts(texts, call) {
      const pieces = [];
      try {
        for (const t of texts) pieces.push(typeof t === 'string' ? this.put(t) : this.putBytes(t));
        return call(...pieces.flat());
      } finally {
        for (const [ptr] of pieces) this.m._free(ptr);
      }
    }

    // The result buffer of the last call that fills it, as text or as a copy of its bytes.
    resultText() {
      return this.text(this.m._orvane_result(), this.m._orvane_result_size());
    }

    resultBytes() {
      const ptr = this.m._orvane_result();
      return this.m.HEAPU8.slice(ptr, ptr + this.m._orvane_result_size());
    }

    // The options of a run, the engine's table (kOptionRows) in its order:
    // [{ key, kind: 'switch' | 'text' | 'number', fallback (the default as text),
    //    readByRun, caption, place: 'input' | 'output' | '' }]. A switch with a
    // caption has a check box under "Input Data" or "Output Format".
    optionsTable() {
      if (!this.optionRows) {
        this.optionRows = [];
        for (let i = 0; this.m._orvane_option_describe(i) === 1; ++i) {
          const [key, kind, fallback, readByRun, caption, place] = this.resultText().split('\n');
          this.optionRows.push({ key, kind, fallback, readByRun: readByRun === '1', caption, place });
        }
      }
      return this.optionRows;
    }

    // The option text of `options`: a "key=value" line for each of its keys that is
    // an option's (the others, such as firstSite, are no run's); a switch is
    // true or false.
    optionText(options) {
      let text = '';
      for (const row of this.optionsTable()) {
        if (options[row.key] === undefined) continue;
        const value = options[row.key];
        text += `${row.key}=${value === true ? '1' : value === false ? '0' : String(value)}\n`;
      }
      return text;
    }

    // Converts `input` with `options`: an object keyed by the options' keys
    // (optionsTable: { untilting: '30', oneDecimal: true }); those it lacks keep
    // their defaults. Returns
    //   output:   the output lines, each followed by "\n"
    //   outcomes: a Uint8Array, one OUTCOME per input line that got an output line
    //   messages: the messages of the unreadable lines, in order
    //   counts:   { converted, unreadable, copied, misfits }
    //   misfits:  the converted lines whose lineation lay more than maxMisfit degrees
    //             off its plane: [{ line (index), message }]
    //   sites:    the sites of the run in the order of their first lines ("# site
    //             NAME"; above any, options.firstSite or "typed input")
    //   lineSites: a Uint32Array, the site of each line (an index into sites)
    //   stopped:  true when an unreadable declination or untilting ended the run;
    //             the lines before the one that stopped it are kept
    //   stopMessages: what the run told the user before it stopped
    convert(input, options = {}) {
      this.withTexts([options.firstSite || 'typed input'], (p, n) => this.m._orvane_first_site(p, n));
      const complete = this.withTexts([input, this.optionText(options)], (...texts) => this.m._orvane_convert(...texts));
      const m = this.m;
      const lineCount = m._orvane_line_count();
      const outcomesPtr = m._orvane_outcomes();
      const messages = this.text(m._orvane_messages(), m._orvane_messages_size());
      const stopMessages = this.text(m._orvane_stop_messages(), m._orvane_stop_messages_size());
      const misfitCount = m._orvane_misfits();
      const misfits = this.resultText().split('\n').filter((row) => row !== '').map((row) => {
        const tab = row.indexOf('\t');
        return { line: Number(row.slice(0, tab)), message: row.slice(tab + 1) };
      });
      m._orvane_site_names();
      const siteNames = this.resultText();
      const sitesPtr = m._orvane_line_sites() >> 2;
      return {
        sites: siteNames === '' ? [] : siteNames.slice(0, -1).split('\n'),
        lineSites: m.HEAPU32.slice(sitesPtr, sitesPtr + lineCount),
        output: this.text(m._orvane_output(), m._orvane_output_size()),
        outcomes: m.HEAPU8.slice(outcomesPtr, outcomesPtr + lineCount),
        messages: messages === '' ? [] : messages.slice(0, -1).split('\n'),
        counts: {
          copied: m._orvane_count(OUTCOME.COPIED),
          converted: m._orvane_count(OUTCOME.CONVERTED),
          unreadable: m._orvane_count(OUTCOME.UNREADABLE),
          misfits: misfitCount,
        },
        misfits,
        maxMisfit: m._orvane_max_misfit(),
        stopped: complete === 0,
        stopMessages: stopMessages === '' ? [] : stopMessages.slice(0, -1).split('\n'),
      };
    }

    // The declination field's warning for `text` ("Input rotation angle"), or '' when
    // it has none.
    declinationWarning(text) {
      const [ptr, size] = this.put(text);
      try {
        return this.m._orvane_declination_field(ptr, size) === 1 ? this.resultText() : '';
      } finally {
        this.m._free(ptr);
      }
    }

    // What the untilting field does with `text` as it is typed:
    //   { slider: N } to move the slider to N (clamped by the slider to 0..100),
    //   { warning: 'input [0-100]' }, or {} when nothing changes.
    untiltingField(text) {
      const [ptr, size] = this.put(text);
      const out = this.m._malloc(4);
      try {
        const action = this.m._orvane_untilting_field(ptr, size, out);
        if (action === 1) return { slider: this.m.HEAP32[out >> 2] };
        if (action === 2) return { warning: this.resultText() };
        return {};
      } finally {
        this.m._free(out);
        this.m._free(ptr);
      }
    }
  }

  // The status of a run and what has changed since, in the window's words.
  Object.assign(OrvaneEngine.prototype, {
    // What the status says of the last run: "48 converted, 2 unreadable, 5 copied ·
    // declination 2°, untilting 100 %", or "Convert stopped at line 12".
    runStatus() {
      this.m._orvane_run_status();
      return this.resultText();
    },

    // The input has been edited since the last run.
    inputEdited() {
      this.m._orvane_input_edited();
    },

    // What has changed since the last run were it run now with `options` (as convert
    // takes them): "the input and the declination changed", "the last Convert stopped
    // before the end", or '' while the output is up to date.
    changesSinceRun(options = {}) {
      this.withTexts([this.optionText(options)], (p, n) => this.m._orvane_changes_since_run(p, n));
      return this.resultText();
    },

    // True when the output is that of a run completed on the input as it is now.
    outputOfCurrentInput() {
      return this.m._orvane_output_of_current_input() === 1;
    },

    // What Save says of saving `lines` (an array) under `name`: "Saved 48 lines to
    // site.fdt (2 error lines left out)", and what made the output out of date (`stale`,
    // as changesSinceRun gave it) when it was.
    saveStatus(lines, removeComment, name, stale) {
      const text = lines.map((line) => line + '\n').join('');
      this.withTexts([text, name, stale], (p, n, q, k, r, l) =>
        this.m._orvane_save_status(p, n, removeComment ? 1 : 0, q, k, r, l));
      return this.resultText();
    },

    // What opening the file `name` whose text is `text` says, with its reader's `note`
    // for another program's file ('' for a field book): "Opened site.txt: 120 lines".
    openStatus(name, text, note) {
      this.withTexts([name, text, note], (p, n, q, k, r, l) => this.m._orvane_open_status(p, n, q, k, r, l));
      return this.resultText();
    },
  });

  // Field books and fault data files, through the engine's rules.
  Object.assign(OrvaneEngine.prototype, {
    // A file's bytes (Uint8Array) as the desktop program reads them: UTF-8, or else
    // Windows-1252. Returns { text, encoding }: the text with "\n" line breaks and
    // without a byte order mark, and the ENCODING to save it in.
    decodeFile(bytes) {
      const encoding = this.withTexts([bytes], (p, n) => this.m._orvane_decode_file(p, n));
      return { text: this.resultText(), encoding };
    },

    // A file's bytes (Uint8Array) read as File, Open reads them: a field book, or the
    // lines translated from another program's format. `options` says which fields
    // the run reads; `codes` what numeric senses mean (0 unknown, 1 APSG, 2
    // TectonicsFP); `sense` the sense letter of a table without a sense column (''
    // for none). Returns { kind:
    // 'text' | 'translated' | 'stopped', text, note, needsSenseCodes,
    // withoutSenseColumn }: the text, the lines, or the reader's message.
    // `sidecar` is the bytes of the file read beside it (sidecarName), or null. The
    // note says a declination the file records against options.declination. Options
    // it lacks are at their defaults.
    readFile(bytes, name, options, codes, sense, sidecar = null) {
      const kind = this.withTexts([bytes, name, sidecar || new Uint8Array(0), this.optionText(options)],
        (p, n, q, k, sp, sn, op, on) =>
          this.m._orvane_read_file(p, n, q, k, sp, sn, sidecar ? 1 : 0, op, on, codes,
            sense === '' ? 0 : sense.charCodeAt(0)));
      const flags = this.m._orvane_read_flags();
      return {
        kind: ['text', 'translated', 'stopped'][kind],
        text: this.resultText(),
        note: this.text(this.m._orvane_read_note(), this.m._orvane_read_note_size()),
        needsSenseCodes: (flags & 1) !== 0,
        withoutSenseColumn: (flags & 2) !== 0,
      };
    },

    // The name of the file that a file called `name`, beginning with the bytes
    // `firstBytes`, is read with (SG2PS's "site.set" beside "site.rgf"), or null.
    sidecarName(name, firstBytes) {
      const has = this.withTexts([name, firstBytes], (p, n, q, k) => this.m._orvane_sidecar_name(p, n, q, k));
      return has === 1 ? this.resultText() : null;
    },

    // The bytes (Uint8Array) of the fault data file of `lines` (an array of output
    // lines without line ends): CR LF after each, lines beginning with "#" left out
    // when `removeComment`, in `encoding`.
    faultFileBytes(lines, removeComment, encoding) {
      const text = lines.length === 0 ? '' : lines.join('\n') + '\n';
      this.withTexts([text], (p, n) => this.m._orvane_fault_file(p, n, removeComment ? 1 : 0, encoding));
      return this.resultBytes();
    },

    // The name a fault data file is saved under: "result" -> "result.fdt".
    faultDataFileName(name) {
      this.withTexts([name], (p, n) => this.m._orvane_fault_file_name(p, n));
      return this.resultText();
    },

    // The formats File, Export as writes, the fault data file first: [{ name: 'csv',
    // extension: '.csv', title: 'CSV table' }, ...].
    exportFormats() {
      this.m._orvane_export_formats();
      return this.resultText().split('\n').filter((row) => row !== '').map((row) => {
        const [name, extension, title] = row.split('\t');
        return { name, extension, title };
      });
    },

    // File, Export as: the output `lines` (without line ends) written in the format
    // named `format` by its writer, under `name` (an extension of a written format in
    // it wins over `format`, else the format's is added). `options` as for convert
    // (removeComment among them, true unless given), with `location` (where the data
    // come from) and `encoding`.
    // Returns { name, bytes } or { name, refusal } when the format cannot carry them.
    exportFile(format, name, lines, options = {}) {
      const text = lines.length === 0 ? '' : lines.join('\n') + '\n';
      const texts = [format, name, text, options.location || 'typed input', this.optionText(options)];
      const written = this.withTexts(texts, (...pieces) => this.m._orvane_export(...pieces, options.encoding || 0));
      const result = written === 1 ? { bytes: this.resultBytes() } : { refusal: this.resultText() };
      this.m._orvane_export_name();
      result.name = this.resultText();
      return result;
    },
  });

  // The stereonet of the last completed run.
  Object.assign(OrvaneEngine.prototype, {
    // The SVG document's bytes (Uint8Array), or null when the module ran out of memory.
    //   projection: 'equal-area' or 'equal-angle'
    //   source, declination, untilting: the provenance lines (texts, '' for none)
    //   width, height: pixels (default 1000 x 800, the export's size)
    netSvg({ projection = 'equal-area', source = '', declination = '', untilting = '', width = 1000, height = 800 } = {}) {
      const ok = this.withTexts([source, declination, untilting], (sp, sn, dp, dn, up, un) =>
        this.m._orvane_net_svg(projection === 'equal-angle' ? 1 : 0, sp, sn, dp, dn, up, un, width, height));
      return ok ? this.resultBytes() : null;
    },

    // Draws the net of the last completed run with the faults of one of its sites (an
    // index into its sites), or of all for -1.
    netSite(site) {
      this.m._orvane_net_site(site);
    },

    // The fault of the net drawn with `projection` in `width` x `height` pixels that
    // lies within `tolerance` pixels of (x, y): { line (the output line, 0-based),
    // hover (the text to show: "Output line 3: " and that line, then a line for each
    // of the fault's values) }, or null.
    netFaultAt({ projection = 'equal-area', width = 1000, height = 800 }, x, y, tolerance) {
      const line = this.m._orvane_net_fault_at(projection === 'equal-angle' ? 1 : 0, width, height, x, y, tolerance);
      return line < 0 ? null : { line, hover: this.resultText() };
    },

    // The emphasis of the fault of output line `line` (0-based) as an SVG document to lay
    // over the net drawn with the same `projection`, `width` and `height`, or null when no
    // fault on the net has that line.
    netEmphasisSvg({ projection = 'equal-area', width = 1000, height = 800 }, line) {
      const ok = this.m._orvane_net_emphasis_svg(projection === 'equal-angle' ? 1 : 0, width, height, line);
      return ok ? this.resultBytes() : null;
    },

    // { faults, skipped }: faults on the net and lines left out of it.
    netCounts() {
      return { faults: this.m._orvane_net_faults(), skipped: this.m._orvane_net_skipped() };
    },
  });

  // The analysis of the last completed run's sites, as the converter's --analysis
  // makes it, and its plots.
  const PLOT_KINDS = Object.freeze(['stress', 'kinematics', 'dihedra', 'hoeppener', 'misfit', 'mohr']);
  const METHODS = Object.freeze(['michael', 'angelier', 'iterative']);

  Object.assign(OrvaneEngine.prototype, {
    // The converter's analysis options without --bootstrap, --seed and --exclude:
    // { bootstrap, seed (a text), exclude: '' }.
    analysisDefaults() {
      this.m._orvane_analysis_defaults();
      const [bootstrap, seed] = this.resultText().split('\n');
      return { bootstrap: Number(bootstrap), seed, exclude: '' };
    },

    // Analyses every site of the last completed run. `options`: bootstrap (resamples of
    // michael's bootstrap), seed (a text of decimal digits: a seed may exceed what a
    // JavaScript number holds), exclude (the left-out lines as --exclude takes them,
    // "12,15-18", '' for none). Returns { json, text, csv, table, report }: the JSON,
    // the text report and the CSV of the per-fault values byte for byte as the
    // converter writes them, the table's rows as the desktop program shows them
    // ({ computed, cells: the texts of its columns Site, Method, Faults, Left out, σ1,
    // σ2, σ3, φ, Regime, SHmax, Mean misfit, 95 % confidence }, a row per site and
    // method), and the JSON parsed; or
    // { error: 'exclude' | 'seed' } when that option does not read.
    analyse(options = {}) {
      const o = Object.assign(this.analysisDefaults(), options);
      const made = this.withTexts([String(o.seed), String(o.exclude)], (sp, sn, ep, en) =>
        this.m._orvane_analysis(Math.max(0, Math.trunc(Number(o.bootstrap) || 0)), sp, sn, ep, en));
      if (made === -1) return { error: 'exclude' };
      if (made === -2) return { error: 'seed' };
      this.m._orvane_analysis_report(1);
      const json = this.resultText();
      this.m._orvane_analysis_report(0);
      const text = this.resultText();
      this.m._orvane_analysis_report(2);
      const csv = this.resultText();
      this.m._orvane_analysis_table();
      const table = this.resultText().split('\n').slice(0, -1).map((line) => {
        const [computed, ...cells] = line.split('\t');
        return { computed: computed === '1', cells };
      });
      return { json, text, csv, table, report: JSON.parse(json) };
    },

    // The emphasis of the fault of output line `line` (0-based) as an SVG text to lay
    // over the plot analysisPlotSvg drew last with the same choice, or null when that
    // plot does not show the line's fault.
    analysisEmphasisSvg({ site = 0, kind = 'stress', method = 'michael', projection = 'equal-area' } = {}, line) {
      const k = kind === 'all' ? -1 : PLOT_KINDS.indexOf(kind);
      if (kind !== 'all' && k < 0) return null;
      const ok = this.m._orvane_analysis_emphasis_svg(site, k, Math.max(0, METHODS.indexOf(method)),
        projection === 'equal-angle' ? 1 : 0, line);
      return ok ? this.resultText() : null;
    },

    // One site's plot of the last analysis as an SVG text, or null. site: an index of
    // the report's sites; kind: one of PLOT_KINDS, or 'all' for the grid of every kind;
    // method: one of METHODS; projection: 'equal-area' or 'equal-angle'.
    analysisPlotSvg({ site = 0, kind = 'stress', method = 'michael', projection = 'equal-area' } = {}) {
      const k = kind === 'all' ? -1 : PLOT_KINDS.indexOf(kind);
      if (kind !== 'all' && k < 0) return null;
      const ok = this.m._orvane_analysis_plot(site, k, Math.max(0, METHODS.indexOf(method)),
        projection === 'equal-angle' ? 1 : 0);
      return ok ? this.resultText() : null;
    },
  });

  // The stored settings: the engine's table, and a settings file (ORV.ini's format)
  // read and written through the engine.
  Object.assign(OrvaneEngine.prototype, {
    // [{ name, section, key, type: 'text' | 'integer' | 'boolean', fallback, option }]
    // in the table's order: `name` is the id of the page's control, '' for the
    // control of the option whose key is `option`; values are texts as readSettings
    // gives them.
    settingsTable() {
      const rows = [];
      for (let i = 0; i < this.m._orvane_setting_count(); ++i) {
        this.m._orvane_setting_describe(i);
        const [name, section, key, type, fallback, option] = this.resultText().split('\n');
        rows.push({ name, section, key, type, fallback, option });
      }
      return rows;
    },

    // The values that the settings file `iniText` gives, in the table's order: a text
    // as stored, an integer in decimal, a boolean as '1' or '0'; defaults where the
    // file lacks a setting or holds something unreadable.
    readSettings(iniText) {
      this.withTexts([iniText], (p, n) => this.m._orvane_settings_load(p, n));
      const values = [];
      for (let i = 0; i < this.m._orvane_setting_count(); ++i) {
        this.m._orvane_setting_read(i);
        values.push(this.resultText());
      }
      return values;
    },

    // `iniText` with every setting set to `values` (texts as readSettings gives them),
    // everything else in it kept.
    writeSettings(iniText, values) {
      this.withTexts([iniText], (p, n) => this.m._orvane_settings_load(p, n));
      values.forEach((value, i) => this.withTexts([String(value)], (p, n) => this.m._orvane_setting_write(i, p, n)));
      this.m._orvane_settings_text();
      return this.resultText();
    },
  });

  // How a file's text is stored (orvane_decode_file's codes).
  const ENCODING = Object.freeze({ UTF8: 0, UTF8_BOM: 1, WINDOWS_1252: 2 });

  // Resolves to an OrvaneEngine once the module (createOrvaneEngine from
  // orvane-engine.js) has compiled its embedded WebAssembly.
  async function loadOrvaneEngine(createModule) {
    return new OrvaneEngine(await createModule());
  }

  const api = { OrvaneEngine, loadOrvaneEngine, OUTCOME, ENCODING, PLOT_KINDS, METHODS };
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.OrvaneBinding = api;
})(typeof self !== 'undefined' ? self : this);
