// A headless Chromium for the tests of the web build, driven through the
// DevTools protocol over a pipe (--remote-debugging-pipe), so nothing but
// Node and the system's Chromium is needed; and a static server for the
// site. page_test.mjs uses them.
import {spawn} from 'node:child_process';
import {createServer} from 'node:http';
import {mkdtempSync, readdirSync, readFileSync, rmSync, statSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {extname, join, normalize} from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// Serves dir on 127.0.0.1 at a free port; resolves to {url, close}.
export function serve(dir) {
  const server = createServer((req, res) => {
    let path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(dir, path));
    if (!file.startsWith(normalize(dir))) {
      res.writeHead(403).end();
      return;
    }
    try {
      if (!statSync(file).isFile()) throw new Error('not a file');
      res.writeHead(200, {
        'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      res.end(readFileSync(file));
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => server.close(),
      });
    });
  });
}

// Chromium with a fresh profile; resolves to a Browser.
export async function launch(executable = '/usr/bin/chromium', more = []) {
  const profile = mkdtempSync(join(tmpdir(), 'paxmere-chromium-'));
  const flags = [
    '--headless', '--disable-gpu', '--no-first-run',
    '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--remote-debugging-pipe',
    '--autoplay-policy=no-user-gesture-required',
    `--user-data-dir=${profile}`, ...more,
  ];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const child = spawn(executable, flags,
                      {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
  let log = '';
  child.stderr.on('data', (d) => { log += d; });
  return new Browser(child, profile, () => log);
}

class Browser {
  constructor(child, profile, log) {
    this.child = child;
    this.profile = profile;
    this.log = log;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    // Messages end in a NUL; a chunk may end inside a UTF-8 sequence, so
    // each message is decoded only once it is whole.
    let buffer = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      let end;
      while ((end = buffer.indexOf(0)) >= 0) {
        const message = JSON.parse(buffer.subarray(0, end).toString('utf8'));
        buffer = buffer.subarray(end + 1);
        this.dispatch(message);
      }
    });
    this.exited = new Promise((resolve) => child.on('exit', resolve));
  }

  // How long the browser's processes have waited for a CPU while they
  // could have run, in ms so far: the second figure of each thread's
  // schedstat, which nothing but a busy machine makes grow.
  cpuWaitMs() {
    let ns = 0;
    const visit = (pid) => {
      let tasks = [];
      try {
        tasks = readdirSync(`/proc/${pid}/task`);
      } catch {
        return;  // gone, or no /proc
      }
      for (const tid of tasks) {
        const task = `/proc/${pid}/task/${tid}`;
        try {
          ns += Number(readFileSync(`${task}/schedstat`, 'utf8').split(' ')[1]);
          const children = readFileSync(`${task}/children`, 'utf8').trim();
          for (const child of children.split(/\s+/)) if (child) visit(child);
        } catch {
          // the thread has ended
        }
      }
    };
    visit(this.child.pid);
    return ns / 1e6;
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const waiter = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (!waiter) return;
      if (message.error) {
        waiter.reject(new Error(JSON.stringify(message.error)));
      } else {
        waiter.resolve(message.result);
      }
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    this.child.stdio[3].write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject});
    });
  }

  // A new tab; resolves to a Page.
  async newPage() {
    const {targetId} = await this.send('Target.createTarget',
                                       {url: 'about:blank'});
    const {sessionId} = await this.send('Target.attachToTarget',
                                        {targetId, flatten: true});
    const page = new Page(this, sessionId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    return page;
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'),
                          new Promise((r) => setTimeout(r, 3000))]);
    } catch {
      // Closing anyway.
    }
    await Promise.race([this.exited, new Promise((r) => setTimeout(r, 3000))]);
    if (this.child.exitCode === null) this.child.kill('SIGKILL');
    try {
      rmSync(this.profile, {recursive: true, force: true, maxRetries: 5});
    } catch {
      // Chromium's last writes may still be landing; the profile is in /tmp.
    }
  }
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.errors = [];
    browser.listeners.push((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.exceptionThrown') {
        this.errors.push(JSON.stringify(m.params.exceptionDetails));
      }
      // PAXMERE_WEB_DEBUG=1 shows what the page logs.
      if (m.method === 'Runtime.consoleAPICalled' &&
          process.env.PAXMERE_WEB_DEBUG) {
        console.log('page:', m.params.args.map((a) => a.value).join(' '));
      }
      if (m.method === 'Runtime.consoleAPICalled' &&
          m.params.type === 'error') {
        this.errors.push(m.params.args.map((a) => a.value).join(' '));
      }
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  async goto(url) {
    await this.loadBy(() => this.send('Page.navigate', {url}));
  }

  // Runs the expression, which makes the page go to another address (a
  // click on a link, say), and waits for the new document to load; an
  // error if none has after ms.
  async leaveBy(expression, ms = 20000) {
    let timer;
    const late = new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(new Error(
          `${expression} led to no new page`)), ms);
    });
    try {
      await Promise.race([this.loadBy(() => this.eval(expression)), late]);
    } finally {
      clearTimeout(timer);
    }
  }

  async loadBy(start) {
    const loaded = new Promise((resolve) => {
      const listener = (m) => {
        if (m.sessionId === this.sessionId &&
            m.method === 'Page.loadEventFired') {
          this.browser.listeners.splice(
              this.browser.listeners.indexOf(listener), 1);
          resolve();
        }
      };
      this.browser.listeners.push(listener);
    });
    await start();
    await loaded;
  }

  // Runs source in every document the page loads from now on, before the
  // document's own scripts: the stand-ins of devices, for example.
  addScriptBeforeLoad(source) {
    return this.send('Page.addScriptToEvaluateOnNewDocument', {source});
  }

  // The value of a JavaScript expression in the page (a promise's value
  // once it settles).
  async eval(expression) {
    const {result, exceptionDetails} = await this.send(
        'Runtime.evaluate',
        {expression, returnByValue: true, awaitPromise: true});
    if (exceptionDetails) {
      throw new Error(`${expression}: ${JSON.stringify(exceptionDetails)}`);
    }
    return result.value;
  }

  // Waits until the expression is true-ish; its value, or an error after
  // ms.
  // Waits until expression is true in the page, at most ms. A wait that
  // runs out says in its error's `late` why the machine came late for it,
  // if it did: the browser waited a tenth of it or more for a CPU, or the
  // gesture before it came late (lateGesture, which the test sets and a
  // wait that ends in time clears).
  async until(expression, ms, what = expression) {
    const end = Date.now() + ms;
    const waited = this.browser.cpuWaitMs();
    for (;;) {
      const value = await this.eval(expression);
      if (value) {
        this.lateGesture = '';
        return value;
      }
      if (Date.now() > end) {
        const error = new Error(`timed out waiting for ${what}`);
        const cpu = this.browser.cpuWaitMs() - waited;
        error.late = [
          cpu >= ms / 10 ? `the browser waited ${cpu.toFixed(0)} ms for a CPU` :
                           '',
          this.lateGesture || ''].filter((why) => why).join(', ');
        throw error;
      }
      await sleep(20);
    }
  }

  // A real key-down or key-up of the page's keyboard.
  key(type, {key, code, keyCode, text, modifiers = 0}) {
    const params = {type, key, code, windowsVirtualKeyCode: keyCode,
                    nativeVirtualKeyCode: keyCode, modifiers};
    if (text !== undefined) params.text = text;
    if (code === 'ControlRight' || code === 'ControlLeft') {
      params.location = code === 'ControlRight' ? 2 : 1;
    }
    return this.send('Input.dispatchKeyEvent', params);
  }
}

export function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}
