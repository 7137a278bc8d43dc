// Headless Chromium driven through the DevTools protocol (puppeteer-core, with the system's
// own browser), and one page of it as the tests use it: its console lines waited for, its
// frames counted, its canvas looked at as a person sees it, and real input given.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const {decodePng} = require('./pictures');

// The browser: $LUMORA_CHROMIUM, else the first chromium on PATH.
function chromiumPath() {
  if (process.env.LUMORA_CHROMIUM)
    return process.env.LUMORA_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      if (fs.existsSync(candidate))
        return candidate;
    }
  }
  throw new Error('no chromium on PATH (apt-get install chromium, or set LUMORA_CHROMIUM)');
}

// The screen the page's full screen covers, as the X tests' virtual screen.
const kScreen = {width: 1280, height: 1024};

async function launchBrowser(extraArguments = []) {
  const args = [
    // WebGL through SwiftShader: Chromium's software GL, which needs no GPU.
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    `--window-size=${kScreen.width},${kScreen.height}`,
    // Headless Chromium's screen, which full screen covers, is 800 x 600 otherwise: the size of
    // the windowed canvas.
    `--screen-info={${kScreen.width}x${kScreen.height}}`,
    // This machine has no network: nothing of Chromium's own should try one.
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    ...extraArguments,
  ];
  // Chromium's sandbox refuses to start as root; a user's browser keeps it.
  if (process.getuid && process.getuid() === 0)
    args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    defaultViewport: null,
    args,
  });
}

const kWait = 30000;

class PageSession {
  constructor(page) {
    this.page = page;
    this.lines = [];
    this.errors = [];
    this.waiters = [];
    page.on('console', (message) => this.addLine(message.text()));
    page.on('pageerror', (error) => this.errors.push(String(error)));
  }

  // Opens `url` in a new tab; `deviceScaleFactor` gives it that many device pixels a CSS pixel.
  static async open(browser, url, {deviceScaleFactor} = {}) {
    const page = await browser.newPage();
    if (deviceScaleFactor)
      await page.setViewport({...kScreen, deviceScaleFactor});
    const session = new PageSession(page);
    await page.goto(url, {waitUntil: 'load'});
    return session;
  }

  addLine(text) {
    this.lines.push(text);
    this.waiters = this.waiters.filter((waiter) => !waiter(text));
  }

  // Resolves with the first console line (seen already or to come) that matches `pattern`.
  waitForLine(pattern, timeout = kWait) {
    const seen = this.lines.find((line) => pattern.test(line));
    if (seen !== undefined)
      return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        reject(new Error(`no console line ${pattern} in ${timeout} ms; the page said:\n` +
                         [...this.lines, ...this.errors].join('\n')));
      }, timeout);
      this.waiters.push((text) => {
        if (!pattern.test(text))
          return false;
        clearTimeout(timer);
        resolve(text);
        return true;
      });
    });
  }

  // Resolves once `predicate` (run in the page) gives a truthy value, with that value.
  async waitInPage(predicate, ...args) {
    const handle = await this.page.waitForFunction(predicate, {timeout: kWait, polling: 'raf'}, ...args);
    return handle.jsonValue();
  }

  // The frames the program has swapped (the page counts them in globalThis.lumoraFrames).
  frames() {
    return this.page.evaluate(() => globalThis.lumoraFrames || 0);
  }

  async waitForFrames(count) {
    const start = await this.frames();
    await this.waitInPage((target) => (globalThis.lumoraFrames || 0) >= target, start + count);
  }

  // The element's box in CSS pixels of the page.
  async box(selector) {
    return this.page.$eval(selector, (element) => {
      const r = element.getBoundingClientRect();
      return {x: r.left, y: r.top, width: r.width, height: r.height};
    });
  }

  // What the screen shows of the element.
  async elementPicture(selector) {
    const box = await this.box(selector);
    const png = await this.page.screenshot({clip: box, type: 'png'});
    return decodePng(png);
  }

  canvasPicture() {
    return this.elementPicture('#canvas');
  }

  async close() {
    await this.page.close();
  }
}

module.exports = {launchBrowser, PageSession, kScreen};
