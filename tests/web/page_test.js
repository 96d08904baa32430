// The game's web page in headless Chromium, played by keys through roles and names: the
// window, moving, shooting, quitting with each choice, the end of a game, the map, leaving,
// the dialogs' keys and close boxes, the files the server lacks, the 8-bit text, the log's
// capacity, one command at a time, and nothing stored or fetched from elsewhere.
//
//   node --test page_test.js   (GRONAX_WEB_SITE: the built folder; GRONAX_TEST_FAILURES: where
//                               a failing test keeps its screenshot)
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');

const { game_page, launch_chromium } = require('./page_driver.js');
const { serve_site } = require('./site_server.js');

const site_folder = process.env.GRONAX_WEB_SITE;
const failures_folder = process.env.GRONAX_TEST_FAILURES || path.join(process.cwd(), 'failures');
// Noon UTC on a fixed day: the game is seeded the same way on every run, so a test plays the
// same cave, and a failure can be played again.
const fixed_time = Date.UTC(2024, 0, 1, 12, 0, 0);
const test_time_limit = { timeout: 120_000 };

let browser;
before(async () => {
  assert.ok(site_folder && fs.existsSync(path.join(site_folder, 'index.html')),
            `GRONAX_WEB_SITE must name the built site folder, not ${site_folder}`);
  browser = await launch_chromium();
});
after(async () => {
  if (browser) await browser.close();
});

// Serves the site (with `replaced` files, see serve_site), opens the page and hands it to the
// test. When the test fails, prints what the page showed and keeps a screenshot. Whatever the
// test, the page must report no errors but those `expected_errors` match, and ask no other
// host than the server.
async function with_page(name, { replaced = {}, expected_errors = [] } = {}, body) {
  const server = await serve_site(site_folder, replaced);
  let game;
  try {
    game = await game_page.open(browser, server.url, { fixed_time });
    await body(game, server);
    const unexpected = game.errors.filter((error) => !expected_errors.some((pattern) => pattern.test(error)));
    assert.deepEqual(unexpected, [], 'the page reported errors');
    assert.deepEqual([...game.hosts_asked], [new URL(server.url).host], 'the page asked other hosts');
  } catch (failure) {
    if (game) console.log(`\n${name} failed; what the page showed:\n${await game.failure_report(name, failures_folder)}\n`);
    throw failure;
  } finally {
    if (game) await game.close();
    await server.close();
  }
}

function page_test(name, options, body) {
  if (typeof options === 'function') {
    body = options;
    options = {};
  }
  test(name, test_time_limit, () => with_page(name, options, body));
}

// ---- Reading the game's lines

// The last turn report in the log: where it starts, the room, the arrows, the exits and the
// warnings after them.
function last_report(lines) {
  for (let at = lines.length - 1; at >= 0; --at) {
    const room = /^You are in room #(\d+) and have (\d+) arrows left\.$/.exec(lines[at]);
    if (!room) continue;
    const exits = /^The connecting rooms are: (\d+) {2}(\d+) {2}(\d+) {2}$/.exec(lines[at + 1]);
    assert.ok(exits, `no exits after "${lines[at]}": "${lines[at + 1]}"`);
    let end = at + 2;
    while (end < lines.length && lines[end] !== '') ++end;
    return {
      at,
      room: Number(room[1]),
      arrows: Number(room[2]),
      exits: exits.slice(1).map(Number),
      warnings: lines.slice(at + 2, end),
    };
  }
  assert.fail(`no turn report in the log:\n${lines.join('\n')}`);
}

const instructions_lines = fs.readFileSync(path.join(__dirname, '../../assets/instructions.txt'), 'latin1')
  .split(/\r\n|\r|\n/);
if (instructions_lines.at(-1) === '') instructions_lines.pop();

const game_over_lines = [
  'Aaaarrrrgggghhhhhh !!!!!!',
  'You fell into a bottomless pit. Alas, you are dead!',
  'Alas, the gronax ATE YOU !!!',
  'You have run out of arrows. Alas you die!',
  'You are dead!',
];

// ---- Playing by keys

