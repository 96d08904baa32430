#!/usr/bin/env bash
# Builds the game as a web page (tools/build_web.sh) and serves it on this machine only, at a
# free port whose address it prints, until Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build_web.sh

# Python's own web server, on 127.0.0.1 alone, with WebAssembly's content type, which
# browsers need to compile the program as it arrives.
exec python3 - build-web/site <<'PYTHON'
import functools
import http.server
import signal
import sys

# Ctrl+C stops it, even when started where interrupts were ignored (in the background).
signal.signal(signal.SIGINT, signal.default_int_handler)
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
handler.func.extensions_map = {**handler.func.extensions_map, '.wasm': 'application/wasm'}
with http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler) as server:
    print(f'Hunt the Gronax is at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops it)', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
PYTHON
