// The page's side of the web platform (web_platform.cc), run before the
// program: the command line from the address, the working directory in the
// browser's storage with the sample files on the first visit, the screen
// grid, the keyboard, MIDI and serial paddles, the sidetone's AudioWorklet
// and the audio clock, the box of the extended switch, the end of the
// program, and the upload and download of files.
(function() {
  'use strict';
  const kDir = '/paxmere';
  const kCols = 80, kRows = 25;

  // ?cfg=NAME names the settings (TRAIN by default), ?mono asks for the
  // monochrome screen, as NO_COLOR does on a terminal, ?lines=DOT,DASH the
  // serial paddle's lines, as --lines does on Linux, and ?extended or
  // ?classic the extended switch, as --extended and --classic do there
  // (the last one given counts).
  const params = new URLSearchParams(location.search);
  const args = [];
  if (params.has('mono')) args.push('--monochrome');
  for (const name of params.keys()) {
    if (name === 'extended' || name === 'classic') args.push('--' + name);
  }
  // ?net=URL names the server "On the air" joins, as --net does on Linux
  // (ws:// or wss://, the server's WebSocket listener).
  if (params.get('net')) args.push('--net=' + params.get('net'));
  const lines = (params.get('lines') || 'RI,DCD').toUpperCase();
  if (params.has('lines')) args.push('--lines=' + lines);
  args.push(params.get('cfg') || 'TRAIN');
  if (params.get('port')) args.push(params.get('port'));
  Module.arguments = args;

  // --- Files: the working directory lives in IndexedDB. ---

  // Each done(err) is called once the files are in storage, err telling
  // why they are not.
  let syncing = false, syncAgain = false, afterSync = [];
  function persist(done) {
    if (done) afterSync.push(done);
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function(err) {
      if (err) console.error('paxmere: could not keep the files', err);
      syncing = false;
      if (syncAgain) {
        syncAgain = false;
        persist();
        return;
      }
      const waiting = afterSync;
      afterSync = [];
      waiting.forEach(function(f) { f(err); });
      showFiles();
    });
  }
  Module.paxmerePersist = function() { persist(); };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function() {
    FS.mkdir(kDir);
    FS.mount(IDBFS, {}, kDir);
    addRunDependency('paxmere-files');
    FS.syncfs(true, function(err) {
      if (err) console.error('paxmere: no stored files', err);
      removeRunDependency('paxmere-files');
    });
  });
  // By now the sample files are unpacked in /samples: those the user does
  // not have yet are copied, so an edited one is never replaced.
  Module.onRuntimeInitialized = function() {
    for (const name of FS.readdir('/samples')) {
      if (name === '.' || name === '..') continue;
      if (FS.analyzePath(kDir + '/' + name).exists) continue;
      FS.writeFile(kDir + '/' + name, FS.readFile('/samples/' + name));
    }
    FS.chdir(kDir);
    persist();
    upload.disabled = false;
  };

  function showFiles() {
    const list = document.getElementById('files');
    if (!list) return;
    list.textContent = 'Download: ';
    for (const name of FS.readdir(kDir).sort()) {
      if (name.startsWith('.')) continue;
      if (!FS.isFile(FS.stat(kDir + '/' + name).mode)) continue;
      const a = document.createElement('a');
      a.textContent = name;
      a.href = '#';
      a.onclick = function(e) {
        e.preventDefault();
        const blob = new Blob([FS.readFile(kDir + '/' + name)],
                              {type: 'application/octet-stream'});
        const url = URL.createObjectURL(blob);
        const link = document.createElement('a');
        link.href = url;
        link.download = name;
        link.click();
        setTimeout(function() { URL.revokeObjectURL(url); }, 1000);
      };
      list.appendChild(a);
    }
  }

  // Why the trainer would not reach a file of that name, by its own rule
  // (files/file_names.h); "" when it would.
  function nameFault(name) {
    const bytes = new TextEncoder().encode(name);
    const at = Module._paxmere_name_buffer(bytes.length);
    HEAPU8.set(bytes, at);
    return UTF8ToString(Module._paxmere_name_fault());
  }
  function failureText(err) {
    if (err instanceof FS.ErrnoError) {
      return UTF8ToString(Module._paxmere_error_text(err.errno));
    }
    return String(err);
  }

  // What became of each file of an upload is said beside the control,
  // a line a file; nothing is thrown.
  const upload = document.getElementById('upload');
  const uploaded = document.getElementById('uploaded');
  upload.disabled = true;  // until the stored files are in place
  function sayUploaded(text) {
    const line = document.createElement('div');
    line.textContent = text;
    uploaded.appendChild(line);
  }
  upload.addEventListener('change', function(e) {
    uploaded.textContent = '';
    for (const file of e.target.files) {
      // The trainer finds files by their DOS names.
      const name = file.name.toUpperCase();
      const refused = '"' + file.name + '" is not uploaded: ';
      const fault = nameFault(name);
      if (fault !== '') {
        sayUploaded(refused + 'the name ' + fault + '.');
        continue;
      }
      file.arrayBuffer().then(function(data) {
        FS.writeFile(kDir + '/' + name, new Uint8Array(data));
        persist(function(err) {
          sayUploaded(err ? 'Uploaded ' + name + ' for this visit only: ' +
                                'the browser did not keep it (' + err + ').'
                          : 'Uploaded ' + name + '.');
        });
      }).catch(function(err) {
        sayUploaded(refused + failureText(err) + '.');
      });
    }
    e.target.value = '';
  });

  // --- The screen: 80 x 25 cells, redrawn only where they changed. ---

  const screen = document.getElementById('screen');
  const cells = [];
  const shownBytes = new Int16Array(kCols * kRows * 2).fill(-1);
  let glyphs = null;
  let cursorCell = null;
  for (let row = 0; row < kRows; ++row) {
    const line = document.createElement('div');
    line.className = 'row';
    for (let col = 0; col < kCols; ++col) {
      const cell = document.createElement('span');
      cell.textContent = ' ';
      cell.className = 'f7 b0';
      line.appendChild(cell);
      cells.push(cell);
    }
    screen.appendChild(line);
  }
  // Scaled to the window: the font size that lets the grid fill it.
  function fit() {
    const size = Math.min(window.innerWidth / (kCols * 0.62),
                          (window.innerHeight - 90) / (kRows * 1.15));
    screen.style.fontSize = Math.max(8, Math.floor(size)) + 'px';
  }
  window.addEventListener('resize', fit);
  fit();

  Module.paxmereShow = function(video, col, row, shape) {
    if (glyphs === null) {
      glyphs = [];
      for (let code = 0; code < 256; ++code) {
        glyphs.push(String.fromCodePoint(Module._paxmere_glyph(code)));
      }
    }
    const bytes = HEAPU8;
    for (let i = 0; i < kCols * kRows; ++i) {
      const ch = bytes[video + 2 * i], at = bytes[video + 2 * i + 1];
      if (shownBytes[2 * i] === ch && shownBytes[2 * i + 1] === at) continue;
      shownBytes[2 * i] = ch;
      shownBytes[2 * i + 1] = at;
      cells[i].textContent = glyphs[ch];
      cells[i].className = 'f' + (at & 15) + ' b' + (at >> 4);
      if (cells[i] === cursorCell) cursorCell = null;
    }
    if (cursorCell !== null) cursorCell.classList.remove('cursor', 'block');
    cursorCell = null;
    // The cursor's shape as the BIOS takes it: bit 5 of the start line, or
    // a start below the cell, hides it; from the top half down a block.
    const start = shape >> 8, end = shape & 0x1f;
    if ((start & 0x20) === 0 && (start & 0x1f) < 8 && col >= 1 &&
        col <= kCols && row >= 1 && row <= kRows) {
      cursorCell = cells[(row - 1) * kCols + (col - 1)];
      cursorCell.classList.add('cursor');
      if ((start & 0x1f) < 4 && end > (start & 0x1f)) {
        cursorCell.classList.add('block');
      }
    }
  };

  // What tests and the curious read: the rows as shown, and one cell's
  // attribute byte.
  Module.paxmereScreenRows = function() {
    const rows = [];
    for (let row = 0; row < kRows; ++row) {
      let text = '';
      for (let col = 0; col < kCols; ++col) {
        text += cells[row * kCols + col].textContent;
      }
      rows.push(text);
    }
    return rows;
  };
  Module.paxmereAttribute = function(col, row) {
    return shownBytes[2 * ((row - 1) * kCols + (col - 1)) + 1];
  };

  // --- Keyboard: levers, typed letters, the break key (see
  // web_keyboard.h for the events). ---

  const kLeverDown = 1, kLeverUp = 2, kTyped = 3, kBreak = 4,
        kFocusLost = 5, kKeystroke = 6, kOtherKey = 7;
  // And of the other paddles (web_paddle.h).
  const kMidi = 8, kSerialLines = 9, kSerialGone = 10;
  const levers = {ControlLeft: 0, BracketLeft: 1, ControlRight: 2,
                  BracketRight: 3};
  const events = [];
  // Once the worklet ticks the keyer, each goes to it the moment the page
  // sees it, stamped with the sample the audio stands at; it takes each at
  // its next tick (see worklet_platform.h).
  let keyerInWorklet = false;
  function post(kind, value) {
    const event = (kind << 24) | (value || 0);
    if (keyerInWorklet) {
      soundNode.port.postMessage({input: event, at: audioNow()});
    } else {
      events.push(event);
    }
  }
  Module.paxmereTakeEvent = function() {
    return events.length > 0 ? events.shift() : -1;
  };
  let running = true;

  document.addEventListener('keydown', function(e) {
    if (!running) return;
    startSound();
    if (e.ctrlKey && (e.key === 'c' || e.key === 'C')) {
      e.preventDefault();
      post(kBreak);
      return;
    }
    const lever = levers[e.code];
    if (lever !== undefined) {
      e.preventDefault();
      if (!e.repeat) post(kLeverDown, lever);
      return;
    }
    if (!e.ctrlKey) post(kOtherKey);
    if (e.ctrlKey || e.altKey || e.metaKey) {
      post(kKeystroke);
      return;
    }
    const chars = Array.from(e.key);
    if (chars.length === 1) {
      e.preventDefault();
      post(kTyped, chars[0].codePointAt(0));
    } else if (e.key === 'Backspace') {
      e.preventDefault();
      post(kTyped, 8);
    } else if (!['Shift', 'Control', 'Alt', 'Meta', 'AltGraph',
                 'CapsLock'].includes(e.key)) {
      post(kKeystroke);
    }
  });
  document.addEventListener('keyup', function(e) {
    const lever = levers[e.code];
    if (lever !== undefined) {
      e.preventDefault();
      post(kLeverUp, lever);
    }
  });
  window.addEventListener('blur', function() { post(kFocusLost); });
  document.addEventListener('visibilitychange', function() {
    if (document.hidden) post(kFocusLost);
  });
  document.getElementById('break').addEventListener('click', function() {
    post(kBreak);
    screen.focus();
  });

  // --- Sound: browsers start it only after a key or a click. The
  // AudioWorklet plays the blocks the program renders, each sample at its
  // own position in the audio context (paxmerePlay); the context's count
  // of samples is the ticks' clock once it runs (paxmereAudioFrame). It
  // can record what it plays, for the tests (paxmereRecord). ---

  const kWorklet = `
class PaxmereSound extends AudioWorkletProcessor {
  constructor(options) {
    super();
    // A second and more of samples; they come a few ms ahead.
    this.ring = new Float32Array(1 << 17);
    this.from = 0;    // the samples held run from here
    this.until = 0;   // to here
    this.late = [];   // [from, to) of the samples that came too late
    this.played = 0;  // the samples before this are played
    this.tap = null;  // what is being recorded
    this.tapped = 0;
    this.tapAt = -1;
    // The tick step's module (app/paxmere_tick_main.cc), once the page has
    // handed the ticks over: it ticks in process().
    this.module = null;
    this.keyer = null;
    this.stalled = false;  // a test's stall: neither ticks nor sound
    // The reports go to the page in these, which it hands back, so that
    // process() makes none.
    this.spares = [];
    for (let i = 0; i < 16; ++i) this.spares.push(new Int32Array(4096));
    const bytes = options.processorOptions && options.processorOptions.tick;
    if (bytes) {
      WebAssembly.compile(bytes).then((module) => {
        // The few calls of the C library it keeps do nothing here.
        const imports = {};
        for (const i of WebAssembly.Module.imports(module)) {
          imports[i.module] = imports[i.module] || {};
          imports[i.module][i.name] = () => 0;
        }
        return WebAssembly.instantiate(module, imports);
      }).then((instance) => {
        this.module = instance.exports;
        if (this.module._initialize) this.module._initialize();
        this.port.postMessage({ready: true});
      }, (err) => {
        this.port.postMessage({failed: String(err)});
      });
    }
    this.port.onmessage = (e) => {
      const m = e.data;
      const t = this.keyer;
      if (m.input !== undefined) {
        if (t) t.paxmere_tick_input(m.input, m.at);
      } else if (m.request) {
        if (t) t.paxmere_tick_request(...m.request);
      } else if (m.handover) {
        this.handOver(m);
      } else if (m.stop) {
        if (t) t.paxmere_tick_stop();
        this.keyer = null;
      } else if (m.stall) {
        this.stalled = true;
      } else if (m.spare) {
        this.spares.push(m.spare);
      } else if (m.samples) {
        this.take(m.at, m.samples);
      } else if (m.tap > 0) {
        this.tap = new Float32Array(m.tap);
        this.tapped = 0;
        this.tapAt = -1;
        this.late = [];
      } else if (this.tap !== null) {
        this.port.postMessage({recorded: this.tap.subarray(0, this.tapped),
                               at: this.tapAt, late: this.late});
        this.tap = null;
      } else {
        this.port.postMessage({recorded: new Float32Array(0), at: -1,
                               late: this.late});
      }
    };
  }
  // The page's history run to the same state, then the ticks are ours.
  handOver(m) {
    const t = this.module;
    if (t === null) return;
    t.paxmere_tick_init(sampleRate, m.dot, m.dash);
    const at = t.paxmere_tick_buffer(m.history.length);
    new Int32Array(t.memory.buffer, at, m.history.length).set(m.history);
    t.paxmere_tick_replay(m.history.length, m.next);
    // Its memory never grows: one view of the sidetone's block serves,
    // and one of the report's records.
    this.side = new Float32Array(t.memory.buffer,
                                 t.paxmere_tick_samples(), 4096);
    this.report = new Int32Array(t.memory.buffer, t.paxmere_tick_report(),
                                 1 << 14);
    this.keyer = t;
  }
  take(at, samples) {
    const mask = this.ring.length - 1;
    if (at !== this.until) {
      // Samples the program never sent (it fell too far behind, or its
      // clock began anew) are as lost as those that came late.
      if (this.tap !== null && this.until > 0 && at > this.until) {
        this.late.push([this.until, at]);
      }
      this.from = at;
    }
    for (let i = 0; i < samples.length; ++i) {
      this.ring[(at + i) & mask] = samples[i];
    }
    this.until = at + samples.length;
    if (this.tap !== null && this.played > at) {
      this.late.push([at, Math.min(this.played, at + samples.length)]);
    }
  }
  process(inputs, outputs) {
    const out = outputs[0][0];
    if (this.stalled) {
      out.fill(0);
      return true;
    }
    const mask = this.ring.length - 1;
    const from = Math.max(this.from, this.until - this.ring.length);
    for (let i = 0; i < out.length; ++i) {
      const f = currentFrame + i;
      out[i] = f >= from && f < this.until ? this.ring[f & mask] : 0;
    }
    const t = this.keyer;
    if (t !== null) {
      // The ticks that fall in this block, the sidetone at their samples.
      t.paxmere_tick_render(currentFrame, out.length);
      const side = this.side;
      for (let i = 0; i < out.length; ++i) out[i] += side[i];
      const n = t.paxmere_tick_report_count();
      if (n > 0) {
        let report = this.spares.pop();
        if (report === undefined || report.length < n) {
          report = new Int32Array(Math.max(n, 4096));
        }
        for (let i = 0; i < n; ++i) report[i] = this.report[i];
        t.paxmere_tick_report_clear();
        this.port.postMessage({report, n}, [report.buffer]);
      }
    }
    this.played = currentFrame + out.length;
    if (this.tap !== null && this.tapped < this.tap.length) {
      if (this.tapAt < 0) this.tapAt = currentFrame;
      const n = Math.min(out.length, this.tap.length - this.tapped);
      this.tap.set(out.subarray(0, n), this.tapped);
      this.tapped += n;
    }
    return true;
  }
}
registerProcessor('paxmere-sound', PaxmereSound);
`;
  // The audio thread renders in bursts; between them the clock runs on by
  // the page's, up to one burst ahead. A clock that has not moved for
  // this long has stopped, and the page's timers tick instead.
  const kStalledMs = 250;
  let audio = null, soundNode = null, burstFrames = 128;
  let seenFrame = -1, seenAt = 0, lastFrame = -1, recordedWaiter = null;
  // The times the audio clock stalled since paxmereRecord: the ticks ran
  // on the page's clock meanwhile, off the sound's samples.
  let stalled = false, stalls = 0;
  // The tick step's module for the worklet, fetched at once; null where
  // it cannot be had (the ticks then stay on the page's thread).
  const tickModule = fetch('index-tick.wasm').then(function(response) {
    return response.ok ? response.arrayBuffer() : null;
  }).catch(function() { return null; });
  // ?latency=interactive|balanced|playback chooses the browser's latency;
  // by default the lowest it grants (0).
  const latencyHint = ['interactive', 'balanced', 'playback'].includes(
      params.get('latency')) ? params.get('latency') : 0;
  let soundSaid = '';
  function saySound(text) {
    soundSaid = text;
    document.getElementById('sound').textContent = text;
  }
  function startSound() {
    if (!running) return;
    if (audio !== null) {
      // Made without a gesture (a MIDI note), it waits for one.
      if (audio.state === 'suspended') audio.resume();
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context({latencyHint});
    audio.resume();
    if (!audio.audioWorklet) {
      // Browsers give it only to pages from a secure context (HTTPS, or
      // this machine), as they do Web MIDI and Web Serial.
      saySound('Sound: off (no AudioWorklet here: serve the page over ' +
               'HTTPS); the keyer runs on the page\'s clock');
      return;
    }
    const url = URL.createObjectURL(new Blob([kWorklet],
                                             {type: 'text/javascript'}));
    Promise.all([audio.audioWorklet.addModule(url), tickModule])
        .then(function([, tick]) {
      URL.revokeObjectURL(url);
      if (!running) return;
      soundNode = new AudioWorkletNode(audio, 'paxmere-sound', {
        numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1],
        processorOptions: {tick}});
      soundNode.port.onmessage = function(e) {
        const m = e.data;
        if (m.report) {
          heard(m.report.slice(0, m.n));
          soundNode.port.postMessage({spare: m.report}, [m.report.buffer]);
        } else if (m.ready) {
          workletReady = true;
        } else if (m.failed) {
          console.warn('paxmere: no tick step on the audio thread', m.failed);
          saySound(soundSaid + '; the keyer on the page\'s thread (' +
                   m.failed + ')');
        } else if (recordedWaiter !== null) {
          const waiter = recordedWaiter;
          recordedWaiter = null;
          waiter(m);
        }
      };
      soundNode.connect(audio.destination);
      burstFrames = Math.max(
          128, Math.round((audio.baseLatency || 0.01) * audio.sampleRate));
      Module.paxmereSampleRate = audio.sampleRate;
      Module._paxmere_start_sound(audio.sampleRate,
                                  burstFrames * 1000 / audio.sampleRate);
      saySound('Sound: on (' + audio.sampleRate + ' Hz)' +
               (tick ? '' : ', the keyer on the page\'s thread (no ' +
                            'index-tick.wasm beside the page)'));
    }, function(err) {
      console.warn('paxmere: no sound', err);
      saySound('Sound: off (' + err + ')');
    });
  }

  // --- The keyer's tick on the audio thread (web_platform.h,
  // worklet_platform.h): the history handed over, the reports of its
  // ticks taken in by the page's program, the foreground's requests
  // posted, the fall back to the page's clock. ---

  let workletReady = false, reports = [], reportWaiter = null;
  let lastReportAt = 0, stallSeenAt = -1;
  // Where the worklet's live ticks began: {frame, tick}, for the tests.
  Module.paxmereTickOrigin = null;
  function audioNow() {
    return Math.floor(audio.currentTime * audio.sampleRate);
  }
  function heard(report) {
    lastReportAt = performance.now();
    stallSeenAt = -1;
    for (let i = 0; i + 2 < report.length; i += 3) {
      if (report[i] === 1) {
        Module.paxmereTickOrigin = {tick: report[i + 1],
                                    frame: report[i + 2]};
      } else if (report[i] === 6) {
        // The keying line, on to a serial port at once.
        Module.paxmereSetLines(report[i + 2]);
      }
    }
    reports.push(report);
    if (reportWaiter !== null) {
      const wake = reportWaiter;
      reportWaiter = null;
      wake();
    }
  }
  // The page's copy of the tick step did other than the worklet's: a fault.
  Module.paxmereParted = function(tick) {
    console.error('paxmere: the page\'s tick step and the audio ' +
                  'thread\'s parted at tick ' + tick);
  };
  Module.paxmereWorkletReady = function() { return workletReady ? 1 : 0; };
  Module.paxmereHandOver = function(at, n, next, dot, dash) {
    const history = HEAP32.slice(at >> 2, (at >> 2) + n);
    soundNode.port.postMessage({handover: true, history, next, dot, dash},
                               [history.buffer]);
    lastReportAt = performance.now();
    keyerInWorklet = true;
    // What the page saw and its program did not take yet goes there too.
    const stamp = audioNow();
    for (const event of events.splice(0)) {
      soundNode.port.postMessage({input: event, at: stamp});
    }
    saySound(soundSaid + ', the keyer on the audio thread');
  };
  // Copies up to n of the reports' ints to the program's memory at `at`.
  Module.paxmereTakeReports = function(at, n) {
    let taken = 0;
    while (reports.length > 0 && taken < n) {
      const report = reports[0];
      const room = n - taken;
      if (report.length <= room) {
        HEAP32.set(report, (at >> 2) + taken);
        taken += report.length;
        reports.shift();
      } else {
        const cut = room - room % 3;
        if (cut === 0) break;
        HEAP32.set(report.subarray(0, cut), (at >> 2) + taken);
        taken += cut;
        reports[0] = report.subarray(cut);
      }
    }
    return taken;
  };
  Module.paxmereAwaitReport = function(ms) {
    if (reports.length > 0) return Promise.resolve();
    return new Promise(function(resolve) {
      const timer = setTimeout(function() {
        reportWaiter = null;
        resolve();
      }, ms);
      reportWaiter = function() {
        clearTimeout(timer);
        resolve();
      };
    });
  };
  Module.paxmereRequest = function(request) {
    soundNode.port.postMessage({request});
  };
  // No report for kStalledMs, seen twice apart: a page held up itself
  // would have had them queued meanwhile.
  Module.paxmereWorkletStalled = function() {
    const now = performance.now();
    if (reports.length > 0 || now - lastReportAt <= kStalledMs) {
      stallSeenAt = -1;
      return 0;
    }
    if (stallSeenAt < 0) {
      stallSeenAt = now;
      return 0;
    }
    return now - stallSeenAt >= 40 ? 1 : 0;
  };
  // The ticks are the page's again, for good, for that reason.
  Module.paxmereKeyerHere = function(why) {
    keyerInWorklet = false;
    if (soundNode !== null) soundNode.port.postMessage({stop: true});
    ++stalls;
    saySound('Sound: on (' + audio.sampleRate + ' Hz), the keyer on the ' +
             'page\'s clock: ' + why);
  };
  // For the tests: an input event taken at the first tick at or after the
  // sample `frame`; and a worklet that stops dead, as if its thread
  // stalled.
  Module.paxmerePostAt = function(event, frame) {
    soundNode.port.postMessage({input: event, at: frame});
  };
  Module.paxmereStallWorklet = function() {
    soundNode.port.postMessage({stall: true});
  };
  document.addEventListener('mousedown', startSound);

  Module.paxmereAudioFrame = function() {
    if (soundNode === null || audio.state !== 'running') return -1;
    const now = performance.now();
    const frame = Math.round(audio.currentTime * audio.sampleRate);
    if (frame !== seenFrame) {
      seenFrame = frame;
      seenAt = now;
      stalled = false;
    } else if (now - seenAt > kStalledMs) {
      if (!stalled) ++stalls;
      stalled = true;
      return -1;
    }
    const ahead = Math.min(
        burstFrames, Math.floor((now - seenAt) * audio.sampleRate / 1000));
    lastFrame = Math.max(lastFrame, frame + ahead);
    return lastFrame;
  };
  Module.paxmerePlay = function(at, n, frame) {
    if (soundNode === null) return;
    const samples = HEAPF32.slice(at >> 2, (at >> 2) + n);
    soundNode.port.postMessage({at: frame, samples}, [samples.buffer]);
  };
  // Records what the worklet plays from now on, at most seconds of it;
  // paxmereRecorded() then gives {rate, at, samples, late, stalls}: the
  // first sample's position, the spans [from, to) of the samples that
  // came too late to be played meanwhile or never came, as positions in
  // the audio context, and how often the audio clock stalled.
  Module.paxmereRecord = function(seconds) {
    stalls = 0;
    soundNode.port.postMessage({tap: Math.round(seconds * audio.sampleRate)});
  };
  // The audio context's output timestamp, which puts its samples on the
  // page's clock, and the latency the browser adds after the worklet.
  Module.paxmereOutputTimestamp = function() {
    return audio.getOutputTimestamp();
  };
  Module.paxmereOutputLatencyMs = function() {
    return (audio.outputLatency || 0) * 1000;
  };
  // What the browser holds between the worklet's samples and the output.
  Module.paxmereBaseLatencyMs = function() {
    return (audio.baseLatency || 0) * 1000;
  };
  // The sample the audio context stands at, as the page stamps its inputs.
  Module.paxmereAudioNow = function() { return audioNow(); };
  Module.paxmereRecorded = function() {
    return new Promise(function(resolve) {
      recordedWaiter = function(data) {
        resolve({rate: audio.sampleRate, at: data.at, late: data.late,
                 stalls, samples: Array.from(data.recorded)});
      };
      soundNode.port.postMessage({tap: 0});
    });
  };

  // --- Paddles besides the keyboard, each shown in the bar above the
  // screen: the MIDI inputs (Web MIDI), all heard, and a serial port the
  // user picks (Web Serial). ---

  const paddleText = document.getElementById('paddle');
  const keyboardText = paddleText.textContent;
  let midiAccess = null, serialPort = null;
  function showPaddle() {
    const midi = [];
    if (midiAccess !== null) {
      for (const input of midiAccess.inputs.values()) {
        if (input.state === 'connected') midi.push(input.name);
      }
    }
    if (serialPort !== null) {
      const [dot, dash] = lines.split(',');
      paddleText.textContent = 'Paddle: serial port (dot on ' + dot +
          ', dash on ' + dash + ') and the keyboard';
    } else if (midi.length > 0) {
      paddleText.textContent = 'Paddle: MIDI, ' + midi.join(', ') +
          ' (note 1 dot, note 2 dash, note 0 straight key) and the keyboard';
    } else {
      paddleText.textContent = keyboardText;
    }
  }

  function midiMessage(e) {
    if (!running || e.data.length < 3) return;
    startSound();
    post(kMidi, (e.data[0] << 16) | (e.data[1] << 8) | e.data[2]);
  }
  if (navigator.requestMIDIAccess) {
    navigator.requestMIDIAccess().then(function(access) {
      midiAccess = access;
      const listen = function() {
        for (const input of access.inputs.values()) {
          input.onmidimessage = midiMessage;
        }
        showPaddle();
      };
      access.onstatechange = listen;
      listen();
    }, function() {
      // No MIDI allowed here: the keyboard stays the paddle.
    });
  }

  // The lines in the bits of the modem registers, as the program has them
  // (platform/modem_lines.h; the build hands them over before this runs).
  const kLine = Module.paxmereModemLines;
  const kSignalBits = {dataCarrierDetect: kLine.DCD, ringIndicator: kLine.RI,
                       dataSetReady: kLine.DSR, clearToSend: kLine.CTS};
  let wantedControl = 0, sentControl = -1, writing = false;
  // DTR keys the transmitter and RTS supplies the contacts, as the keyer
  // writes them; one write at a time, the latest wish last.
  Module.paxmereSetLines = function(control) {
    wantedControl = control;
    writeLines();
  };
  function writeLines() {
    const port = serialPort;
    if (port === null || writing || sentControl === wantedControl) return;
    const control = wantedControl;
    writing = true;
    const signals = {dataTerminalReady: (control & kLine.DTR) !== 0,
                     requestToSend: (control & kLine.RTS) !== 0};
    port.setSignals(signals).then(function() {
      writing = false;
      if (port === serialPort) sentControl = control;
      writeLines();
    }, function(err) {
      writing = false;
      serialLost(port, err);
    });
  }
  // Read as fast as the port answers; one that answers at once (a UART on
  // the machine's own bus) about once a tick, as the timers allow.
  async function readLines(port) {
    let last = -1;
    while (port === serialPort) {
      const asked = performance.now();
      let signals;
      try {
        signals = await port.getSignals();
      } catch (err) {
        serialLost(port, err);
        return;
      }
      let bits = 0;
      for (const name in kSignalBits) {
        if (signals[name]) bits |= kSignalBits[name];
      }
      if (bits !== last && port === serialPort) {
        post(kSerialLines, bits);
        last = bits;
      }
      if (performance.now() - asked < 1) {
        await new Promise(function(r) { setTimeout(r, 1); });
      }
    }
  }
  function serialLost(port, err) {
    if (port !== serialPort) return;
    serialPort = null;
    post(kSerialGone);
    showPaddle();
    if (err) console.warn('paxmere: the serial port is lost', err);
  }
  // DTR low, RTS low and the port closed, as Linux's driver leaves it.
  function closeSerial() {
    const port = serialPort;
    if (port === null) return;
    serialPort = null;
    port.setSignals({dataTerminalReady: false, requestToSend: false})
        .catch(function() {})
        .then(function() { return port.close(); })
        .catch(function() {});
  }
  const serialButton = document.getElementById('serial');
  if (navigator.serial) {
    serialButton.style.display = '';
    serialButton.addEventListener('click', async function() {
      startSound();
      let port;
      try {
        port = await navigator.serial.requestPort();
        await port.open({baudRate: 9600});
      } catch (err) {
        console.warn('paxmere: no serial port', err);
        return;
      }
      if (!running) return;
      closeSerial();
      serialPort = port;
      sentControl = -1;
      writeLines();
      readLines(port);
      showPaddle();
      screen.focus();
    });
    navigator.serial.addEventListener('disconnect', function(e) {
      serialLost(e.target);
    });
  }
  window.addEventListener('pagehide', closeSerial);

  // --- The extended switch, in the bar above the screen: the box shows it
  // as the program reports it once the settings are read, and is disabled
  // until then. Changing it starts the trainer anew with ?extended or
  // ?classic in place of any earlier one, the other parameters kept; the
  // settings file takes the switch only when the trainer is left through
  // "Back to DOS", so the address is what holds it meanwhile. ---

  const extendedBox = document.getElementById('extended');
  Module.paxmereExtendedChosen = function(on) {
    extendedBox.checked = on !== 0;
    extendedBox.disabled = false;
  };
  extendedBox.addEventListener('change', function() {
    const kept = location.search.slice(1).split('&').filter(function(pair) {
      const name = new URLSearchParams(pair).keys().next().value;
      return name !== undefined && name !== 'extended' && name !== 'classic';
    });
    kept.push(extendedBox.checked ? 'extended' : 'classic');
    const url = location.pathname + '?' + kept.join('&') + location.hash;
    // What the trainer wrote so far is in storage before the page goes.
    persist(function() { location.assign(url); });
  });

  // --- On the air: a channel of a NATS server through its WebSocket
  // listener, with the nats.ws client that the build put beside the page
  // (nats.js, from npm); nothing else is fetched. The program publishes
  // and takes messages through web_channel.cc, never waiting: messages
  // received wait in inbox until it takes them. ---

  const kNetStates = {unavailable: 0, connecting: 1, connected: 2,
                      retrying: 3, closed: 4};
  const kMostInbox = 1024;
  const net = {state: kNetStates.closed, conn: null, subject: '', inbox: [],
               lost: 0, session: 0};
  Module.paxmereNet = {
    join: function(url, subject) {
      const session = ++net.session;
      net.state = kNetStates.connecting;
      net.subject = subject;
      net.inbox = [];
      import('./nats.js').then(function(nats) {
        if (session !== net.session) return;
        return nats.connect({servers: url, noEcho: true,
                             maxReconnectAttempts: -1,
                             reconnectTimeWait: 500,
                             waitOnFirstConnect: true}).then(function(conn) {
          if (session !== net.session) {
            conn.close();
            return;
          }
          net.conn = conn;
          net.state = kNetStates.connected;
          (async function() {
            for await (const s of conn.status()) {
              if (s.type === 'disconnect' || s.type === 'reconnecting') {
                net.state = kNetStates.retrying;
              } else if (s.type === 'reconnect') {
                net.state = kNetStates.connected;
              }
            }
          })();
          const sub = conn.subscribe(subject);
          (async function() {
            for await (const m of sub) {
              if (net.inbox.length >= kMostInbox) {
                ++net.lost;
              } else {
                net.inbox.push(m.data);
              }
            }
          })();
        });
      }).catch(function(err) {
        console.error('paxmere: on the air:', err);
        if (session === net.session) net.state = kNetStates.unavailable;
      });
      return 1;
    },
    leave: function() {
      ++net.session;
      if (net.conn) net.conn.close();
      net.conn = null;
      net.inbox = [];
      net.state = kNetStates.closed;
    },
    publish: function(bytes) {
      if (!net.conn || net.state !== kNetStates.connected) {
        ++net.lost;
        return 0;
      }
      net.conn.publish(net.subject, bytes);
      return 1;
    },
    // Copies the oldest message into the program's memory at out; its
    // size, or -1 when none waits.
    receive: function(out, capacity) {
      if (net.inbox.length === 0) return -1;
      const data = net.inbox.shift();
      if (data.length > capacity) {
        ++net.lost;
        return -1;
      }
      HEAPU8.set(data, out);
      return data.length;
    },
    state: function() { return net.state; },
    lost: function() { return net.lost; },
  };

  // --- The end of the program. ---

  Module.paxmereConsoleLine = function(text) {
    document.getElementById('errors').textContent += text + '\n';
  };
  Module.paxmereErrorLine = function(text) {
    document.getElementById('errors').textContent += 'paxmere: ' + text + '\n';
  };
  Module.paxmereEnded = function(code) {
    running = false;
    closeSerial();
    if (audio !== null) audio.close();
    document.getElementById('endtext').textContent =
        'The trainer has ended' + (code !== 0 ? ' (exit status ' + code + ')'
                                              : '') + '.';
    document.getElementById('ended').style.display = 'block';
    Module.paxmereExitCode = code;
  };
  document.getElementById('again').addEventListener('click', function() {
    // What the trainer wrote is in storage before the page starts anew.
    persist(function() { location.reload(); });
  });
  Module.print = function(text) { console.log(text); };
  Module.printErr = function(text) { console.error(text); };
  screen.focus();
})();
