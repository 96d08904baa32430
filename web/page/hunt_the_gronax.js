// Hunt the Gronax in a web page: fetches the cave and the instructions from beside the page,
// puts them in the program's current folder, and runs the program (gronax.js), which reaches
// the page through the page object below: the log, the message boxes, the dialogs and the
// five buttons.
'use strict';

(() => {
  // The files the game reads from its current folder, as on the desktop. One the server does
  // not have is not there, and the game says so as it would on the desktop.
  const game_files = ['gronax.dat', 'instructions.txt'];

  const main_form = document.getElementById('main_form');
  const log = document.getElementById('RichEdit1');
  // In tab order, as the program numbers them.
  const command_buttons = ['Map_button', 'Instructions_button', 'Move_Button', 'Shoot_Button',
                           'Quit_Button'].map((id) => document.getElementById(id));

  // ---- The game's 8-bit text, shown as on Linux: UTF-8 where the bytes are valid UTF-8,
  // otherwise each byte as its Windows-1252 character (the five bytes that code page leaves
  // out keep their own code, as the WHATWG decoder has them).
  const utf8 = new TextDecoder('utf-8', { fatal: true });
  const windows_1252 = new TextDecoder('windows-1252');
  const typed_text = new TextEncoder();

  function shown_text(bytes) {
    try {
      return utf8.decode(bytes);
    } catch (not_utf8) {
      return windows_1252.decode(bytes);
    }
  }

  // ---- The log: a line a row, the newest brought into view once the browser draws.
  let decoded_line = '';
  let follow_pending = false;

  function follow_newest_line() {
    if (follow_pending) return;
    follow_pending = true;
    requestAnimationFrame(() => {
      follow_pending = false;
      log.scrollTop = log.scrollHeight;
    });
  }

  function add_line(text) {
    const line = document.createElement('div');
    line.className = 'line';
    // An empty line keeps its height, and copies as an empty line.
    if (text === '') line.append(document.createElement('br'));
    else line.textContent = text;
    log.append(line);
    follow_newest_line();
  }

  // ---- Dialogs: each is made anew from its template when the game asks, and removed when
  // the player is done with it. They are modal: the page behind takes no input meanwhile.

  // Lets the browser draw the lines just written, and tell screen readers about them, before
  // a dialog makes the rest of the page inert.
  function after_next_frame() {
    return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  }

  // Opens the dialog of the template and resolves with what it finishes with. `set_up` fills
  // it and wires its controls to `finish`, and returns the control that takes the focus, what
  // Escape does (nothing, unless given) and what its close box does.
  async function run_dialog(template_id, set_up) {
    await after_next_frame();
    const dialog = document.getElementById(template_id).content.firstElementChild.cloneNode(true);
    document.body.append(dialog);
    return new Promise((resolve) => {
      let finished = false;
      const finish = (value) => {
        if (finished) return;
        finished = true;
        dialog.close();
        dialog.remove();
        resolve(value);
      };
      const { first_focus, on_escape, on_close_box } = set_up(dialog, finish);

      // Escape is the game's to give a meaning to. The browser's own meaning, closing the
      // dialog, is refused at the key itself: a browser may close a modal dialog on a second
      // Escape even when its cancel event was refused the first time.
      dialog.addEventListener('keydown', (event) => {
        if (event.key !== 'Escape') return;
        event.preventDefault();
        if (on_escape) on_escape();
      });
      dialog.addEventListener('cancel', (event) => event.preventDefault());
      // Should the browser close it all the same, it opens again as it was.
      let last_focus = first_focus;
      dialog.addEventListener('focusin', (event) => { last_focus = event.target; });
      dialog.addEventListener('close', () => {
        if (finished) return;
        dialog.showModal();
        last_focus.focus();
      });
      dialog.querySelector('.close_box').addEventListener('click', on_close_box);

      dialog.showModal();
      first_focus.focus();
    });
  }

  function show_message(bytes, error_report) {
    return run_dialog('message_box_template', (dialog, finish) => {
      // A carriage return starts a new line.
      dialog.querySelector('.message_text').textContent = shown_text(bytes).replace(/\r\n?/g, '\n');
      if (error_report) dialog.querySelector('.stop_icon').removeAttribute('hidden');
      const ok = dialog.querySelector('.ok');
      ok.addEventListener('click', () => finish());
      // OK is both the default and the cancel button: Enter on it, Escape, and the close box.
      return { first_focus: ok, on_escape: finish, on_close_box: () => finish() };
    });
  }

  // The move and arrow dialogs: OK gives the boxes' texts, Cancel and the close box nothing.
  function ask_in_prompt(template_id, player_room) {
    return run_dialog(template_id, (dialog, finish) => {
      dialog.querySelector('.Where').textContent = 'You are currently in room #' + player_room;
      const entries = [...dialog.querySelectorAll('.entry')];
      dialog.querySelector('.Okay_button').addEventListener('click', () => {
        finish(entries.map((entry) => entry.value));
      });
      dialog.querySelector('.Cancel').addEventListener('click', () => finish(null));
      return { first_focus: entries[0], on_close_box: () => finish(null) };
    });
  }

  // The end-of-game dialog: whichever option is selected when it is closed, however closed.
  function ask_end_choice(quit_mode) {
    return run_dialog('Quit_form_template', (dialog, finish) => {
      dialog.querySelector('.caption').textContent = quit_mode ? 'Select Quit option' : 'Game Over';
      dialog.querySelector('legend').textContent =
        quit_mode ? 'Yes said "Quit" -- what\'s it to be' : "The game's over - what's it to be";
      const options = [...dialog.querySelectorAll('input[type=radio]')];
      if (!quit_mode) {
        // Hidden, its place left empty.
        dialog.querySelector('.rb_cancel_quit').classList.add('hidden_option');
        options[3].disabled = true;
      }
      const selected = options[quit_mode ? 2 : 0];
      selected.checked = true;
      const whats_it_to_be = () => options.findIndex((option) => option.checked);
      dialog.querySelector('.OK_button').addEventListener('click', () => finish(whats_it_to_be()));
      return { first_focus: selected, on_close_box: () => finish(whats_it_to_be()) };
    });
  }

  // The map in words, a room a sentence, for screen readers; fetched with the game's files.
  let rooms_in_words = [];

  function show_map() {
    return run_dialog('map_form_template', (dialog, finish) => {
      const rooms = dialog.querySelector('.Rooms_text');
      for (const room of rooms_in_words) {
        const item = document.createElement('li');
        item.textContent = room;
        rooms.append(item);
      }
      const close = dialog.querySelector('.close_box');
      return { first_focus: close, on_close_box: () => finish() };
    });
  }

  // ---- The buttons: a press starts a command only while the program waits for one, so
  // commands never overlap.
  let waiting_for_press = null;

  command_buttons.forEach((button, index) => {
    button.addEventListener('click', () => {
      const press = waiting_for_press;
      if (!press) return;
      waiting_for_press = null;
      set_program_state('busy');
      press(index);
    });
  });

  // What the program is doing, on the page's body for whoever looks (the page's tests):
  // loading, busy (starting up or running a command), waiting (for a press), ended or stopped.
  function set_program_state(state) {
    document.body.dataset.program = state;
  }

  let window_shown = false;

  // What the program calls (web/page_calls.cpp).
  const page = {
    answers: [],

    decode_line(bytes) {
      decoded_line = shown_text(bytes);
      return decoded_line.length;
    },
    add_decoded_line() { add_line(decoded_line); },
    clear_log() { log.replaceChildren(); },
    show_window() {
      if (window_shown) return;
      window_shown = true;
      document.getElementById('loading').hidden = true;
      main_form.hidden = false;
      command_buttons[0].focus();
    },
    show_message,
    ask_move: (player_room) => ask_in_prompt('move_form_template', player_room),
    ask_arrow_path: (player_room) => ask_in_prompt('arrow_form_template', player_room),
    ask_end_choice,
    show_map,
    // Keeps what the player typed, as UTF-8, for the program to copy; -1 for a cancel.
    keep_answers(texts) {
      if (texts === null) return -1;
      page.answers = texts.map((text) => typed_text.encode(text));
      return page.answers.length;
    },
    next_button_press() {
      set_program_state('waiting');
      return new Promise((resolve) => { waiting_for_press = resolve; });
    },
    // A page cannot close its tab: it says that the program has ended, leaves nothing of the
    // game to press, and offers a new run, which starts from nothing, as a program does.
    program_ended() {
      set_program_state('ended');
      main_form.hidden = true;
      document.getElementById('loading').hidden = true;
      document.getElementById('ended').hidden = false;
      document.getElementById('start_again').focus();
    },
  };

  document.getElementById('start_again').addEventListener('click', () => location.reload());

  function stopped(reason) {
    set_program_state('stopped');
    for (const dialog of document.querySelectorAll('dialog')) dialog.remove();
    main_form.hidden = true;
    document.getElementById('loading').hidden = true;
    document.getElementById('broken_reason').textContent = String(reason);
    document.getElementById('broken').hidden = false;
  }

  // The bytes of a file beside the page, or null when the server does not have it or cannot
  // be reached.
  async function fetch_bytes(name) {
    try {
      const response = await fetch(name, { cache: 'no-cache' });
      return response.ok ? new Uint8Array(await response.arrayBuffer()) : null;
    } catch (unreachable) {
      return null;
    }
  }

  function rooms_of(words) {
    if (words === null) return [];
    // Each room's sentence starts with its name, after the full stop of the one before.
    return new TextDecoder().decode(words).trim().split(/(?<=\.) +(?=Room )/);
  }

  async function run_program() {
    const files = Promise.all(game_files.map(fetch_bytes));
    const words = fetch_bytes('cave_map.txt');
    const program = await create_gronax({ page, noInitialRun: true, onAbort: stopped });
    const contents = await files;
    contents.forEach((bytes, index) => {
      if (bytes !== null) program.FS.writeFile(game_files[index], bytes);
    });
    rooms_in_words = rooms_of(await words);
    set_program_state('busy');
    program.callMain([]);
  }

  window.addEventListener('unhandledrejection', (event) => stopped(event.reason));
  run_program().catch(stopped);
})();
