// The browser's MIDI and serial paddles in a real Chromium: stand-ins for
// navigator.requestMIDIAccess and navigator.serial, put in before the page
// loads, play notes and move modem lines at set times; the test checks
// that the page shows the paddle in use, that the letters keyed move the
// main menu as on the simulated machine (page_paddles.pxs), that the
// recorded sidetone's marks last their ticks to the sample, that DTR
// follows the keyer and RTS supplies the contacts, and that the break
// key leaves DTR and RTS low and the port closed.
//   node tests/web/paddles_test.mjs SITE_DIR PAXMERE_SIM
import {launch, serve, sleep} from './browser.mjs';
import {check, checkMarkLength, checkSpaceLength, differences, endPageTest,
        failOrLate, isTone, onScreen, pressBreak, recordingLate, settledScreen,
        simulate, siteAndSimulator, skip, soundMarks,
        waitedSince} from './page_checks.mjs';

const [site, sim] = siteAndSimulator('paddles_test.mjs');

// The simulated machine's title dot, then for E, T and A a screen and the
// letter's tones, as their ticks.
function simulatedRun() {
  const lines = simulate(sim, 'page_paddles.pxs');
  let at = 0;
  const tones = () => {
    const ticks = [];
    while (isTone(lines[at])) ticks.push(Number(lines[at++].split(' ')[0]));
    return ticks;
  };
  tones();
  const letters = [];
  for (let i = 0; i < 3; ++i) {
    const screen = lines.slice(at, at + 25);
    at += 25;
    const ticks = tones();
    letters.push({screen, ticks, length: ticks[1] - ticks[0]});
  }
  return {e: letters[0], t: letters[1], a: letters[2]};
}

// One MIDI input, "Test Paddle"; fakeMidiPlay([[ms, status, note,
// velocity], ...]) sends those messages that many ms from now.
const kFakeMidi = `(() => {
  const input = {id: 'test', name: 'Test Paddle', type: 'input',
                 state: 'connected', onmidimessage: null};
  const access = {inputs: new Map([['test', input]]), outputs: new Map(),
                  onstatechange: null, sysexEnabled: false};
  Object.defineProperty(navigator, 'requestMIDIAccess',
                        {value: () => Promise.resolve(access)});
  window.fakeMidiPlay = (rows) => {
    for (const [ms, ...data] of rows) {
      setTimeout(() => input.onmidimessage &&
                       input.onmidimessage({data: new Uint8Array(data)}), ms);
    }
  };
})();`;

// No MIDI here: the page is refused it.
const kNoMidi = `Object.defineProperty(navigator, 'requestMIDIAccess',
    {value: () => Promise.reject(new Error('no MIDI'))});`;

// A serial port whose contacts, supplied from RTS, pull the DSR (dot) and
// CTS (dash) lines low when closed; every setSignals is logged with its
// time in fakeSerial.writes. fakeSerialPress([[ms, 'dot' or 'dash',
// closed], ...]) works the contacts.
const kFakeSerial = `(() => {
  const state = {dtr: false, rts: false, closed: {dot: false, dash: false},
                 writes: [], opened: false, shut: false};
  const port = {
    open: async () => { state.opened = true; },
    close: async () => { state.shut = true; },
    getSignals: async () => ({
      dataSetReady: state.rts && !state.closed.dot,
      clearToSend: state.rts && !state.closed.dash,
      ringIndicator: false, dataCarrierDetect: false}),
    setSignals: async (s) => {
      if ('dataTerminalReady' in s) state.dtr = s.dataTerminalReady;
      if ('requestToSend' in s) state.rts = s.requestToSend;
      state.writes.push([performance.now(), state.dtr, state.rts]);
    },
  };
  const serial = new EventTarget();
  serial.requestPort = async () => port;
  serial.getPorts = async () => [port];
  Object.defineProperty(navigator, 'serial', {value: serial});
  window.fakeSerial = state;
  window.fakeSerialPress = (rows) => {
    for (const [ms, contact, closed] of rows) {
      setTimeout(() => { state.closed[contact] = closed; }, ms);
    }
  };
})();`;

const kPaddleText = 'document.getElementById("paddle").textContent';
const highlightOn = (item, attribute) =>
  `Module.paxmereAttribute(7, ${5 + item}) === ${attribute}`;

