// Drives the game's web page in Debian's Chromium, headless, through playwright-core: by keys,
// finding what it needs by role and name; keeps the page's errors and every dialog it showed,
// with the log as it stood at that moment; and tells what the page showed when a test fails.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');

// Chromium as root in a container, on a machine whose only network is this one: no sandbox
// (it needs user namespaces), no GPU, and none of the browser's own traffic (updates, sync,
// field trials), which a closed network would only answer with failures.
const chromium_flags = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// Playwright makes a fresh, empty profile folder for each launch, under TMPDIR.
function launch_chromium() {
  return chromium.launch({
    executablePath: process.env.GRONAX_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: chromium_flags,
  });
}

// Windows-style access keys reach Chromium on Linux as Alt with the letter, unshifted: a
// keydown that carries the letter as its unmodified text. Playwright's own key presses give no
// text with Alt held, so they are sent to Chromium as the keyboard would send them.
async function press_access_key(cdp, letter) {
  const code = 'Key' + letter.toUpperCase();
  const key_code = letter.toUpperCase().charCodeAt(0);
  const alt = 1;
  await cdp.send('Input.dispatchKeyEvent',
                 { type: 'rawKeyDown', key: 'Alt', code: 'AltLeft', windowsVirtualKeyCode: 18, modifiers: alt });
  await cdp.send('Input.dispatchKeyEvent',
                 { type: 'keyDown', key: letter, code, windowsVirtualKeyCode: key_code, modifiers: alt,
                   text: '', unmodifiedText: letter });
  await cdp.send('Input.dispatchKeyEvent',
                 { type: 'keyUp', key: letter, code, windowsVirtualKeyCode: key_code, modifiers: alt });
  await cdp.send('Input.dispatchKeyEvent',
                 { type: 'keyUp', key: 'Alt', code: 'AltLeft', windowsVirtualKeyCode: 18, modifiers: 0 });
}

// Before the page's own script: every dialog that opens is noted, with the log's lines at the
// moment it opened (its caption, and its text for a message box).
function note_dialogs() {
  window.dialogs_shown = [];
  const noted = new WeakSet();
  new MutationObserver(() => {
    for (const dialog of document.querySelectorAll('dialog[open]')) {
      if (noted.has(dialog)) continue;
      noted.add(dialog);
      const log = document.getElementById('RichEdit1');
      window.dialogs_shown.push({
        caption: dialog.querySelector('.caption').textContent,
        text: dialog.querySelector('.message_text')?.textContent ?? null,
        log: [...log.children].map((line) => line.textContent),
      });
    }
  }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['open'] });
}

class game_page {
  // Opens the page at `url` in a new browser context of its own. With `fixed_time` (an epoch
  // time in milliseconds) the page's clock stands still there, so the game is seeded the same
  // way on every run.
  static async open(browser, url, { fixed_time } = {}) {
    const context = await browser.newContext({ viewport: { width: 1024, height: 720 } });
    const page = await context.newPage();
    page.setDefaultTimeout(20_000);
    const driver = new game_page(context, page, await context.newCDPSession(page));
    if (fixed_time !== undefined) await page.clock.setFixedTime(fixed_time);
    await page.addInitScript(note_dialogs);
    await page.goto(url);
    return driver;
  }

  constructor(context, page, cdp) {
    this.context = context;
    this.page = page;
    this.cdp = cdp;
    // Everything the page reported as wrong: script errors, and console errors and warnings.
    this.errors = [];
    page.on('pageerror', (error) => this.errors.push(`page error: ${error.message}`));
    page.on('console', (message) => {
      if (message.type() === 'error' || message.type() === 'warning') {
        this.errors.push(`console ${message.type()}: ${message.text()}`);
      }
    });
    this.hosts_asked = new Set();
    page.on('request', (request) => this.hosts_asked.add(new URL(request.url()).host));
  }

  async close() {
    await this.context.close();
  }

  // ---- Keys
  press_access_key(letter) { return press_access_key(this.cdp, letter); }
  press(key) { return this.page.keyboard.press(key); }
  type(text) { return this.page.keyboard.type(text); }

  // ---- What the page shows
  log() { return this.page.getByRole('log', { name: 'Game log' }); }
  log_lines() {
    return this.page.evaluate(() => [...document.getElementById('RichEdit1').children].map((line) => line.textContent));
  }
  program_state() { return this.page.evaluate(() => document.body.dataset.program); }
  focused() {
    return this.page.evaluate(() => {
      const element = document.activeElement;
      return element ? (element.id || element.className || element.tagName) : null;
    });
  }
  // The open dialog, by its role and name: dialogs, and alertdialog for the message boxes.
  dialog(name) {
    return this.page.getByRole(name === 'Hunt the Gronax' ? 'alertdialog' : 'dialog', { name, exact: true });
  }
  open_dialog_count() { return this.page.evaluate(() => document.querySelectorAll('dialog[open]').length); }
  dialogs_shown() { return this.page.evaluate(() => window.dialogs_shown); }

  // ---- Waiting for conditions
  // Waits until the program waits for the next press, or shows a dialog; says which.
  async settle() {
    const handle = await this.page.waitForFunction(() => {
      if (document.querySelector('dialog[open]')) return 'dialog';
      const state = document.body.dataset.program;
      return state === 'waiting' || state === 'ended' || state === 'stopped' ? state : false;
    });
    return handle.jsonValue();
  }

  async wait_for_dialog(name) {
    const dialog = this.dialog(name);
    await dialog.waitFor();
    return dialog;
  }

  async wait_until_waiting() {
    await this.page.waitForFunction(() =>
      document.body.dataset.program === 'waiting' && !document.querySelector('dialog[open]'));
  }

  // ---- When a test fails: the log, the open dialog's text and a screenshot.
  async failure_report(test_name, folder) {
    const lines = [];
    try {
      const shown = await this.page.evaluate(() => ({
        state: document.body.dataset.program,
        log: [...document.getElementById('RichEdit1').children].map((line) => line.textContent),
        dialogs: [...document.querySelectorAll('dialog[open]')].map((dialog) => dialog.innerText),
        notice: [...document.querySelectorAll('.notice:not([hidden])')].map((notice) => notice.innerText),
      }));
      const shown_lines = 60;
      lines.push(`The program was ${shown.state}.`);
      if (shown.log.length > shown_lines) lines.push(`The log held ${shown.log.length} lines, ending with:`);
      else lines.push('The log held:');
      lines.push(...shown.log.slice(-shown_lines).map((line) => `  | ${line.length > 200 ? line.slice(0, 200) + '…' : line}`));
      for (const dialog of shown.dialogs) lines.push('An open dialog showed:', ...dialog.split('\n').map((line) => `  > ${line}`));
      for (const notice of shown.notice) lines.push('The page said:', ...notice.split('\n').map((line) => `  > ${line}`));
    } catch (unreadable) {
      lines.push(`The page could not be read: ${unreadable.message}`);
    }
    if (this.errors.length > 0) lines.push('The page reported:', ...this.errors.map((error) => `  ! ${error}`));
    try {
      fs.mkdirSync(folder, { recursive: true });
      const screenshot = path.join(folder, test_name.replace(/[^A-Za-z0-9_-]+/g, '_') + '.png');
      await this.page.screenshot({ path: screenshot });
      lines.push(`Screenshot: ${screenshot}`);
    } catch (no_screenshot) {
      lines.push(`No screenshot: ${no_screenshot.message}`);
    }
    return lines.join('\n');
  }
}

module.exports = { game_page, launch_chromium };