// Selects an option of the end-of-game dialog with the arrow keys, then presses OK.
async function choose_end(game, dialog, option) {
  const options = ['Replay Same Game', 'Play New Game', 'Exit the Program', 'Cancel ( I didn\'t really mean Quit )'];
  const focused = await game.page.evaluate(() => document.activeElement.parentElement.textContent);
  let at = options.indexOf(focused);
  const target = options.indexOf(option);
  assert.ok(at >= 0 && target >= 0, `cannot go from "${focused}" to "${option}"`);
  for (; at < target; ++at) await game.press('ArrowDown');
  for (; at > target; --at) await game.press('ArrowUp');
  assert.equal(await dialog.getByRole('radio', { name: option, exact: true }).isChecked(), true);
  await game.press('Tab');
  assert.equal(await game.focused(), 'OK_button bold12');
  await game.press('Enter');
  await dialog.waitFor({ state: 'detached' });
}

// Moves into `room` by keys, then answers a game-over dialog, should the move end the game,
// with a replay. Resolves with the log's lines once the program waits again.
async function move_to(game, room) {
  await game.press_access_key('v');
  await game.wait_for_dialog('Move ???');
  await game.type(String(room));
  await game.press_access_key('o');
  while ((await game.settle()) === 'dialog') {
    await choose_end(game, await game.wait_for_dialog('Game Over'), 'Replay Same Game');
  }
  return game.log_lines();
}

// Shoots with the three boxes left at "0": an arrow used, no room entered.
async function shoot_nowhere(game) {
  await game.press_access_key('s');
  await game.wait_for_dialog("Arrow's Path ???");
  await game.press_access_key('o');
  return game.settle();
}

// ---- The window

page_test('the window has its title, the log named Game log, the five buttons in tab order with their access keys, and the focus on Map', async (game) => {
  await game.wait_until_waiting();
  const { page } = game;
  assert.equal(await page.title(), 'Hunt the Gronax');
  await page.getByRole('main', { name: 'Hunt the Gronax' }).getByRole('heading', { name: 'Hunt the Gronax' }).waitFor();

  const buttons = [
    ['Map', 'm', 'M', 'Map_button'],
    ['Instructions', 'i', 'I', 'Instructions_button'],
    ['Move', 'v', 'v', 'Move_Button'],
    ['Shoot', 's', 'S', 'Shoot_Button'],
    ['Quit', 'q', 'Q', 'Quit_Button'],
  ];
  for (const [name, access_key, underlined] of buttons) {
    const button = page.getByRole('button', { name, exact: true });
    assert.equal(await button.getAttribute('accesskey'), access_key, name);
    assert.equal(await button.locator('u').textContent(), underlined, name);
  }

  assert.equal(await game.focused(), 'Map_button');
  for (const [, , , id] of buttons.slice(1)) {
    await game.press('Tab');
    assert.equal(await game.focused(), id);
  }
  await game.press('Tab');
  assert.equal(await game.focused(), 'RichEdit1', 'the log is the last stop');

  const log = game.log();
  const look = await log.evaluate((element) => {
    const style = getComputedStyle(element);
    const measure = document.createElement('canvas').getContext('2d');
    measure.font = `${style.fontSize} ${style.fontFamily}`;
    return {
      font_size: style.fontSize,
      fixed_pitch: measure.measureText('iiiiiiiiii').width === measure.measureText('MMMMMMMMMM').width,
      editable: element.isContentEditable,
      selectable: style.userSelect !== 'none',
    };
  });
  assert.deepEqual(look, { font_size: '11px', fixed_pitch: true, editable: false, selectable: true });
  // Read-only: typing into it changes nothing.
  const lines = await game.log_lines();
  await game.type('abc');
  await game.press('Enter');
  assert.deepEqual(await game.log_lines(), lines);
  assert.deepEqual(lines.slice(0, instructions_lines.length + 2),
                   [...instructions_lines, '', 'Let the Hunt begin...']);
  // Selectable: the whole log selected copies as its lines.
  const selected = await log.evaluate((element) => {
    getSelection().selectAllChildren(element);
    return getSelection().toString();
  });
  assert.deepEqual(selected.replace(/\n$/, '').split('\n'), lines);
});

// ---- Moving