// Keys E and then T with play(letter), which works the paddle for one
// letter; checks the menu's highlight, the screens and the two marks.
async function keyEAndT(page, expected, play) {
  const lit = await page.eval('Module.paxmereAttribute(7, 6)');
  await page.until('Module.paxmereSampleRate', 5000, 'the sound');
  await page.eval('Module.paxmereRecord(4)');
  const waited = browser.cpuWaitMs();
  // A lever held past its element by a page held up keys another letter,
  // whose highlight never comes.
  const onTime = async (expression, what) => {
    try {
      await page.until(expression, 5000, what);
      return true;
    } catch (error) {
      const late = waitedSince(browser, waited, kLeverMarginMs);
      if (!late) throw error;
      skip(what, late);
      return false;
    }
  };
  await play('E');
  if (!await onTime(highlightOn(2, lit), 'the highlight on item 2')) return;
  let rows = await settledScreen(page);
  check(differences(expected.e.screen, rows) === '',
        'E moves the highlight down, as on the simulated machine',
        differences(expected.e.screen, rows));
  await play('T');
  if (!await onTime(highlightOn(1, lit), 'the highlight on item 1')) return;
  rows = await settledScreen(page);
  check(differences(expected.t.screen, rows) === '',
        'T moves it back up, as on the simulated machine',
        differences(expected.t.screen, rows));
  const recording = await page.eval('Module.paxmereRecorded()');
  checkMarks(recording, 2, 'two tones sound, a dot and a dash',
             waitedSince(browser, waited, kLeverMarginMs), (marks) => {
               checkMarkLength(recording, marks[0], expected.e.length,
                               'the dot');
               checkMarkLength(recording, marks[1], expected.t.length,
                               'the dash');
             });
}

// The levers are let go 25 ms or more before their element ends: a page
// held up that long may hold one past it, which keys it again.
const kLeverMarginMs = 20;

// Checks that the recording has `count` tones and hands them to more;
// where it has not but samples were lost, or the browser came late
// (`late`, from waitedSince), that is skipped.
function checkMarks(recording, count, what, late, more) {
  const marks = soundMarks(recording);
  const why = [recordingLate(recording), late].filter((w) => w).join(', ');
  if (marks.length !== count && why) {
    skip(what, why);
    return;
  }
  check(marks.length === count, what, `${marks.length} tones`);
  if (marks.length === count) more(marks);
}

// The stretches that DTR was high, in ms, from the port's log.
function keyedSpans(writes) {
  const spans = [];
  let since = null;
  for (const [at, dtr] of writes) {
    if (dtr && since === null) since = at;
    if (!dtr && since !== null) {
      spans.push(at - since);
      since = null;
    }
  }
  return spans;
}

const expected = simulatedRun();
const server = await serve(site);
const browser =
    await launch(process.env.PAXMERE_CHROMIUM || '/usr/bin/chromium');
