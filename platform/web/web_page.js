// The page's side of the web platform (web_platform.cc), run before the
// program: the command line from the address, the working directory in the
// browser's storage with the sample files on the first visit, the screen
// grid, the keyboard as paddle, the sidetone, the end of the program, and
// the upload and download of files.
(function() {
  'use strict';
  const kDir = '/paxmere';
  const kCols = 80, kRows = 25;

  // ?cfg=NAME names the settings (TRAIN by default), ?mono asks for the
  // monochrome screen, as NO_COLOR does on a terminal.
  const params = new URLSearchParams(location.search);
  const args = [];
  if (params.has('mono')) args.push('--monochrome');
  args.push(params.get('cfg') || 'TRAIN');
  if (params.get('port')) args.push(params.get('port'));
  Module.arguments = args;

  // --- Files: the working directory lives in IndexedDB. ---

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
      waiting.forEach(function(f) { f(); });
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

  document.getElementById('upload').addEventListener('change', function(e) {
    for (const file of e.target.files) {
      // The trainer finds files by their DOS names.
      const name = file.name.toUpperCase();
      file.arrayBuffer().then(function(data) {
        FS.writeFile(kDir + '/' + name, new Uint8Array(data));
        persist();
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
  const levers = {ControlLeft: 0, BracketLeft: 1, ControlRight: 2,
                  BracketRight: 3};
  const events = [];
  function post(kind, value) { events.push((kind << 24) | (value || 0)); }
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

  // --- Sound: browsers start it only after a key or a click. ---

  let audio = null;
  function startSound() {
    if (audio !== null || !running) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context({latencyHint: 'interactive'});
    Module._paxmere_start_sound(audio.sampleRate);
    Module.paxmereSampleRate = audio.sampleRate;
    const node = audio.createScriptProcessor(256, 0, 1);
    node.onaudioprocess = function(e) {
      const out = e.outputBuffer.getChannelData(0);
      const at = Module._paxmere_render_sound(out.length);
      if (at) out.set(HEAPF32.subarray(at >> 2, (at >> 2) + out.length));
    };
    node.connect(audio.destination);
    audio.resume();
    document.getElementById('sound').textContent =
        'Sound: on (' + audio.sampleRate + ' Hz)';
  }
  document.addEventListener('mousedown', startSound);

  // --- The end of the program. ---

  Module.paxmereConsoleLine = function(text) {
    document.getElementById('errors').textContent += text + '\n';
  };
  Module.paxmereErrorLine = function(text) {
    document.getElementById('errors').textContent += 'paxmere: ' + text + '\n';
  };
  Module.paxmereEnded = function(code) {
    running = false;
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