page_test('a move refuses an illegal room with a message box and asks again with an empty box, then takes a legal one', async (game) => {
  await game.wait_until_waiting();
  const start = last_report(await game.log_lines());
  const lines_before = await game.log_lines();

  await game.press_access_key('v');
  let move = await game.wait_for_dialog('Move ???');
  assert.equal(await move.locator('.Where').textContent(), `You are currently in room #${start.room}`);
  const box = move.getByRole('textbox', { name: 'Enter the room # to move to ?' });
  assert.equal(await game.focused(), 'move_form_Edit1');

  // Each refusal's message box dismissed another way: Enter, Escape, Space on OK, its close box.
  const refusals = [
    ['99', () => game.press('Enter')],
    ['abc', () => game.press('Escape')],
    ['', () => game.press('Space')],
    [String(start.room), (message) => message.getByRole('button', { name: 'Close' }).click()],
  ];
  for (const [typed, dismiss] of refusals) {
    await game.type(typed);
    await game.press_access_key('o');
    const message = await game.wait_for_dialog('Hunt the Gronax');
    assert.equal(await message.locator('.message_text').textContent(), 'Illegal room #. Try again.');
    assert.equal(await game.focused(), 'ok', 'OK has the focus');
    await dismiss(message);
    move = await game.wait_for_dialog('Move ???');
    assert.equal(await box.inputValue(), '', `asked again after "${typed}" with an empty box`);
    assert.equal(await game.focused(), 'move_form_Edit1');
  }
  assert.deepEqual(await game.log_lines(), lines_before, 'the refusals wrote nothing');

  const exit = start.exits[0];
  await game.type(String(exit));
  await game.press_access_key('o');
  const outcome = await game.settle();
  const lines = await game.log_lines();
  const first_new_line = lines[lines_before.length];
  // Entering the exit: a report from it, or what the room held.
  const entered = [
    '',  // the report from the exit, below
    'A superbat got you. Flap, Flap, Flap...',
    'Aaaarrrrgggghhhhhh !!!!!!',
    'You are in the same room as the gronax. He says "Hello, meal" to you.',
  ];
  assert.ok(entered.includes(first_new_line), `after the move: "${first_new_line}"`);
  if (first_new_line === '' && outcome === 'waiting') {
    assert.equal(last_report(lines).room, exit);
    assert.equal(last_report(lines).arrows, 5);
  }
});

// ---- Shooting

page_test('a cancelled shot writes its three opening lines and a report, the arrow kept; a real one uses it', async (game) => {
  await game.wait_until_waiting();
  const start = last_report(await game.log_lines());
  const opening = ['Your arrow can travel through a maximum of 3 rooms.',
                   'Enter the rooms you want it to travel through (0 stops it)', 'Take aim...'];

  const lines_before = await game.log_lines();
  await game.press_access_key('s');
  const arrow = await game.wait_for_dialog("Arrow's Path ???");
  assert.equal(await arrow.locator('.Where').textContent(), `You are currently in room #${start.room}`);
  for (const name of ['First', 'Second', 'Third']) {
    assert.equal(await arrow.getByRole('textbox', { name: `${name} room of the arrow's path` }).inputValue(), '0');
  }
  assert.equal(await game.focused(), 'Room1 entry');
  // Written before the dialog showed.
  const shown = (await game.dialogs_shown()).at(-1);
  assert.deepEqual(shown.log.slice(lines_before.length), opening);

  await game.press_access_key('c');
  await game.wait_until_waiting();
  let lines = await game.log_lines();
  assert.deepEqual(lines.slice(lines_before.length, lines_before.length + 3), opening);
  assert.deepEqual(last_report(lines), { ...start, at: lines_before.length + 3 + 1 });
  assert.equal(await game.focused(), 'Shoot_Button', 'the focus is back on Shoot');

  const before_shot = lines.length;
  const outcome = await shoot_nowhere(game);
  lines = await game.log_lines();
  assert.deepEqual(lines.slice(before_shot, before_shot + 5), [...opening, '', 'You fire the arrow...']);
  assert.equal(lines[before_shot + 5], 'You shooting the arrow has woken up the gronax.');
  if (outcome === 'waiting') assert.equal(last_report(lines).arrows, 4);
  else assert.equal(outcome, 'dialog', 'eaten by the woken gronax: the game is over');
});

// ---- Quitting