try {
  // --- MIDI: note 1 the dot lever, note 2 the dash lever. ---
  let page = await browser.newPage();
  await page.addScriptBeforeLoad(kFakeMidi);
  await page.goto(server.url);
  await page.until(onScreen('Key anything'), 20000, 'the title box');
  const midiText = await page.until(
      `${kPaddleText}.includes('MIDI') && ${kPaddleText}`, 5000,
      'the MIDI paddle shown');
  check(midiText.includes('MIDI, Test Paddle'),
        'the page shows the MIDI paddle with its input\'s name', midiText);
  // Each lever let go inside its element keys that one element; a note
  // on of velocity 0 lets go as a note off does.
  const notes = {
    E: [[0, 0x90, 1, 100], [25, 0x80, 1, 0]],
    T: [[0, 0x91, 2, 90], [70, 0x91, 2, 0]],
  };
  const playMidi = (letter) =>
    page.eval(`fakeMidiPlay(${JSON.stringify(notes[letter])})`);
  await playMidi('E');
  await page.until(onScreen('Main menu'), 5000, 'the main menu after a dot');
  await keyEAndT(page, expected, playMidi);
  // A squeeze: the dash lever closed inside the dot is kept for after
  // the dot's space, which the keyer times.
  await page.eval('Module.paxmereRecord(2)');
  const waited = browser.cpuWaitMs();
  await page.eval(`fakeMidiPlay(${JSON.stringify([
    [0, 0x90, 1, 100], [25, 0x80, 1, 0], [30, 0x90, 2, 100],
    [120, 0x80, 2, 0]])})`);
  await sleep(700);
  const late = waitedSince(browser, waited, kLeverMarginMs);
  let rows = await settledScreen(page);
  if (late && differences(expected.a.screen, rows) !== '') {
    skip('A leaves the menu as it stood', late);
  } else {
    check(differences(expected.a.screen, rows) === '',
          'A leaves the menu as it stood',
          differences(expected.a.screen, rows));
  }
  const recording = await page.eval('Module.paxmereRecorded()');
  const [dotOn, dotOff, dashOn, dashOff] = expected.a.ticks;
  checkMarks(recording, 2, 'A sounds a dot and a dash', late, (marks) => {
    checkMarkLength(recording, marks[0], dotOff - dotOn, 'A\'s dot');
    checkSpaceLength(recording, marks[0], marks[1], dashOn - dotOff,
                     'the space in A');
    checkMarkLength(recording, marks[1], dashOff - dashOn, 'A\'s dash');
  });
  check(page.errors.length === 0, 'no errors in the MIDI page',
        page.errors.join('\n'));

  // --- Serial: the contacts on DSR and CTS, DTR keyed. ---
  page = await browser.newPage();
  await page.addScriptBeforeLoad(kNoMidi);
  await page.addScriptBeforeLoad(kFakeSerial);
  await page.goto(server.url + '?lines=DSR,CTS');
  await page.until(onScreen('Key anything'), 20000, 'the title box');
  check((await page.eval(kPaddleText)).includes('keyboard') &&
            !(await page.eval(kPaddleText)).includes('serial'),
        'before a port is picked, the keyboard is the paddle');
  await page.eval('document.getElementById("serial").click()');
  const serialText = await page.until(
      `${kPaddleText}.includes('serial') && ${kPaddleText}`, 5000,
      'the serial paddle shown');
  check(serialText.includes('dot on DSR, dash on CTS'),
        'the page shows the serial paddle and its lines', serialText);
  await page.until('fakeSerial.rts', 5000, 'RTS raised');
  check(await page.eval('!fakeSerial.dtr'), 'RTS supplies the contacts, ' +
        'DTR low at rest');
  const presses = {
    E: [[0, 'dot', true], [25, 'dot', false]],
    T: [[0, 'dash', true], [70, 'dash', false]],
  };
  const playSerial = (letter) =>
    page.eval(`fakeSerialPress(${JSON.stringify(presses[letter])})`);
  await playSerial('E');
  await page.until(onScreen('Main menu'), 5000, 'the main menu after a dot');
  await settledScreen(page);
  const before = await page.eval('fakeSerial.writes.length');
  const waitedBefore = browser.cpuWaitMs();
  await keyEAndT(page, expected, playSerial);
  const writes = (await page.eval('fakeSerial.writes')).slice(before);
  const spans = keyedSpans(writes);
  const lengths = [expected.e.length, expected.t.length].map((t) => t * 3.414);
  // DTR is written from the page's thread after the ticks that move it,
  // a few ms apart at most, unless the page is held up.
  const dtrLate = waitedSince(browser, waitedBefore, 10);
  const dtrKept = spans.length === 2 && writes.every(([, , rts]) => rts) &&
                  spans.every((ms, i) => Math.abs(ms - lengths[i]) < 20);
  const dtrWhat = 'DTR follows the keyer, high for the dot and for the dash';
  if (!dtrKept && dtrLate) {
    skip(dtrWhat, dtrLate);
  } else {
    check(dtrKept, dtrWhat,
          `DTR high for ${spans.map((ms) => ms.toFixed(1))} ms, ` +
              `want ${lengths.map((ms) => ms.toFixed(1))}`);
  }
  // Ctrl-C ends the program; the port is left unkeyed and closed.
  await pressBreak(page);
  await page.until('fakeSerial.shut', 5000, 'the port closed');
  check(await page.eval('!fakeSerial.dtr && !fakeSerial.rts'),
        'after the break DTR and RTS are low and the port closed');
  check(page.errors.length === 0, 'no errors in the serial page',
        page.errors.join('\n'));
} catch (error) {
  failOrLate(error);
}
await endPageTest(browser, server);
