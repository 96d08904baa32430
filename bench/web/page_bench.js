// The web page's weight, and how soon it shows its first turn report, against the same page
// doing nothing: served with an empty instructions file and the game's start left out, so the
// same files are fetched, the program compiled and started, and no game run.
//
//   node page_bench.js SITE_FOLDER [ROUNDS]
//
// Each round opens both pages, in turns, each in a fresh browser context (nothing cached), in
// headless Chromium, and times each from the start of navigation to the frame after the first
// turn report (or, for the idle page, after the moment the game would have started) reaches the
// page. Prints every round, the medians, and the two goals: the folder at most 300 KB, and the
// page's first report at most 1.5 times the idle page's time.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const { launch_chromium } = require('../../tests/web/page_driver.js');
const { serve_site } = require('../../tests/web/site_server.js');

const weight_goal_bytes = 300 * 1000;
const time_goal_ratio = 1.5;

// The start of the game in the page's script, which the idle page leaves out: there it notes
// the time a frame later instead.
const start_of_the_game = 'program.callMain([]);';
const idle_instead = 'requestAnimationFrame(() => requestAnimationFrame(() => { window.bench_done = performance.now(); }));';

// Before the page's script: the time of the frame after the first turn report reached the log.
function watch_for_first_report() {
  new MutationObserver((changes, observer) => {
    const log = document.getElementById('RichEdit1');
    if (!log || !log.textContent.includes('You are in room #')) return;
    observer.disconnect();
    requestAnimationFrame(() => requestAnimationFrame(() => { window.bench_done = performance.now(); }));
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function site_weight(folder) {
  const files = fs.readdirSync(folder).map((name) => {
    const bytes = fs.readFileSync(path.join(folder, name));
    return { name, size: bytes.length, gzipped: zlib.gzipSync(bytes, { level: 9 }).length };
  });
  return {
    files: files.sort((a, b) => b.size - a.size),
    total: files.reduce((sum, file) => sum + file.size, 0),
    gzipped: files.reduce((sum, file) => sum + file.gzipped, 0),
  };
}

async function time_page(browser, url) {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.addInitScript(watch_for_first_report);
    await page.goto(url);
    const handle = await page.waitForFunction(() => window.bench_done, null, { timeout: 60_000 });
    return handle.jsonValue();
  } finally {
    await context.close();
  }
}

async function main() {
  const [folder, rounds_text = '15'] = process.argv.slice(2);
  if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) {
    console.error('usage: node page_bench.js SITE_FOLDER [ROUNDS]');
    process.exit(2);
  }
  const rounds = Number(rounds_text);

  const weight = site_weight(folder);
  console.log(`The page's folder, ${folder}:`);
  for (const file of weight.files) {
    console.log(`  ${file.name.padEnd(20)} ${String(file.size).padStart(8)} bytes  (${file.gzipped} gzipped)`);
  }
  console.log(`  ${'all'.padEnd(20)} ${String(weight.total).padStart(8)} bytes  (${weight.gzipped} gzipped)`);

  const script = fs.readFileSync(path.join(folder, 'hunt_the_gronax.js'), 'utf8');
  if (script.split(start_of_the_game).length !== 2) {
    throw new Error(`the page's script must start the game with "${start_of_the_game}", once`);
  }
  const game = await serve_site(folder);
  const idle = await serve_site(folder, {
    'instructions.txt': Buffer.alloc(0),
    'hunt_the_gronax.js': Buffer.from(script.replace(start_of_the_game, idle_instead)),
  });
  const browser = await launch_chromium();
  const times = { game: [], idle: [] };
  try {
    console.log('\nMilliseconds from navigation to the frame after the first turn report:');
    console.log('round      game      idle   game/idle');
    for (let round = 1; round <= rounds; ++round) {
      // The two take turns at going first.
      const order = round % 2 ? ['game', 'idle'] : ['idle', 'game'];
      const timed = {};
      for (const which of order) timed[which] = await time_page(browser, which === 'game' ? game.url : idle.url);
      times.game.push(timed.game);
      times.idle.push(timed.idle);
      console.log(`${String(round).padStart(5)} ${timed.game.toFixed(1).padStart(9)} ${timed.idle.toFixed(1).padStart(9)}` +
                  ` ${(timed.game / timed.idle).toFixed(2).padStart(11)}`);
    }
  } finally {
    await browser.close();
    await game.close();
    await idle.close();
  }

  const game_median = median(times.game);
  const idle_median = median(times.idle);
  const ratio = game_median / idle_median;
  console.log(`\nMedians of ${rounds} rounds: the game ${game_median.toFixed(1)} ms, the idle page ${idle_median.toFixed(1)} ms`);
  console.log(`Weight: ${(weight.total / 1000).toFixed(1)} KB, goal at most ${weight_goal_bytes / 1000} KB: ` +
              (weight.total <= weight_goal_bytes ? 'met' : 'MISSED'));
  console.log(`First turn report against the idle page: ${ratio.toFixed(2)}, goal at most ${time_goal_ratio}: ` +
              (ratio <= time_goal_ratio ? 'met' : 'MISSED'));
}

main().catch((failure) => {
  console.error(failure);
  process.exit(1);
});