page_test('Quit offers four choices with Exit selected; Cancel changes nothing', async (game) => {
  await game.wait_until_waiting();
  const lines = await game.log_lines();
  await game.press_access_key('q');
  const quit = await game.wait_for_dialog('Select Quit option');
  assert.equal(await quit.getByRole('group').locator('legend').textContent(), 'Yes said "Quit" -- what\'s it to be');
  assert.equal(await quit.getByRole('radio').count(), 4);
  assert.equal(await quit.getByRole('radio', { name: 'Exit the Program' }).isChecked(), true);
  assert.equal(await game.page.evaluate(() => document.activeElement.value), '2', 'the selected option has the focus');
  await choose_end(game, quit, 'Cancel ( I didn\'t really mean Quit )');
  await game.wait_until_waiting();
  assert.deepEqual(await game.log_lines(), lines);
});

page_test('Quit then Replay Same Game starts the same cave again from its starting room with five arrows', async (game) => {
  await game.wait_until_waiting();
  const start = last_report(await game.log_lines());
  let lines = await move_to(game, start.exits[1]);
  await shoot_nowhere(game);
  await game.settle();
  // Whatever happened meanwhile, a replay starts where the cave's game started.
  const before_replay = (await game.log_lines()).length;
  await game.press_access_key('q');
  await choose_end(game, await game.wait_for_dialog('Select Quit option'), 'Replay Same Game');
  await game.wait_until_waiting();
  lines = await game.log_lines();
  assert.deepEqual(lines.slice(before_replay, before_replay + 3), ['*** Replaying same game ***', '', 'Let the Hunt begin...']);
  const replayed = last_report(lines);
  assert.equal(replayed.at, before_replay + 4);
  assert.equal(replayed.room, start.room);
  assert.equal(replayed.arrows, 5);
  assert.deepEqual(replayed.exits, start.exits);
});

page_test('Quit then Play New Game lays out a new game with five arrows', async (game) => {
  await game.wait_until_waiting();
  await shoot_nowhere(game);
  await game.settle();
  const before_new_game = (await game.log_lines()).length;
  await game.press_access_key('q');
  await choose_end(game, await game.wait_for_dialog('Select Quit option'), 'Play New Game');
  await game.wait_until_waiting();
  const lines = await game.log_lines();
  assert.deepEqual(lines.slice(before_new_game, before_new_game + 3), ['*** Playing new game ***', '', 'Let the Hunt begin...']);
  const report = last_report(lines);
  assert.equal(report.at, before_new_game + 4);
  assert.equal(report.arrows, 5);
});

page_test('Quit then Exit the Program ends the program: the page says so, no game button is left, and Start again runs it anew', async (game, server) => {
  await game.wait_until_waiting();
  await shoot_nowhere(game);
  await game.settle();
  await game.press_access_key('q');
  await choose_end(game, await game.wait_for_dialog('Select Quit option'), 'Exit the Program');
  await game.page.waitForFunction(() => document.body.dataset.program === 'ended');
  const { page } = game;
  await page.getByText('The program has ended.').waitFor();
  for (const name of ['Map', 'Instructions', 'Move', 'Shoot', 'Quit']) {
    assert.equal(await page.getByRole('button', { name, exact: true }).count(), 0, `${name} is gone`);
  }
  assert.equal(await page.getByRole('log').count(), 0);
  // Their access keys press nothing either.
  await game.press_access_key('m');
  await game.press_access_key('q');
  assert.equal(await game.open_dialog_count(), 0);

  const start_again = page.getByRole('button', { name: 'Start again' });
  assert.equal(await game.focused(), 'start_again');
  const asked_before = server.requests.length;
  // A new run: a new seed from the clock, which has moved on.
  await page.clock.setFixedTime(fixed_time + 61_000);
  const reloaded = page.waitForEvent('load');
  await start_again.press('Enter');
  await reloaded;
  await game.wait_until_waiting();
  const lines = await game.log_lines();
  assert.deepEqual(lines.slice(0, instructions_lines.length + 2), [...instructions_lines, '', 'Let the Hunt begin...']);
  assert.equal(lines.filter((line) => line === 'Let the Hunt begin...').length, 1, 'nothing of the last run is kept');
  assert.equal(last_report(lines).arrows, 5);
  assert.equal(await game.focused(), 'Map_button');
  const asked_again = server.requests.slice(asked_before).map((request) => request.path);
  for (const file of ['/gronax.wasm', '/gronax.dat', '/instructions.txt']) assert.ok(asked_again.includes(file), file);
});

