# Settings for every program of the web build: the game's failures are C++ exceptions, and its
# tests run under node.

# Emscripten turns exceptions off unless asked at compiling and at linking alike; without them
# any failure of the game would stop the page. Its JavaScript-based exceptions are the kind that
# ASYNCIFY, which lets the game wait for the page's dialogs, works with: wasm-opt fails on
# ASYNCIFY with -fwasm-exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Node runs the tests. It must not offer its own fetch: Emscripten's loader would then fetch the
# .wasm beside it as a URL, which node cannot, rather than read it as a file.
find_program(GRONAX_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${GRONAX_NODE} --no-experimental-fetch)

# The game's memory grows as it needs: the tests play long games (a million superbat rides
# in one move), and the page's log grows with play.
add_link_options(-sALLOW_MEMORY_GROWTH=1)

# Debian's Emscripten runs its JavaScript tools (acorn and others, for the optimised link) from
# Debian's node folder, where Debian's own node looks anyway and another node (such as
# nodesource's) does not.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
