// The page: the desktop program's main window and options in one form, on the engine
// compiled to WebAssembly (orvane-engine.js, through orvane-binding.js). Files are
// read, saved and drawn by the engine's own rules; nothing leaves the page.
(function () {
  'use strict';

  const $ = (id) => document.getElementById(id);
  const { OUTCOME, ENCODING, loadOrvaneEngine } = window.OrvaneBinding;
  const { LineEditor } = window.OrvaneLineEditor;

  // Nets of more faults than this are drawn when asked: the browser needs seconds to
  // show an SVG drawing of ten thousand great circles.
  const NET_DRAW_LIMIT = 5000;
  const NET_WIDTH = 1000; // the desktop program's export size
  const NET_HEIGHT = 800;
  const SETTINGS_KEY = 'orvane/ORV.ini';
  const ENCODING_NAMES = {
    [ENCODING.UTF8]: 'UTF-8',
    [ENCODING.UTF8_BOM]: 'UTF-8 with byte order mark',
    [ENCODING.WINDOWS_1252]: 'Windows-1252',
  };

  const form = $('workspace');
  const declination = $('declination');
  const slider = $('untilting-slider');
  const untilting = $('untilting');
  const convertButton = $('convert');
  const counts = $('counts');
  const lineation = $('lineation-data');
  const projection = $('projection');
  const removeComment = $('remove-comment');
  const copyButton = $('copy-output');
  const saveButton = $('save');
  const saveName = $('save-name');
  const netImage = $('net');
  let engine = null;

  // What the input came from: a file's name and encoding, or typed text.
  const source = { name: null, encoding: ENCODING.UTF8 };
  // The last run: its options, and whether input or settings changed since.
  let lastRun = null;
  // The net on the page: the provenance of its run, and what has been drawn of it.
  let net = null;
  let netUrl = null;

  // Sets an element's text, changing its text node rather than replacing it where it
  // has one: Chromium ends a run of typing that one undo takes back whenever nodes are
  // added or removed in the page.
  function say(id, text) {
    const el = $(id);
    if (el.textContent === text) return;
    if (el.childNodes.length === 1 && el.firstChild.nodeType === Node.TEXT_NODE) el.firstChild.data = text;
    else el.textContent = text;
  }

  function plural(n, one, many) {
    return `${n.toLocaleString('en')} ${n === 1 ? one : many}`;
  }

  // A message box as the desktop program shows it: modal, one OK button.
  function showMessages(messages) {
    const box = $('message');
    $('message-text').replaceChildren(
      ...messages.map((m) => {
        const p = document.createElement('p');
        p.textContent = m;
        return p;
      }),
    );
    if (!box.open) box.showModal();
  }

  // A choice between buttons, as the desktop program asks it: resolves to the index
  // of the button pressed, or null for Cancel (also Escape).
  function askChoice(text, choices) {
    const box = $('choice');
    $('choice-text').replaceChildren(
      ...text.split('\n\n').map((t) => {
        const p = document.createElement('p');
        p.textContent = t;
        return p;
      }),
    );
    const buttons = $('choice-buttons');
    buttons.replaceChildren(
      ...choices.map((caption, i) => {
        const b = document.createElement('button');
        b.value = String(i);
        b.textContent = caption;
        return b;
      }),
    );
    const cancel = document.createElement('button');
    cancel.value = 'cancel';
    cancel.textContent = 'Cancel';
    buttons.append(cancel);
    box.returnValue = 'cancel';
    return new Promise((resolve) => {
      box.addEventListener(
        'close',
        () => resolve(box.returnValue === 'cancel' || box.returnValue === '' ? null : Number(box.returnValue)),
        { once: true },
      );
      box.showModal();
    });
  }

  // --- The panes ---------------------------------------------------------------------

  const input = new LineEditor($('input-editor'), $('input'), {
    marked: true,
    onEdit: () => {
      if (engine) engine.inputEdited();
      showStale();
      describeCaret();
    },
  });
  const output = new LineEditor($('output-editor'), $('output'));
  // For the tests: the panes' whole texts.
  $('input').lineEditor = input;
  $('output').lineEditor = output;

  // What a mark of the input says: an unreadable line's message, or how far off its
  // plane a tinted line's lineation lay.
  const markText = (mark) => (mark === undefined || typeof mark === 'string' ? mark : mark.tint);

  // The message of an unreadable or tinted line shows while the pointer is over it.
  $('input-editor').addEventListener('mousemove', (event) => {
    const message = markText(input.marks.get(input.lineAtPoint(event.clientY)));
    const title = message === undefined ? '' : message;
    if (input.textarea.title !== title) input.textarea.title = title;
  });

  // For the keyboard: the message of the line the caret is on, under the input, and,
  // when the last run of the input as it is found two sites or more, its site.
  let runSites = null; // { sites, lineSites } of the last run
  function describeCaret() {
    let text = '';
    if (document.activeElement === input.textarea) {
      const line = input.caretLine();
      const message = markText(input.marks.get(line));
      if (message !== undefined) text = `Line ${line + 1}: ${message}`;
      if (runSites && runSites.sites.length > 1 && engine.outputOfCurrentInput() &&
          line < runSites.lineSites.length) {
        const site = `Site: ${runSites.sites[runSites.lineSites[line]]}`;
        text = text === '' ? site : `${text} · ${site}`;
      }
    }
    say('input-status', text);
  }
  for (const type of ['mouseup', 'focus']) input.textarea.addEventListener(type, describeCaret);
  input.textarea.addEventListener('keyup', (event) => {
    if (event.key !== 'F8') describeCaret(); // F8 says what it found
  });

  // Next error and Previous error (F8, Shift+F8), as in the desktop program: from the
  // caret's line on, round the end, the next unreadable line is selected and its
  // message shown.
  function moveToError(forward) {
    const count = input.lineCount;
    const here = Math.min(input.caretLine(), count - 1);
    let line = here;
    for (let tried = 0; tried < count; ++tried) {
      line = (line + (forward ? 1 : count - 1)) % count;
      const mark = input.marks.get(line);
      if (typeof mark === 'string') {
        input.textarea.focus({ preventScroll: true });
        input.selectLine(line);
        say('input-status', `Line ${line + 1}: ${mark}`);
        return;
      }
    }
    say('input-status', 'No unreadable lines in the input');
  }
  document.addEventListener('keydown', (event) => {
    if (event.key !== 'F8' || event.ctrlKey || event.metaKey || event.altKey) return;
    event.preventDefault();
    moveToError(!event.shiftKey);
  });

  // The output's lines: a final line break ends the last line and starts none.
  function outputLines() {
    const lines = output.allLines();
    if (lines[lines.length - 1] === '') lines.pop();
    return lines;
  }

  // --- The settings column -------------------------------------------------------------

  // Declination: a warning while the text is not made of digits, "." and "-"; the text
  // stays as typed and the conversion reads it.
  function declinationChanged() {
    if (!engine) return;
    say('declination-warning', engine.declinationWarning(declination.value));
  }

  // Untilting: the slider writes its position into the field; the presets move the
  // slider; a whole number of 1 or more typed into the field moves the slider, which
  // clamps it to 0..100 and, when it moved, writes its position back (so 150 reads 100,
  // unless the slider already stood at 100). The conversion reads the field.
  function setSlider(value) {
    const position = Math.min(100, Math.max(0, value));
    if (position === Number(slider.value)) return;
    slider.value = String(position);
    sliderChanged();
  }

  function sliderChanged() {
    slider.setAttribute('aria-valuetext', `${slider.value} %`);
    untilting.value = slider.value;
    untiltingChanged();
  }

  function untiltingChanged() {
    if (!engine) return;
    const action = engine.untiltingField(untilting.value);
    say('untilting-warning', action.warning || '');
    if (action.slider !== undefined) setSlider(action.slider);
  }

  // Without lineations there is nothing to project: the switch greys out, keeping its tick.
  function lineationChanged() {
    projection.disabled = !lineation.checked;
  }

  // The control of an option, found by the option's key (the engine's optionsTable).
  function optionControl(key) {
    return form.querySelector(`[data-option="${key}"]`);
  }

  // The value of each option that has a control and that `rows` take in, by its key:
  // a check box's tick (also while greyed out), a field's text.
  function controlValues(rows) {
    const o = {};
    for (const row of rows) {
      const control = optionControl(row.key);
      if (control) o[row.key] = control.type === 'checkbox' ? control.checked : control.value;
    }
    return o;
  }

  // The options of a run as the controls stand, those without a control at their
  // defaults; the format pair gives one decimal unless "123" is checked, also when
  // neither button is.
  function options() {
    const o = controlValues(engine.optionsTable().filter((row) => row.readByRun));
    o.oneDecimal = !$('format-integer').checked;
    return o;
  }

  // A switch with a caption that has no check box in the page gets one, made from
  // its row at the end of its group and ticked as its default says.
  function makeMissingSwitches() {
    for (const row of engine.optionsTable()) {
      if (row.caption === '' || optionControl(row.key)) continue;
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.dataset.option = row.key;
      box.checked = row.fallback === '1';
      const label = document.createElement('label');
      label.className = 'check';
      label.append(box, ` ${row.caption}`);
      form.querySelector(`[data-option-place="${row.place}"]`).append(label);
    }
  }

  // --- Out of date ------------------------------------------------------------------

  // The output and the net say so, in the window's words, when the input or a setting
  // of the run has changed since or the run stopped; the net also whenever it is not
  // that of the last run.
  function showStale() {
    if (!lastRun) return;
    const changes = engine.changesSinceRun(options());
    const changed = changes !== '';
    $('output-stale').textContent = `Out of date: ${changes}`;
    $('output-stale').hidden = !changed;
    const netStale = net !== null && (changed || net.runId !== lastRun.id);
    $('net-stale').hidden = !netStale;
    $('net-stale-mark').hidden = !netStale;
    $('net-frame').classList.toggle('stale', netStale);
    document.dispatchEvent(new CustomEvent('orvane-stale', { detail: { changed, runId: lastRun.id } }));
  }

  // --- Convert ----------------------------------------------------------------------

  function convert() {
    const o = options();
    // Lines above any site line belong to the file's site, named without extension.
    const dot = source.name === null ? -1 : source.name.lastIndexOf('.');
    const firstSite =
      source.name === null ? 'typed input' : dot > 0 ? source.name.slice(0, dot) : source.name;
    const run = engine.convert(input.text, { ...o, firstSite });
    runSites = { sites: run.sites, lineSites: run.lineSites };
    lastRun = { id: (lastRun ? lastRun.id : 0) + 1, options: o };
    output.text = run.output;
    copyButton.disabled = run.output === '';
    say('copy-status', '');
    say('save-status', '');
    // Converted lines plain (tinted where the lineation lay off the plane), unreadable
    // lines red with their message; copied (blank and comment) lines keep what they had,
    // as in the desktop program.
    let next = 0;
    let nextMisfit = 0;
    input.setMarks(run.outcomes.length, (i) => {
      const outcome = run.outcomes[i];
      if (outcome === OUTCOME.CONVERTED) {
        // A lineation off its plane by more than the run allows: tinted, as in the window.
        if (nextMisfit < run.misfits.length && run.misfits[nextMisfit].line === i) {
          return { tint: run.misfits[nextMisfit++].message };
        }
        return null;
      }
      if (outcome === OUTCOME.UNREADABLE) return run.messages[next++];
      return undefined;
    });
    describeCaret();
    const c = run.counts;
    counts.textContent = engine.runStatus();
    if (!run.stopped) {
      saveButton.disabled = false;
      exportButton.disabled = false;
      net = {
        runId: lastRun.id,
        source: source.name === null ? 'typed input' : source.name,
        runSource: source.name === null ? 'typed input' : source.name,
        declination: o.declination,
        untilting: o.untilting,
        site: -1,
        ...engine.netCounts(),
      };
      offerSites(run);
      netChanged();
      // The analysis panel (orvane-analysis.js) takes the completed run from here.
      document.dispatchEvent(new CustomEvent('orvane-run', {
        detail: { engine, download, runId: lastRun.id, source: source.name, faults: c.converted },
      }));
    }
    showStale();
    if (run.stopped) showMessages(run.stopMessages);
  }

  form.addEventListener('submit', (event) => {
    event.preventDefault(); // Enter in a field converts, as the desktop program's default button
    if (engine) convert();
  });

  copyButton.addEventListener('click', async () => {
    try {
      await navigator.clipboard.writeText(output.text);
      say('copy-status', 'Copied.');
    } catch (error) {
      say('copy-status', `Could not copy: ${error.message}`);
    }
  });

  // --- Files ------------------------------------------------------------------------

  // Hands `bytes` to the browser as a download named `name`.
  function download(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    a.hidden = true;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // Reads a file as File, Open does in the desktop program: a field book as it is, a
  // file of another program translated into field-book lines, asking what numeric
  // senses mean and the sense of a table without a sense column. Returns { text,
  // note } (note '' for a field book), or null when the user cancelled or the reader
  // stopped (which is shown).
  async function readInput(bytes, name, sidecar) {
    let codes = 0;
    let sense = '';
    for (;;) {
      const read = engine.readFile(bytes, name, options(), codes, sense, sidecar);
      if (read.kind === 'stopped') {
        if (read.needsSenseCodes && codes === 0) {
          const chosen = await askChoice(`"${name}"${read.text}\n\nRead the numbers as:`, [
            'TectonicsFP codes',
            'APSG codes',
          ]);
          if (chosen === null) return null;
          codes = chosen === 0 ? 2 : 1;
          continue;
        }
        showMessages([`"${name}"${read.text}`]);
        return null;
      }
      if (read.kind === 'translated' && read.withoutSenseColumn && sense === '' && options().senseData) {
        const chosen = await askChoice(`"${name}" has no sense column.\n\nRead all its faults as:`, [
          'Normal (N)',
          'Reverse (R)',
          'Dextral (D)',
          'Sinistral (S)',
          'Without a sense',
        ]);
        if (chosen === null) return null;
        if (chosen < 4) {
          sense = 'NRDS'[chosen];
          continue;
        }
      }
      return { text: read.text, note: read.kind === 'translated' ? read.note : '' };
    }
  }

  // Opens a file as the desktop program does: the whole text (or the lines translated
  // from another program's format) replaces the input, its encoding is kept for Save,
  // and Save waits for the next run.
  async function openFile(file, besideFile = null) {
    if (!engine) return;
    let bytes;
    let sidecar = null;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
      if (besideFile) sidecar = new Uint8Array(await besideFile.arrayBuffer());
    } catch (error) {
      showMessages([`Cannot read "${file.name}": ${error.message}`]);
      return;
    }
    let decoded;
    try {
      decoded = engine.decodeFile(bytes);
    } catch (error) {
      showMessages([`Cannot read "${file.name}": ${error.message}`]);
      return;
    }
    let read;
    try {
      read = await readInput(bytes, file.name, sidecar);
    } catch (error) {
      showMessages([`Cannot read "${file.name}": ${error.message}`]);
      return;
    }
    if (!read) return;
    input.text = read.text;
    source.name = file.name;
    source.encoding = decoded.encoding;
    const shownName = besideFile ? `${file.name} with ${besideFile.name}` : file.name;
    say('input-file', `${shownName} (${read.note === '' ? '' : read.note + ', '}${ENCODING_NAMES[decoded.encoding]})`);
    // The name to save under: the file's, without its extension unless that is ".fdt".
    const dot = file.name.lastIndexOf('.');
    saveName.value = dot > 0 && !file.name.endsWith('.fdt') ? file.name.slice(0, dot) : file.name;
    saveButton.disabled = true;
    exportButton.disabled = true;
    engine.inputEdited();
    showStale();
    say('counts', engine.openStatus(file.name, read.text, read.note));
    say('input-status', '');
    input.textarea.focus({ preventScroll: true });
  }

  // Of several files, the one whose sidecar is among them (SG2PS's "site.set" beside
  // "site.rgf"), read with it, as the desktop program reads the file beside; else the
  // first.
  async function openFiles(files) {
    if (!engine || files.length === 0) return;
    for (const file of files) {
      let head;
      try {
        head = new Uint8Array(await file.slice(0, 4096).arrayBuffer());
      } catch (error) {
        continue; // openFile says why, if it is the one opened
      }
      const name = engine.sidecarName(file.name, head);
      const beside = name === null ? undefined : files.find((other) => other !== file && other.name === name);
      if (beside) return openFile(file, beside);
    }
    return openFile(files[0]);
  }

  const fileInput = $('file-input');
  $('open-file').addEventListener('click', () => fileInput.click());
  fileInput.addEventListener('change', () => {
    openFiles([...fileInput.files]);
    fileInput.value = ''; // the same file again is a new choice
  });

  // A file dropped anywhere on the page opens; of several, as openFiles chooses.
  const dropZone = $('drop-zone');
  const carriesFiles = (event) => event.dataTransfer && [...event.dataTransfer.types].includes('Files');
  document.addEventListener('dragover', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    dropZone.hidden = false;
  });
  document.addEventListener('dragleave', (event) => {
    if (event.relatedTarget === null) dropZone.hidden = true;
  });
  document.addEventListener('drop', (event) => {
    dropZone.hidden = true;
    if (!carriesFiles(event)) return;
    event.preventDefault();
    openFiles([...event.dataTransfer.files]);
  });

  // Save: the output's lines as a fault data file, made by the engine (the comment rule,
  // CR LF, the input's encoding), under the name with ".fdt" added where it lacks it.
  function save() {
    if (!engine || saveButton.disabled) return;
    const bytes = engine.faultFileBytes(outputLines(), removeComment.checked, source.encoding);
    const name = engine.faultDataFileName(saveName.value === '' ? 'result' : saveName.value);
    download(bytes, name, 'application/octet-stream');
    say('save-status', engine.saveStatus(outputLines(), removeComment.checked, name,
      engine.changesSinceRun(options())));
  }
  saveButton.addEventListener('click', save);

  // File, Export as: the same lines through the writer of the format chosen (or of
  // the extension typed), with the run's switches, the comment rule, the opened
  // file's encoding, and the opened file's name without extension as the LOCATION.
  const exportButton = $('export');
  const exportFormat = $('export-format');
  function exportAs() {
    if (!engine || exportButton.disabled) return;
    const dot = source.name === null ? -1 : source.name.lastIndexOf('.');
    const location =
      source.name === null ? 'typed input' : dot > 0 ? source.name.slice(0, dot) : source.name;
    const written = engine.exportFile(exportFormat.value, saveName.value === '' ? 'result' : saveName.value,
      outputLines(), {
        ...lastRun.options,
        ...controlValues(engine.optionsTable().filter((row) => !row.readByRun)),
        location,
        encoding: source.encoding,
      });
    if (written.refusal !== undefined) {
      showMessages([`Cannot write "${written.name}": ${written.refusal}`]);
      return;
    }
    download(written.bytes, written.name, 'application/octet-stream');
    say('save-status', `Exported to ${written.name}`);
  }
  exportButton.addEventListener('click', exportAs);
  saveName.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter') return;
    event.preventDefault(); // Enter here saves rather than converts
    save();
  });
  document.addEventListener('keydown', (event) => {
    if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey) return;
    if (event.key === 's' || event.key === 'S') {
      event.preventDefault();
      save();
    } else if (event.key === 'o' || event.key === 'O') {
      event.preventDefault();
      fileInput.click();
    }
  });

  // --- The stereonet ----------------------------------------------------------------

  function netProjection() {
    return $('net-equal-angle').checked ? 'equal-angle' : 'equal-area';
  }

  // The SVG document of the last completed run's net, as the module writes it.
  function netSvg() {
    const style = { projection: netProjection(), width: NET_WIDTH, height: NET_HEIGHT };
    if (net) Object.assign(style, { source: net.source, declination: net.declination, untilting: net.untilting });
    const bytes = engine.netSvg(style);
    if (bytes === null) throw new Error('not enough memory to draw the stereonet');
    return bytes;
  }

  function netName(extension) {
    if (!net || source.name === null) return `stereonet.${extension}`;
    const dot = source.name.lastIndexOf('.');
    return `${dot > 0 ? source.name.slice(0, dot) : source.name}-stereonet.${extension}`;
  }

  // Lets the page show a status before a long drawing blocks it.
  const afterPaint = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

  // Draws the net into the page, once it is in view (or when asked, for a crowded one).
  let netDrawn = null; // what is on the page: "runId projection"
  let netVisible = false;
  let netAsked = false;

  function netChanged() {
    netAsked = false;
    drawNetIfDue();
  }

  async function drawNet() {
    const key = netKey();
    if (netDrawn === key) return;
    netDrawn = key;
    emphasise(); // none until the new drawing is on the page
    const what = net
      ? `${plural(net.faults, 'fault', 'faults')} drawn, ${plural(net.skipped, 'line', 'lines')} left out`
      : 'no run yet';
    const alt = `Stereonet, ${netProjection() === 'equal-area' ? 'equal area' : 'equal angle'}, lower hemisphere: ${what}`;
    $('net-crowded').hidden = true;
    say('net-status', 'Drawing…');
    await afterPaint();
    if (netDrawn !== key) return;
    let bytes;
    try {
      bytes = netSvg();
    } catch (error) {
      say('net-status', `Could not draw the stereonet: ${error.message}`);
      netDrawn = null;
      return;
    }
    const url = URL.createObjectURL(new Blob([bytes], { type: 'image/svg+xml' }));
    netImage.src = url;
    try {
      await netImage.decode();
    } catch (error) {
      // Replaced by a newer drawing, or a broken one: the checks below tell.
    }
    if (netImage.src !== url) {
      URL.revokeObjectURL(url); // a newer drawing took its place
      return;
    }
    if (netUrl) URL.revokeObjectURL(netUrl);
    netUrl = url;
    netImage.alt = alt;
    netImage.dataset.drawn = key;
    if (netDrawn === key) say('net-status', '');
    emphasise();
  }

  // Hovering over a fault of the net drawn shows its output line and the fault's values
  // as the engine words them, as in the desktop program; a click selects that line in the
  // output.
  const HIT_TOLERANCE = 4; // pixels of the page, as the desktop program's
  function netFaultAtPointer(event) {
    if (!net || netImage.dataset.drawn !== netKey() || netDrawn !== netKey()) return null;
    const r = netImage.getBoundingClientRect();
    if (r.width === 0 || r.height === 0) return null;
    const scale = NET_WIDTH / r.width;
    return engine.netFaultAt({ projection: netProjection(), width: NET_WIDTH, height: NET_HEIGHT },
      (event.clientX - r.left) * scale, (event.clientY - r.top) * (NET_HEIGHT / r.height), HIT_TOLERANCE * scale);
  }
  netImage.addEventListener('mousemove', (event) => {
    const fault = netFaultAtPointer(event);
    const title = fault ? fault.hover : '';
    if (netImage.title !== title) netImage.title = title;
    netImage.style.cursor = fault ? 'pointer' : '';
    pointedLine = fault ? fault.line : null;
    emphasise();
  });
  netImage.addEventListener('mouseleave', () => {
    pointedLine = null;
    emphasise();
  });

  // The fault under the pointer on the net, else the one of the input or output line
  // under the pointer, else of the line the caret is on (an input line while the output
  // is of the input as it is), drawn emphasised over the net: the engine draws it alone,
  // laid over the drawing, which stays.
  const netEmphasis = $('net-emphasis');
  let pointedLine = null; // output line of the fault under the pointer
  let textLine = null; // the input or output line under the pointer
  let caretLine = null; // output line of the caret's line
  let emphasisShown = null; // "netKey line" of the emphasis on the page
  let emphasisUrl = null;
  let announced = null; // the line last told to the Analysis panel
  function emphasise() {
    const line = pointedLine !== null ? pointedLine : textLine !== null ? textLine : caretLine;
    if (line !== announced) {
      announced = line;
      document.dispatchEvent(new CustomEvent('orvane-emphasis', { detail: { line } }));
    }
    const drawn = net !== null && netImage.dataset.drawn === netKey() && netDrawn === netKey();
    const key = drawn && line !== null ? `${netKey()} ${line}` : null;
    if (key === emphasisShown) return;
    emphasisShown = key;
    const svg = key === null ? null
      : engine.netEmphasisSvg({ projection: netProjection(), width: NET_WIDTH, height: NET_HEIGHT }, line);
    if (emphasisUrl) URL.revokeObjectURL(emphasisUrl);
    emphasisUrl = svg === null ? null : URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
    netEmphasis.hidden = svg === null;
    netEmphasis.dataset.line = svg === null ? '' : String(line);
    if (svg === null) netEmphasis.removeAttribute('src');
    else netEmphasis.src = emphasisUrl;
  }
  function caretMoved(editor) {
    if (editor === input && !engine.outputOfCurrentInput()) return;
    caretLine = editor.caretLine();
    emphasise();
  }
  for (const editor of [input, output]) {
    for (const type of ['mouseup', 'keyup', 'focus']) {
      editor.textarea.addEventListener(type, () => caretMoved(editor));
    }
    editor.box.addEventListener('mousemove', (event) => {
      const line = editor === input && !engine.outputOfCurrentInput() ? -1 : editor.lineAtPoint(event.clientY);
      const over = line < 0 ? null : line;
      if (over === textLine) return;
      textLine = over;
      emphasise();
    });
    editor.box.addEventListener('mouseleave', () => {
      textLine = null;
      emphasise();
    });
  }
  netImage.addEventListener('click', (event) => {
    const fault = netFaultAtPointer(event);
    if (!fault || fault.line >= output.lineCount) return;
    output.textarea.focus({ preventScroll: true });
    output.selectLine(fault.line);
    $('output-editor').scrollIntoView({ block: 'nearest' });
  });

  // The sites of a completed run with faults to draw, offered when there are two or
  // more; the site shown stays when the new run has it.
  function offerSites(run) {
    const select = $('net-site');
    const shown = select.value === '-1' ? null : select.selectedOptions[0].textContent;
    const withFaults = new Set();
    run.outcomes.forEach((outcome, i) => {
      if (outcome === OUTCOME.CONVERTED) withFaults.add(run.lineSites[i]);
    });
    select.replaceChildren(new Option('All sites', '-1'));
    run.sites.forEach((name, i) => {
      if (withFaults.has(i)) select.append(new Option(name, String(i)));
    });
    $('net-site-choice').hidden = select.options.length < 3;
    const again = [...select.options].find((option) => option.value !== '-1' && option.textContent === shown);
    select.value = again ? again.value : '-1';
    showNetSite();
  }

  function showNetSite() {
    if (!net) return;
    const select = $('net-site');
    const site = Number(select.value);
    engine.netSite(site);
    Object.assign(net, { site, ...engine.netCounts() });
    net.source = site < 0 ? net.runSource : `${net.runSource}, site ${select.selectedOptions[0].textContent}`;
  }

  $('net-site').addEventListener('change', () => {
    showNetSite();
    netChanged();
  });

  // What a drawing shows: "runId projection", and " site N" for one site's faults.
  function netKey() {
    const site = net && net.site >= 0 ? ` site ${net.site}` : '';
    return `${net ? net.runId : 0} ${netProjection()}${site}`;
  }

  function drawNetIfDue() {
    if (!engine) return;
    const key = netKey();
    if (netDrawn === key) return;
    const crowded = net !== null && net.faults > NET_DRAW_LIMIT && !netAsked;
    $('net-crowded').hidden = !crowded;
    netImage.hidden = crowded;
    if (crowded) {
      say('net-crowded-text',
        `${plural(net.faults, 'fault', 'faults')} to draw: the browser takes a while over a net this full.`);
      return;
    }
    if (netVisible) drawNet();
  }

  $('net-draw').addEventListener('click', () => {
    netAsked = true;
    netImage.hidden = false;
    drawNetIfDue();
  });
  for (const radio of document.querySelectorAll('input[name="net-projection"]')) {
    radio.addEventListener('change', drawNetIfDue);
  }
  new IntersectionObserver((entries) => {
    netVisible = entries.some((e) => e.isIntersecting);
    drawNetIfDue();
  }, { rootMargin: '200px' }).observe($('net-frame'));

  $('export-svg').addEventListener('click', async () => {
    say('net-status', 'Writing the SVG…');
    await afterPaint();
    try {
      download(netSvg(), netName('svg'), 'image/svg+xml');
      say('net-status', `Exported ${netName('svg')}.`);
    } catch (error) {
      say('net-status', `Could not export: ${error.message}`);
    }
  });

  // PNG: the SVG drawn onto a canvas of the desktop export's size; the one on the page
  // where it is that drawing already, which saves reading the SVG again.
  $('export-png').addEventListener('click', async () => {
    say('net-status', 'Drawing the PNG…');
    await afterPaint();
    const onPage = netImage.dataset.drawn === `${net ? net.runId : 0} ${netProjection()}` && netImage.complete;
    const url = onPage ? null : URL.createObjectURL(new Blob([netSvg()], { type: 'image/svg+xml' }));
    try {
      let image = netImage;
      if (!onPage) {
        image = new Image(NET_WIDTH, NET_HEIGHT);
        image.src = url;
        await image.decode();
      }
      const canvas = document.createElement('canvas');
      canvas.width = NET_WIDTH;
      canvas.height = NET_HEIGHT;
      canvas.getContext('2d').drawImage(image, 0, 0, NET_WIDTH, NET_HEIGHT);
      const png = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
      if (!png) throw new Error('the browser could not make the PNG');
      download(png, netName('png'), 'image/png');
      say('net-status', `Exported ${netName('png')}.`);
    } catch (error) {
      say('net-status', `Could not export: ${error.message}`);
    } finally {
      if (url) URL.revokeObjectURL(url);
    }
  });

  // --- Stored settings ----------------------------------------------------------------

  // The engine's table of the stored settings names the control of each by its id,
  // or by the key of the option it feeds; it must be of the setting's kind.
  const controlKinds = { text: ['text'], integer: ['range'], boolean: ['checkbox', 'radio'] };
  let settingsTable = [];
  let settingControls = [];

  function storedText() {
    try {
      return localStorage.getItem(SETTINGS_KEY) ?? '';
    } catch (error) {
      return ''; // storage refused (a private window, a policy): the defaults
    }
  }

  // Puts each stored value into its control as a user's change would: the control's
  // own rules follow (the slider clamps and writes the field, "liniation data" greys
  // out the projection, "int" then "double" set the format buttons).
  function loadSettings() {
    settingsTable = engine.settingsTable();
    settingControls = settingsTable.map((row) => (row.name !== '' ? $(row.name) : optionControl(row.option)));
    settingsTable.forEach((row, i) => {
      const control = settingControls[i];
      if (!control || !controlKinds[row.type].includes(control.type)) {
        throw new Error(`no ${row.type} control for the stored setting "${row.key}"`);
      }
    });
    const values = engine.readSettings(storedText());
    settingsTable.forEach((row, i) => {
      const control = settingControls[i];
      const value = values[i];
      if (row.type === 'text') {
        control.value = value;
        declinationChanged();
      } else if (row.type === 'integer') {
        setSlider(Number(value));
      } else {
        control.checked = value === '1';
        if (control === lineation) lineationChanged();
      }
    });
  }

  function saveSettings() {
    if (settingsTable.length === 0) return;
    const values = settingsTable.map((row, i) => {
      const control = settingControls[i];
      if (row.type === 'text') return control.value;
      if (row.type === 'integer') return control.value;
      return control.checked ? '1' : '0';
    });
    try {
      localStorage.setItem(SETTINGS_KEY, engine.writeSettings(storedText(), values));
    } catch (error) {
      // Not stored; the page works on.
    }
  }

  // --- Wiring -------------------------------------------------------------------------

  declination.addEventListener('input', declinationChanged);
  untilting.addEventListener('input', untiltingChanged);
  slider.addEventListener('input', sliderChanged);
  for (const preset of document.querySelectorAll('.preset')) {
    preset.addEventListener('click', () => setSlider(Number(preset.dataset.value)));
  }
  lineation.addEventListener('change', lineationChanged);
  // Every change of a setting: out of date, and stored.
  form.addEventListener('input', () => showStale());
  form.addEventListener('change', () => showStale());
  for (const type of ['input', 'change', 'click']) {
    form.addEventListener(type, (event) => {
      if (settingControls.includes(event.target) || event.target.classList.contains('preset')) saveSettings();
    });
  }
  window.addEventListener('pagehide', saveSettings);

  // Browsers compile WebAssembly quickly first and well only once a function has run
  // for a while, which would make the first Convert of a long text some three times
  // slower than the next. A few thousand lines in every notation, converted while the
  // page is idle, get the engine there first.
  function warmUp() {
    if (lastRun) return; // too late to help, and the engine keeps the net of that run
    const sample = [
      '120 30 45 20 N 90/30 # a',
      'N28E32S R70N N N10E30E',
      '210/65 215/60 R 90/60',
      'NS70W P5S D 90/30',
      '40 85 N40W03N S N10E30E',
      'EW45N AN10W N 90/30',
      '300/45 AS60E R 90/30',
      '35 50 N',
      '# comment',
    ].join('\n');
    const text = (sample + '\n').repeat(400);
    for (const o of [{}, { untilting: '100', declination: '2' }, { oneDecimal: true, untilting: '37' }]) {
      engine.convert(text, o);
    }
    // The warm-up is no run of the user's: the net stays empty until the first Convert.
    engine.convert('', {});
  }

  loadOrvaneEngine(window.createOrvaneEngine).then(
    (loaded) => {
      engine = loaded;
      for (const format of engine.exportFormats()) {
        exportFormat.append(new Option(`${format.title} (*${format.extension})`, format.name));
      }
      makeMissingSwitches();
      loadSettings();
      convertButton.disabled = false;
      document.documentElement.dataset.engine = 'ready';
      drawNetIfDue();
      const idle = window.requestIdleCallback || ((f) => setTimeout(f, 0));
      idle(warmUp);
    },
    (error) => {
      counts.textContent = `The conversion engine could not start: ${error}`;
      document.documentElement.dataset.engine = 'failed';
    },
  );
})();