// ---- The end of a game

page_test('the end of a game offers replay, a new game or exit, Replay selected, the lines of the death written before', async (game) => {
  await game.wait_until_waiting();
  // Arrows that fly nowhere: the fifth ends the game, unless the woken gronax does first.
  let outcome = 'waiting';
  for (let shot = 0; shot < 5 && outcome === 'waiting'; ++shot) outcome = await shoot_nowhere(game);
  assert.equal(outcome, 'dialog');
  const over = await game.wait_for_dialog('Game Over');
  assert.equal(await over.getByRole('group').locator('legend').textContent(), "The game's over - what's it to be");
  const options = await over.getByRole('radio').evaluateAll((radios) => radios.map((radio) => radio.parentElement.textContent));
  assert.deepEqual(options, ['Replay Same Game', 'Play New Game', 'Exit the Program']);
  assert.equal(await over.getByRole('radio', { name: 'Replay Same Game' }).isChecked(), true);
  assert.equal(await game.page.evaluate(() => document.activeElement.value), '0');
  // The hidden option keeps its place: OK has not moved up.
  const cancel_box = await over.locator('.rb_cancel_quit').boundingBox();
  const exit_box = await over.locator('.rb_exit').boundingBox();
  assert.ok(cancel_box && exit_box && cancel_box.y > exit_box.y);

  const shown = (await game.dialogs_shown()).at(-1);
  assert.equal(shown.caption, 'Game Over');
  assert.ok(game_over_lines.includes(shown.log.at(-1)), `the last line before the dialog: "${shown.log.at(-1)}"`);

  // Arrow keys go round the three options only.
  await game.press('ArrowUp');
  assert.equal(await over.getByRole('radio', { name: 'Exit the Program' }).isChecked(), true);
  await game.press('ArrowDown');
  assert.equal(await over.getByRole('radio', { name: 'Replay Same Game' }).isChecked(), true);

  const before = (await game.log_lines()).length;
  await choose_end(game, over, 'Replay Same Game');
  await game.wait_until_waiting();
  const lines = await game.log_lines();
  assert.deepEqual(lines.slice(before, before + 3), ['*** Replaying same game ***', '', 'Let the Hunt begin...']);
  assert.equal(last_report(lines).arrows, 5);
});

// ---- The map

page_test('the map shows the picture and the map in words; Escape leaves it open, its Close box closes it, the log unchanged', async (game) => {
  await game.wait_until_waiting();
  const lines = await game.log_lines();
  await game.press_access_key('m');
  const map = await game.wait_for_dialog('Map to the Caverns.');
  const picture = map.getByRole('img', { name: 'Map of the caverns' });
  await game.page.waitForFunction((image) => image.complete && image.naturalWidth > 0, await picture.elementHandle());
  const size = await picture.evaluate((image) => [image.width, image.height, image.naturalWidth, image.naturalHeight]);
  assert.deepEqual(size, [530, 495, 530, 495]);
  const rooms = await map.getByRole('list', { name: 'Rooms and passages' }).getByRole('listitem').allTextContents();
  assert.equal(rooms.length, 20);
  assert.equal(rooms[0], 'Room 1: passages to 2, 5 and 8.');
  assert.equal(rooms[19], 'Room 20: passages to 13, 16 and 19.');

  const close = map.getByRole('button', { name: 'Close' });
  assert.equal(await game.focused(), 'close_box');
  await game.press('Escape');
  await game.press('Escape');
  await game.press('Escape');
  assert.equal(await game.open_dialog_count(), 1, 'Escape does not close the map');
  await close.press('Enter');
  await game.wait_until_waiting();
  assert.deepEqual(await game.log_lines(), lines, 'the map writes nothing');
  assert.equal(await game.focused(), 'Map_button');
});

// ---- The prompts' keys and close boxes

page_test('Enter in a box and Escape, pressed once or again, do nothing in the prompts', async (game) => {
  await game.wait_until_waiting();
  const lines = await game.log_lines();

  await game.press_access_key('v');
  const move = await game.wait_for_dialog('Move ???');
  await game.type('7');
  for (const key of ['Enter', 'Escape', 'Escape', 'Escape', 'Enter']) await game.press(key);
  assert.equal(await game.open_dialog_count(), 1);
  assert.equal(await move.getByRole('textbox').inputValue(), '7');
  assert.equal(await game.focused(), 'move_form_Edit1');
  await game.press_access_key('c');
  await game.wait_until_waiting();
  assert.deepEqual(await game.log_lines(), lines, 'a cancelled move writes nothing');

  await game.press_access_key('s');
  const arrow = await game.wait_for_dialog("Arrow's Path ???");
  for (const [box, typed] of [['First', '1'], ['Second', '2'], ['Third', '3']]) {
    await game.press('End');
    await game.type(typed);
    await game.press('Enter');
    await game.press('Escape');
    await game.press('Escape');
    assert.equal(await game.open_dialog_count(), 1, `after Enter and Escape in the ${box} box`);
    await game.press('Tab');
  }
  const texts = await arrow.getByRole('textbox').evaluateAll((boxes) => boxes.map((box) => box.value));
  assert.deepEqual(texts, ['01', '02', '03']);
  await game.press_access_key('c');
  await game.wait_until_waiting();

  await game.press_access_key('q');
  const quit = await game.wait_for_dialog('Select Quit option');
  for (const key of ['Enter', 'Escape', 'Escape', 'Enter']) await game.press(key);
  assert.equal(await game.open_dialog_count(), 1);
  assert.equal(await quit.getByRole('radio', { name: 'Exit the Program' }).isChecked(), true);
  await choose_end(game, quit, 'Cancel ( I didn\'t really mean Quit )');
  await game.wait_until_waiting();
});

page_test('each dialog\'s close box does what its frame\'s does: Cancel, or the end-of-game selection as it stands', async (game) => {
  await game.wait_until_waiting();
  const start = last_report(await game.log_lines());
  let lines = await game.log_lines();

  await game.press_access_key('v');
  await (await game.wait_for_dialog('Move ???')).getByRole('button', { name: 'Close' }).click();
  await game.wait_until_waiting();
  assert.deepEqual(await game.log_lines(), lines, 'closing the move dialog cancels it');

  await game.press_access_key('s');
  await (await game.wait_for_dialog("Arrow's Path ???")).getByRole('button', { name: 'Close' }).click();
  await game.wait_until_waiting();
  lines = await game.log_lines();
  assert.equal(last_report(lines).arrows, start.arrows, 'closing the arrow dialog cancels the shot');

  await game.press_access_key('q');
  let quit = await game.wait_for_dialog('Select Quit option');
  await game.press('ArrowDown');  // from Exit to Cancel
  await quit.getByRole('button', { name: 'Close' }).click();
  await game.wait_until_waiting();
  assert.deepEqual(await game.log_lines(), lines, 'closed with Cancel selected: nothing happens');

  await game.press_access_key('q');
  quit = await game.wait_for_dialog('Select Quit option');
  await game.press('ArrowUp');  // from Exit to Play New Game
  await quit.getByRole('button', { name: 'Close' }).click();
  await game.wait_until_waiting();
  assert.equal((await game.log_lines())[lines.length], '*** Playing new game ***');
});

// ---- One command at a time

page_test('while a command waits for a dialog, no other command starts', async (game) => {
  await game.wait_until_waiting();
  const lines = await game.log_lines();
  await game.press_access_key('v');
  await game.wait_for_dialog('Move ???');
  // The keys and clicks of other commands, by the keyboard and by the page's own script.
  for (const letter of ['m', 'i', 's', 'q']) await game.press_access_key(letter);
  await game.page.evaluate(() => {
    for (const id of ['Map_button', 'Instructions_button', 'Shoot_Button', 'Quit_Button']) document.getElementById(id).click();
  });
  assert.equal(await game.open_dialog_count(), 1);
  await game.press_access_key('c');
  // The next command runs as the next one: nothing was kept from the presses above.
  await game.wait_until_waiting();
  await game.press_access_key('i');
  await game.wait_until_waiting();
  const after = await game.log_lines();
  assert.deepEqual(after.slice(lines.length, lines.length + instructions_lines.length), instructions_lines);
  assert.equal(last_report(after).at, lines.length + instructions_lines.length + 1);
  const captions = (await game.dialogs_shown()).map((dialog) => dialog.caption);
  assert.deepEqual(captions, ['Move ???']);
});

// ---- The files beside the page

page_test('without gronax.dat the error box says "File not found." after "Let the Hunt begin...", and the program goes on', {
  replaced: { 'gronax.dat': null },
  expected_errors: [/Failed to load resource: the server responded with a status of 404/],
}, async (game) => {
  const report = await game.wait_for_dialog('Hunt the Gronax');
  assert.equal(await report.locator('.message_text').textContent(), 'File not found.');
  assert.equal(await report.locator('.stop_icon').isVisible(), true, 'the stop icon');
  const shown = (await game.dialogs_shown()).at(-1);
  assert.deepEqual(shown.log, [...instructions_lines, '', 'Let the Hunt begin...']);
  await game.press('Enter');
  await game.wait_until_waiting();
  assert.equal(await game.focused(), 'Map_button');
  assert.deepEqual(await game.log_lines(), shown.log);

  // No cave, no game: Instructions prints the instructions, and its report fails where it
  // first looks into the cave, its lines so far kept.
  await game.press_access_key('i');
  const range = await game.wait_for_dialog('Hunt the Gronax');
  assert.equal(await range.locator('.message_text').textContent(), 'Range check error.');
  await game.press('Escape');
  await game.wait_until_waiting();
  assert.deepEqual(await game.log_lines(),
                   [...shown.log, ...instructions_lines, '', 'You are in room #0 and have 0 arrows left.']);
});

page_test('without instructions.txt the message comes before the window, and the log starts with "Let the Hunt begin..."', {
  replaced: { 'instructions.txt': null },
  expected_errors: [/Failed to load resource: the server responded with a status of 404/],
}, async (game) => {
  const message = await game.wait_for_dialog('Hunt the Gronax');
  assert.equal(await message.locator('.message_text').textContent(),
               'Error: the "instructions.txt" file is missing\nSo I can\'t show you the instruction!!!');
  assert.equal(await message.locator('.stop_icon').isVisible(), false, 'a message, not an error');
  assert.equal(await game.page.getByRole('main').count(), 0, 'the window is not shown yet');
  await game.press('Enter');
  await game.wait_until_waiting();
  const lines = await game.log_lines();
  assert.deepEqual(lines.slice(0, 3), ['', 'Let the Hunt begin...', '']);
  assert.equal(last_report(lines).at, 3);
  assert.equal(await game.focused(), 'Map_button');
});

// The game's text is 8-bit; the page shows it as Linux does: each line as UTF-8 where it is
// valid UTF-8, otherwise each byte as its Windows-1252 character, the five bytes that code
// page leaves out keeping their own code.
const windows_1252_high = {
  0x80: '\u20AC', 0x81: '\u0081', 0x82: '\u201A', 0x83: '\u0192', 0x84: '\u201E', 0x85: '\u2026',
  0x86: '\u2020', 0x87: '\u2021', 0x88: '\u02C6', 0x89: '\u2030', 0x8A: '\u0160', 0x8B: '\u2039',
  0x8C: '\u0152', 0x8D: '\u008D', 0x8E: '\u017D', 0x8F: '\u008F', 0x90: '\u0090', 0x91: '\u2018',
  0x92: '\u2019', 0x93: '\u201C', 0x94: '\u201D', 0x95: '\u2022', 0x96: '\u2013', 0x97: '\u2014',
  0x98: '\u02DC', 0x99: '\u2122', 0x9A: '\u0161', 0x9B: '\u203A', 0x9C: '\u0153', 0x9D: '\u009D',
  0x9E: '\u017E', 0x9F: '\u0178',
};
const windows_1252 = (bytes) => bytes.map((byte) => windows_1252_high[byte] ?? String.fromCharCode(byte)).join('');
const every_high_byte = Array.from({ length: 128 }, (_, index) => 0x80 + index);
const text_lines = [
  { what: 'UTF-8', bytes: [...Buffer.from('Café — 😀 ß')], shown: 'Café — 😀 ß' },
  { what: 'a UTF-8 byte order mark, dropped as on Linux', bytes: [0xEF, 0xBB, 0xBF, ...Buffer.from('marked')], shown: 'marked' },
  { what: 'every byte above 127', bytes: every_high_byte, shown: windows_1252(every_high_byte) },
  { what: 'Latin-1 letters', bytes: [0x43, 0x61, 0x66, 0xE9], shown: 'Café' },
  { what: 'an overlong form', bytes: [0x41, 0xC0, 0xAF], shown: 'A\u00C0\u00AF' },
  { what: 'a surrogate', bytes: [0xED, 0xA0, 0x80], shown: '\u00ED\u00A0\u20AC' },
  { what: 'a cut-off character', bytes: [0x61, 0xE2, 0x82], shown: 'a\u00E2\u201A' },
];

page_test('the 8-bit text of the files is shown as on Linux', {
  replaced: {
    'instructions.txt': Buffer.concat(text_lines.map((line) => Buffer.from([...line.bytes, 0x0D, 0x0A]))),
  },
}, async (game) => {
  await game.wait_until_waiting();
  const lines = await game.log_lines();
  text_lines.forEach((line, index) => assert.equal(lines[index], line.shown, line.what));
});

// The log holds what the desktop's holds, counted in UTF-16 units with a unit for each line
// end, and refuses the line that no longer fits: here the instructions leave room for exactly
// "" and "Let the Hunt begin..." (1 and 22), so the report's first line fails.
const log_capacity = 4_000_000;

function instructions_filling_the_log() {
  const filler = '😀' + 'x'.repeat(997);  // 999 units, 1,000 with its line end
  const lines = Array(3999).fill(filler);
  const left = log_capacity - 3999 * 1000 - 1 - 22;
  lines.push('y'.repeat(left - 1));
  return Buffer.from(lines.join('\r\n') + '\r\n');
}

page_test('the log holds as much as the desktop\'s, then every line fails with "RichEdit line insertion error."', {
  replaced: { 'instructions.txt': instructions_filling_the_log() },
}, async (game) => {
  const report = await game.wait_for_dialog('Hunt the Gronax');
  assert.equal(await report.locator('.message_text').textContent(), 'RichEdit line insertion error.');
  const shown = (await game.dialogs_shown()).at(-1);
  assert.deepEqual(shown.log.slice(-2), ['', 'Let the Hunt begin...']);
  assert.equal(shown.log.reduce((units, line) => units + line.length + 1, 0), log_capacity);
  await game.press('Enter');
  await game.wait_until_waiting();

  // Every later line fails too: Instructions writes nothing.
  await game.press_access_key('i');
  const again = await game.wait_for_dialog('Hunt the Gronax');
  assert.equal(await again.locator('.message_text').textContent(), 'RichEdit line insertion error.');
  await game.press('Enter');
  await game.wait_until_waiting();
  assert.equal((await game.log_lines()).length, shown.log.length);
  // The map writes nothing, and still opens.
  await game.press_access_key('m');
  await game.wait_for_dialog('Map to the Caverns.');
});

// ---- Nothing kept, nothing from elsewhere

page_test('the page stores nothing in the browser and asks no other host', async (game) => {
  await game.wait_until_waiting();
  await game.press_access_key('m');
  await (await game.wait_for_dialog('Map to the Caverns.')).getByRole('button', { name: 'Close' }).press('Enter');
  await game.wait_until_waiting();
  await move_to(game, last_report(await game.log_lines()).exits[2]);
  const stored = await game.page.evaluate(async () => ({
    local: localStorage.length,
    session: sessionStorage.length,
    cookies: document.cookie,
    databases: (await indexedDB.databases()).length,
    caches: (await caches.keys()).length,
    workers: (await navigator.serviceWorker.getRegistrations()).length,
  }));
  assert.deepEqual(stored, { local: 0, session: 0, cookies: '', databases: 0, caches: 0, workers: 0 });
  const state = await game.context.storageState();
  assert.deepEqual(state.cookies, []);
  assert.deepEqual(state.origins, []);
  // with_page checks that every request went to the page's own server.
});
